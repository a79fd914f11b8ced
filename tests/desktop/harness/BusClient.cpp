/*
 * Wraps GDBus in blocking calls: arguments are parsed from GVariant text, and replies and signals
 * are converted to `BusValue` trees. Calls finish without an event loop, while signals queue in
 * the connection's own context until `receiveSignals` runs it. GLib errors are turned into `Error`
 * exceptions that begin with the method, address or text concerned. `subscribe` and `emitSignal`
 * end with a call to the bus daemon, which handles a connection's messages in order, so its answer
 * shows that the earlier message has been dealt with.
 */
#include "tests/desktop/harness/BusClient.h"

#include "tests/desktop/harness/Waiting.h"

#include <gio/gio.h>

namespace wrenly {
namespace {

using Variant = std::unique_ptr<GVariant, decltype(&g_variant_unref)>;

const BusClient::Object busDaemon{"org.freedesktop.DBus", "/org/freedesktop/DBus"};

// Takes over `error`: the message is copied before the error is freed, and it is freed before the
// throw. Null means success.
void throwIfSet(GError* error, const std::string& context) {
    if (!error)
        return;
    const std::string message = context + ": " + error->message;
    g_error_free(error);
    throw BusClient::Error(message);
}

// No type is given to the parser, so the text has to show it: a bare `0` is read as an int32. The
// result is a full reference, not a floating one, so GDBus takes its own and this one is dropped
// by the pointer.
Variant parse(const std::string& text) {
    GError* error = nullptr;
    Variant value(g_variant_parse(nullptr, text.c_str(), nullptr, nullptr, &error), &g_variant_unref);
    throwIfSet(error, text);
    return value;
}

// Splits at the last dot, as interface names contain dots too: "org.freedesktop.DBus.GetId" gives
// "org.freedesktop.DBus" and "GetId".
std::pair<std::string, std::string> splitMember(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Consumes one reference to `owned`. The getters for children and inner variants return new
// references, which the recursive calls consume in turn.
BusValue convert(GVariant* owned) {
    const Variant guard(owned, &g_variant_unref);
    switch (g_variant_classify(owned)) {
    case G_VARIANT_CLASS_VARIANT:
        // Unwrapped without a level of its own, so a caller indexes straight to the value inside.
        return convert(g_variant_get_variant(owned));
    case G_VARIANT_CLASS_STRING:
    case G_VARIANT_CLASS_OBJECT_PATH:
        return {.text = g_variant_get_string(owned, nullptr)};
    case G_VARIANT_CLASS_BOOLEAN:
        return {.number = g_variant_get_boolean(owned)};
    case G_VARIANT_CLASS_INT32:
        return {.number = g_variant_get_int32(owned)};
    case G_VARIANT_CLASS_UINT32:
        return {.number = g_variant_get_uint32(owned)};
    default:
        BusValue container;
        // Tuples, arrays and dictionary entries all become `items`: `('a', uint32 1)` gives a text
        // and a number. The container test comes first because other values must not be asked for
        // children; for them the result stays empty.
        for (gsize i = 0; g_variant_is_container(owned) && i < g_variant_n_children(owned); ++i)
            container.items.push_back(convert(g_variant_get_child_value(owned, i)));
        return container;
    }
}

} // namespace

struct BusClient::Connection {
    GMainContext* context = g_main_context_new();
    GDBusConnection* handle = nullptr;
    std::vector<guint> subscriptions;
};

BusClient::BusClient(const std::string& address) : connection_(std::make_unique<Connection>()) {
    // As a message bus connection, it introduces itself to the bus while connecting, which the bus
    // demands before any other call.
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GError* error = nullptr;
    // Signals are handed over in a context of its own, so that only `receiveSignals` runs the receivers.
    g_main_context_push_thread_default(connection_->context);
    connection_->handle = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, &error);
    // Popped before the error is looked at, so a failed connection leaves the thread's default
    // context as it was.
    g_main_context_pop_thread_default(connection_->context);
    throwIfSet(error, address);
}

BusClient::~BusClient() {
    // The subscriptions hold plain pointers to the receivers, so they are cancelled first.
    for (const guint subscription : connection_->subscriptions)
        g_dbus_connection_signal_unsubscribe(connection_->handle, subscription);
    g_dbus_connection_close_sync(connection_->handle, nullptr, nullptr);
    g_object_unref(connection_->handle);
    // Runs what is still queued in the context before it goes. The receivers are alive here, since
    // members are destroyed after this body.
    receiveSignals();
    g_main_context_unref(connection_->context);
}

BusValue BusClient::call(const Object& object, const std::string& method, const std::string& arguments) {
    const auto [interface, member] = splitMember(method);
    GError* error = nullptr;
    // The parsed arguments are a temporary that lives until the call has returned. An answer that
    // takes longer than `patience` counts as an error and throws.
    GVariant* reply =
        g_dbus_connection_call_sync(connection_->handle, object.service.c_str(), object.path.c_str(), interface.c_str(),
                                    member.c_str(), parse(arguments).get(), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                    std::chrono::milliseconds(patience).count(), nullptr, &error);
    throwIfSet(error, method);
    return convert(reply);
}

BusValue BusClient::property(const Object& object, const std::string& name) {
    const auto [interface, member] = splitMember(name);
    // `Get` replies with a tuple of one variant; `convert` has already opened the variant, so item
    // 0 is the value itself.
    return call(object, "org.freedesktop.DBus.Properties.Get", "('" + interface + "', '" + member + "')")[0];
}

void BusClient::emitSignal(const std::string& path, const std::string& signal, const std::string& arguments,
                           const char* destination) {
    const auto [interface, member] = splitMember(signal);
    GError* error = nullptr;
    g_dbus_connection_emit_signal(connection_->handle, destination, path.c_str(), interface.c_str(), member.c_str(),
                                  parse(arguments).get(), &error);
    throwIfSet(error, signal);

    // Once this is answered, the bus has passed the signal on.
    call(busDaemon, "org.freedesktop.DBus.GetId");
}

bool BusClient::hasService(const std::string& name) {
    // The comma before the bracket makes this a tuple of one, which GVariant text would otherwise
    // read as a plain string.
    return call(busDaemon, "org.freedesktop.DBus.NameHasOwner", "('" + name + "',)")[0].number != 0;
}

void BusClient::takeName(const std::string& name) {
    // The flags need their type spelled out, as the bus refuses an int32 here.
    call(busDaemon, "org.freedesktop.DBus.RequestName", "('" + name + "', uint32 0)");
}

void BusClient::subscribe(const std::string& interface, Receiver receive) {
    // It captures nothing, so it can serve as a C callback, and the receiver arrives through the
    // last argument. GDBus keeps `arguments`, hence the extra reference for `convert` to consume.
    const auto deliver = [](GDBusConnection*, const gchar* sender, const gchar* path, const gchar*, const gchar* member,
                            GVariant* arguments, gpointer receiver) {
        (*static_cast<Receiver*>(receiver))({sender, path}, member, convert(g_variant_ref(arguments)));
    };
    // Kept behind a pointer, so the address handed to GDBus stays good when the vector grows.
    Receiver& kept = *receivers_.emplace_back(std::make_unique<Receiver>(std::move(receive)));
    // GDBus delivers signals in the context that is the thread's default at the moment of
    // subscribing.
    g_main_context_push_thread_default(connection_->context);
    connection_->subscriptions.push_back(
        g_dbus_connection_signal_subscribe(connection_->handle, nullptr, interface.c_str(), nullptr, nullptr, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, deliver, &kept, nullptr));
    g_main_context_pop_thread_default(connection_->context);

    // Once this is answered, the bus sends such signals here.
    call(busDaemon, "org.freedesktop.DBus.GetId");
}

void BusClient::receiveSignals() {
    // FALSE keeps it from blocking: the loop ends as soon as nothing is ready.
    while (g_main_context_iteration(connection_->context, FALSE)) {
    }
}

} // namespace wrenly
