#include "app/model/AppModel.h"

#include "app/model/DefaultsKeys.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/platform/SessionMonitor.h"
#include "app/platform/UserDefaults.h"

#include <algorithm>

namespace wrenly {
namespace {

/// Signals that wait together go out in this order, and any others after them: the rows before the selection among
/// them, and a window's contents before the question of which window to show.
constexpr std::array signalOrder{
    &AppModel::editorSelectionDidChange,
    &AppModel::notesDidChange,
    &AppModel::foldersDidChange,
    &AppModel::treeDidChange,
    &AppModel::collapsedFoldersDidChange,
    &AppModel::searchTextDidChange,
    &AppModel::contentMatchesDidChange,
    &AppModel::selectedIDDidChange,
    &AppModel::sidebarSelectionDidChange,
    &AppModel::showPreviewDidChange,
    &AppModel::vaultDidChange,
};

} // namespace

AppModel& AppModel::shared() {
    // Never destroyed: by the time that statics go, the platform under it has gone.
    static auto* const model = new AppModel(Platform::current());
    return *model;
}

AppModel::AppModel(Platform& platform, QObject* parent)
    : QObject(parent), platform_(platform), registry_(platform),
      touchIDEnabled_(platform.defaults().boolean(DefaultsKeys::touchIDEnabled, false)) {
    if (const auto entry = registry_.current())
        chooseVault(entry->id);
    autoLock_.onLock = [this] { lock(); };
    autoLock_.start();
    connect(&platform.session(), &SessionMonitor::userDidLeave, this, [this] { userLeftWhileBusy_ = isBusy_; });
    connect(&platform.session(), &SessionMonitor::applicationActiveDidChange, this, [this](bool active) {
        if (active)
            pollChanges();
    });
}

AppModel::~AppModel() = default;

AppModel::Update::Update(AppModel& model) : model_(model) {
    ++model_.updateDepth_;
}

AppModel::Update::~Update() {
    // An operation that a handler calls sends what is still waiting along with its own signals, so a handler that
    // runs an event loop holds none of them up.
    if (--model_.updateDepth_ == 0)
        while (model_.sendNextSignal()) {
        }
}

void AppModel::announce(Signal signal) {
    const Update update(*this);
    if (std::ranges::find(pendingSignals_, signal) == pendingSignals_.end())
        pendingSignals_.push_back(signal);
}

bool AppModel::sendNextSignal() {
    // The text comes first, so that the editor never reports an edit to a text that the model no longer holds.
    if (const auto change = std::exchange(pendingTextChange_, std::nullopt)) {
        emit editorTextDidChange(*change);
        return true;
    }
    if (pendingSignals_.empty())
        return false;
    const auto next =
        std::ranges::min_element(pendingSignals_, {}, [](Signal each) { return std::ranges::find(signalOrder, each); });
    const Signal signal = *next;
    pendingSignals_.erase(next);
    if (signal == &AppModel::treeDidChange) {
        lastTreeChange_ = std::exchange(pendingTreeChange_, {});
        lastTreeChange_.number = ++treeChanges_;
    }
    emit(this->*signal)();
    return true;
}

void AppModel::report(const QString& message, const std::optional<QString>& whileLocked) {
    errorMessage_ = vault_ ? message : whileLocked.value_or(message);
    errorMessageWhileLocked_ = whileLocked;
    announce(&AppModel::errorMessageDidChange);
}

void AppModel::reportUnlessCancelled(const std::exception_ptr& error) {
    if (!BiometricKeyStore::isCancellation(error))
        report(Outcome<>(error).errorMessage());
}

void AppModel::clearErrorMessage() {
    errorMessageWhileLocked_.reset();
    assign(errorMessage_, std::nullopt, &AppModel::errorMessageDidChange);
}

bool AppModel::attempt(const QString& prefix, const std::function<void()>& work) {
    const auto outcome = Outcome<>::of(work);
    if (!outcome)
        report(prefix + outcome.errorMessage());
    return static_cast<bool>(outcome);
}

QString AppModel::vaultDefaultsKey(QLatin1String prefix) const {
    return prefix + toQString(selectedVaultID_.value());
}

} // namespace wrenly
