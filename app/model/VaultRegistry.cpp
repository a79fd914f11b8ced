#include "app/model/VaultRegistry.h"

#include "app/model/DefaultsKeys.h"
#include "app/model/Text.h"
#include "app/platform/Conversions.h"
#include "app/platform/Outcome.h"
#include "app/platform/Platform.h"
#include "app/platform/UserDefaults.h"
#include "app/platform/Workspace.h"
#include "core/support/Json.h"
#include "core/vault/Vault.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace wrenly {
namespace {

std::vector<VaultEntry> decode(const QByteArray& stored) {
    std::vector<VaultEntry> entries;
    for (const json::Reader& fields : json::Reader::parseArray(asBytes(stored))) {
        VaultEntry entry{fields.uuid("id"), toQString(fields.text("name")), toQString(fields.text("path"))};
        if (fields.has("bookmark"))
            entry.bookmark = toQByteArray(fields.bytes("bookmark"));
        entries.push_back(std::move(entry));
    }
    return entries;
}

QByteArray encode(const std::vector<VaultEntry>& entries) {
    QByteArrayList objects;
    for (const VaultEntry& entry : entries) {
        json::Writer fields;
        fields.uuid("id", entry.id).text("name", entry.name.toStdString()).text("path", entry.path.toStdString());
        if (entry.bookmark)
            fields.bytes("bookmark", asBytes(*entry.bookmark));
        objects.append(QByteArray::fromStdString(fields.compact()));
    }
    return '[' + objects.join(',') + ']';
}

/// Where each entry's bookmark led, for the whole process and for every registry in it. Entries are only added.
struct BookmarkCache {
    std::mutex mutex;
    std::unordered_map<Uuid, Path> folders;
};

BookmarkCache& bookmarkCache() {
    static BookmarkCache cache;
    return cache;
}

} // namespace

VaultRegistry::VaultRegistry(Platform& platform) : platform_(platform) {
    const UserDefaults& defaults = platform.defaults();
    const QByteArray stored = defaults.value(DefaultsKeys::vaults).toByteArray();
    if (auto decoded = Outcome<std::vector<VaultEntry>>::of([&] { return decode(stored); }))
        entries_ = std::move(decoded.value());
    lastID_ = Uuid::parse(defaults.value(DefaultsKeys::lastVaultID).toString().toStdString());

    if (entries_.empty() && Vault::exists(legacyVaultURL())) {
        entries_.push_back({Uuid::random(), "My Notes", pathToQString(legacyVaultURL())});
        save();
    }
}

std::optional<VaultEntry> VaultRegistry::entry(const std::optional<Uuid>& id) const {
    const auto found = std::ranges::find_if(entries_, [&](const VaultEntry& each) { return each.id == id; });
    return found == entries_.end() ? std::nullopt : std::optional(*found);
}

std::optional<VaultEntry> VaultRegistry::entryForURL(const Path& folder) const {
    for (const VaultEntry& each : entries_) {
        // A bookmark resolves without the symbolic links by which the folder may have been reached.
        const Path known = resolvedURL(each);
        std::error_code unreachable;
        if (standardized(known) == standardized(folder) || std::filesystem::equivalent(known, folder, unreachable))
            return each;
    }
    return std::nullopt;
}

std::optional<VaultEntry> VaultRegistry::current() const {
    const auto last = entry(lastID_);
    return last || entries_.empty() ? last : entries_.front();
}

Path VaultRegistry::resolvedURL(const VaultEntry& entry) const {
    if (!entry.bookmark)
        return toPath(entry.path);
    BookmarkCache& cache = bookmarkCache();
    // Held while resolving, so that a bookmark is resolved once even when two threads ask at the same time.
    const std::scoped_lock lock(cache.mutex);
    if (const auto cached = cache.folders.find(entry.id); cached != cache.folders.end())
        return cached->second;
    const auto resolved = platform_.workspace().resolveBookmark(*entry.bookmark);
    if (!resolved)
        return toPath(entry.path);
    cache.folders.emplace(entry.id, *resolved);
    return *resolved;
}

VaultEntry VaultRegistry::add(const Path& folder, const QString& name) {
    if (const auto known = entryForURL(folder))
        return *known;
    entries_.push_back(
        {Uuid::random(), name, pathToQString(standardized(folder)), platform_.workspace().makeBookmark(folder)});
    save();
    return entries_.back();
}

void VaultRegistry::remove(const Uuid& id) {
    if (lastID_ == id)
        lastID_.reset();
    std::erase_if(entries_, [id](const VaultEntry& each) { return each.id == id; });
    save();
}

void VaultRegistry::rename(const Uuid& id, const QString& name) {
    if (const auto found = std::ranges::find(entries_, id, &VaultEntry::id); found != entries_.end()) {
        found->name = name;
        save();
    }
}

void VaultRegistry::setLastID(const Uuid& id) {
    if (std::exchange(lastID_, id) != id)
        save();
}

void VaultRegistry::save() const {
    UserDefaults& defaults = platform_.defaults();
    defaults.setValue(DefaultsKeys::vaults, encode(entries_));
    if (lastID_)
        defaults.setValue(DefaultsKeys::lastVaultID, toQString(*lastID_));
    else
        defaults.remove(DefaultsKeys::lastVaultID);
}

Path VaultRegistry::appSupportFolder() const {
    return platform_.workspace().applicationSupportFolder() / "wrenlynotes";
}

Path VaultRegistry::legacyVaultURL() const {
    return appSupportFolder() / "Vault";
}

Path VaultRegistry::defaultVaultsFolder() const {
    return appSupportFolder() / "Vaults";
}

Path VaultRegistry::standardized(const Path& folder) {
    const Path normal = folder.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

QString VaultRegistry::uniqueFolderName(const QString& name, const Path& parent) {
    QString base = trimmed(QString(name).replace(u'/', u'-').replace(u':', u'-'));
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    if (base.isEmpty())
        base = "Vault";

    QString candidate = base;
    for (int number = 2; fileStatus(parent / toPath(candidate)); ++number)
        candidate = base + u' ' + QString::number(number);
    return candidate;
}

} // namespace wrenly
