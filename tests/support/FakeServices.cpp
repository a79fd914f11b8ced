/*
 * Implements the fakes' methods that do more than read or set a field. Requests to the user are
 * stored with their callback until the test answers, and changes of state are signalled after the
 * new value is in place.
 */
#include "tests/support/FakeServices.h"

#include <utility>

namespace wrenly {

void FakeBiometrics::evaluate(const QString& reason, Completion<Reply> done) {
    reasons.append(reason);
    // Stored before the signal, so that a slot may answer straight away.
    done_ = std::move(done);
    emit promptDidBegin(reason);
}

void FakeBiometrics::cancel() {
    if (isPrompting())
        answer(Reply::cancelled);
}

void FakeBiometrics::answer(Outcome<Reply> reply) {
    // Emptied before anyone is told, so the prompt counts as gone and the callback may begin
    // another.
    const auto done = std::exchange(done_, nullptr);
    emit promptDidEnd();
    done(std::move(reply));
}

bool FakeHotKeys::grab(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) {
    // A refusal leaves whatever `id` had grabbed before.
    if (taken.contains({keyCode, modifiers}))
        return false;
    grabbed[id] = {keyCode, modifiers};
    return true;
}

std::optional<std::uint32_t> FakeHotKeys::keyCode(const QKeyEvent& event) const {
    const auto found = keyCodes.find(event.key());
    return found == keyCodes.end() ? std::nullopt : std::optional(found->second);
}

std::optional<SecretBytes> FakeKeychain::read(const Item& item) {
    const std::scoped_lock lock(mutex_);
    // The failure comes before the lookup, so it also hits items that do not exist.
    if (failure)
        throw Error(*failure);
    const auto found = items.find({item.service, item.account});
    return found == items.end() ? std::nullopt : std::optional(found->second.secret);
}

void FakeKeychain::add(const Item& item, const QString& label, ByteView secret) {
    const std::scoped_lock lock(mutex_);
    if (failure)
        throw Error(*failure);
    items[{item.service, item.account}] = {label, toSecret(secret)};
}

void FakeKeychain::remove(const Item& item) {
    const std::scoped_lock lock(mutex_);
    // Ignores `failure`, and removing an item that is not there does nothing.
    items.erase({item.service, item.account});
}

void FakePanels::chooseFolder(const Texts& texts, bool canCreateFolders, std::function<void(Path)> chosen) {
    chooseDestination(texts, {}, std::move(chosen));
    // Has to follow the call above, which puts up a new panel with this set to true.
    shown->canCreateFolders = canCreateFolders;
}

void FakePanels::chooseFiles(const Texts& texts, std::function<void(std::vector<Path>)> chosen) {
    shown = Panel{texts, false, {}, std::move(chosen)};
}

void FakePanels::chooseDestination(const Texts& texts, const QString& fileName, std::function<void(Path)> chosen) {
    shown = Panel{texts, true, fileName,
                  [chosen = std::move(chosen)](const std::vector<Path>& paths) { chosen(paths.at(0)); }};
}

void FakePanels::confirm(std::vector<Path> paths) {
    // The panel is taken down before its callback runs, so the callback may put up the next one.
    std::exchange(shown, std::nullopt).value().chosen(std::move(paths));
}

void FakePasteboard::setContents(std::unique_ptr<QMimeData> contents) {
    // Null stands for an empty pasteboard, which keeps `contents()` able to dereference.
    contents_ = contents ? std::move(contents) : std::make_unique<QMimeData>();
}

void FakePasteboard::setText(const QString& text) {
    // Starts from empty contents, so no other format from an earlier copy remains beside the text.
    setContents(nullptr);
    contents_->setText(text);
}

void FakeSession::setApplicationActive(bool active) {
    active_ = active;
    emit applicationActiveDidChange(active);
}

void FakeAppearance::setDark(bool dark) {
    dark_ = dark;
    emit didChange();
}

void FakeDefaults::setValue(const QString& key, const QVariant& value) {
    values[key] = value;
    // Signalled even if the value is the same as before.
    emit didChange(key);
}

void FakeDefaults::remove(const QString& key) {
    values.remove(key);
    emit didChange(key);
}

std::optional<QByteArray> FakeWorkspace::makeBookmark(const Path& folder) const {
    return QByteArray::fromStdString(folder.native());
}

std::optional<Path> FakeWorkspace::resolveBookmark(const QByteArray& bookmark) const {
    const Path folder = bookmark.toStdString();
    // The bookmark is the path itself, so a folder that has been moved or deleted no longer
    // resolves.
    return fileStatus(folder) ? std::optional(folder) : std::nullopt;
}

} // namespace wrenly
