/*
 * Reads, stores and deletes secrets in the user's keyring through libsecret's blocking calls.
 * read(), add() and remove() each build a Visit, which connects to the service and holds the two
 * attributes that identify the item. They then unlock the default keyring before they search or
 * store, as a locked one could hide items. An error of the library becomes a Keychain::Error whose
 * status is chosen at the call. The visits share one cancellation token, through which shutDown()
 * reaches them.
 */
#include "app/platform/linux/SecretServiceKeychain.h"

// GLib has a field of this name.
#undef signals
#include <libsecret/secret.h>

namespace wrenly {
namespace {

using Status = SecretServiceKeychain::Status;

// Makes a deleter of a C release function. unique_ptr calls it only for a pointer that isn't null,
// so the function need not accept null.
template <auto release>
struct Releaser {
    void operator()(auto* pointer) const { release(pointer); }
};

template <typename T, auto release = g_object_unref>
using Owned = std::unique_ptr<T, Releaser<release>>;

/// Calls a libsecret function that takes a place for its error last, and throws that error as `status`.
template <typename Call>
auto checked(Status status, const Call& call) {
    // GLib wants this to be null before the call.
    GError* error = nullptr;
    const auto result = call(&error);
    // The error decides, not the result: a search without matches also gives null, as an empty
    // list.
    if (error) {
        g_error_free(error);
        throw Keychain::Error(status);
    }
    return result;
}

/// One visit to the service about one item. Each visit connects anew, so a restart of the service goes unnoticed.
class Visit {
public:
    Visit(const Keychain::Item& item, GCancellable* cancellable) : cancellable_(cancellable) {
        // The table frees its keys and values with g_free(), and qUtf8Printable() points into a
        // temporary, so it must be given copies of its own.
        g_hash_table_insert(attributes_.get(), g_strdup("service"), g_strdup(qUtf8Printable(item.service)));
        g_hash_table_insert(attributes_.get(), g_strdup("account"), g_strdup(qUtf8Printable(item.account)));
        service_.reset(checked(Status::noService, [&](GError** error) {
            return secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable_,
                                            error);
        }));
    }

    std::vector<Owned<SecretItem>> find(SecretSearchFlags flags) const {
        const Owned<GList, g_list_free> list(checked(Status::refused, [&](GError** error) {
            return secret_service_search_sync(service_.get(), nullptr, attributes_.get(), flags, cancellable_, error);
        }));
        std::vector<Owned<SecretItem>> items;
        // The vector takes over the reference to each item, and g_list_free() then frees just the
        // links.
        for (const GList* link = list.get(); link; link = link->next)
            items.emplace_back(static_cast<SecretItem*>(link->data));
        return items;
    }

    /// Has the user asked to unlock the default keyring if it is locked, and throws if it stays so.
    void unlockKeyring() const {
        const Owned<SecretCollection> keyring(checked(Status::refused, [&](GError** error) {
            return secret_collection_for_alias_sync(service_.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                                    cancellable_, error);
        }));
        // Without a default keyring the call gives null and no error, and there is nothing to
        // unlock.
        if (!keyring || !secret_collection_get_locked(keyring.get()))
            return;
        // A list of one on the stack. It borrows the keyring and must not be passed to
        // g_list_free().
        GList keyrings{.data = keyring.get()};
        const int unlocked = checked(Status::locked, [&](GError** error) {
            return secret_service_unlock_sync(service_.get(), &keyrings, cancellable_, nullptr, error);
        });
        if (unlocked < 1)
            throw Keychain::Error(Status::locked);
    }

    SecretBytes read(SecretItem& item) const {
        // The search did not ask for secrets to be loaded, so the item has none until this call.
        checked(Status::refused,
                [&](GError** error) { return secret_item_load_secret_sync(&item, cancellable_, error); });
        const Owned<SecretValue, secret_value_unref> value(secret_item_get_secret(&item));
        if (!value)
            throw Keychain::Error(0);
        gsize size = 0;
        const char* data = secret_value_get(value.get(), &size);
        return toSecret(asBytes({data, size}));
    }

    void store(const QString& label, ByteView secret) const {
        // The length is passed explicitly, so a secret may contain zero bytes.
        const Owned<SecretValue, secret_value_unref> value(
            secret_value_new(asText(secret).data(), std::ssize(secret), "application/octet-stream"));
        const bool stored = checked(Status::refused, [&](GError** error) {
            // An item in this keyring with the same attributes is replaced, so adding twice leaves
            // one.
            return secret_service_store_sync(service_.get(), nullptr, attributes_.get(), SECRET_COLLECTION_DEFAULT,
                                             qUtf8Printable(label), value.get(), cancellable_, error);
        });
        if (!stored)
            throw Keychain::Error(Status::refused);
    }

    void remove(SecretItem& item) const {
        // A search covers all keyrings, but only the default one was unlocked, so a match may
        // still be locked in another.
        if (secret_item_get_locked(&item))
            throw Keychain::Error(Status::locked);
        checked(Status::refused, [&](GError** error) { return secret_item_delete_sync(&item, cancellable_, error); });
    }

private:
    GCancellable* cancellable_;
    Owned<GHashTable, g_hash_table_unref> attributes_{g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)};
    Owned<SecretService> service_;
};

} // namespace

struct SecretServiceKeychain::Cancellation {
    Owned<GCancellable> token{g_cancellable_new()};
};

SecretServiceKeychain::SecretServiceKeychain() : cancellation_(std::make_unique<Cancellation>()) {}

// Defined here because unique_ptr needs the complete Cancellation to delete it.
SecretServiceKeychain::~SecretServiceKeychain() = default;

std::optional<SecretBytes> SecretServiceKeychain::read(const Item& item) {
    const Visit visit(item, cancellation_->token.get());

    // Some keyrings hide their items while they are locked, so finding none would prove nothing.
    visit.unlockKeyring();
    // Without SECRET_SEARCH_ALL the search gives one match at most.
    const auto items = visit.find(SECRET_SEARCH_UNLOCK);
    if (items.empty())
        return std::nullopt;
    return visit.read(*items.front());
}

void SecretServiceKeychain::add(const Item& item, const QString& label, ByteView secret) {
    const Visit visit(item, cancellation_->token.get());
    visit.unlockKeyring();
    visit.store(label, secret);
}

void SecretServiceKeychain::remove(const Item& item) {
    const Visit visit(item, cancellation_->token.get());
    visit.unlockKeyring();
    // The first failure ends the loop, and the matches deleted before it stay deleted.
    for (const auto& match : visit.find(SECRET_SEARCH_ALL))
        visit.remove(*match);
}

// The token is never reset. An interrupted operation reports the status of the call it was in,
// such as `locked` while it waits for the user to unlock the keyring.
void SecretServiceKeychain::shutDown() {
    g_cancellable_cancel(cancellation_->token.get());
}

} // namespace wrenly
