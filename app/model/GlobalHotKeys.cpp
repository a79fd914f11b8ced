/*
 * Ties each action to at most one key combination, stores the choice and grabs it from the system.
 * combos_ holds the actions that are switched on, while unavailable_ holds those whose combination
 * was refused. Changes go through setCombo or restoreDefaults, which update combos_ and the
 * defaults first and then register from them. A press comes back as the action's number, which
 * queuePress checks and passes to onPress through the scheduler.
 */
#include "app/model/GlobalHotKeys.h"

#include "app/model/DefaultsKeys.h"
#include "app/platform/HotKeyCenter.h"
#include "app/platform/Platform.h"
#include "app/platform/Scheduler.h"
#include "app/platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace wrenly {
namespace {

using Action = GlobalHotKeys::Action;

// The same number names the action to the hot key center and ends its defaults key, so renumbering
// the actions would mix up stored combinations.
std::uint32_t idOf(Action action) {
    return static_cast<std::uint32_t>(action);
}

QString defaultsKey(Action action) {
    return DefaultsKeys::hotKeyPrefix + QString::number(idOf(action));
}

KeyCombo defaultCombo(Action action) {
    constexpr std::uint32_t modifiers = HotKeyCenter::control | HotKeyCenter::option | HotKeyCenter::command;
    return action == Action::newNote ? KeyCombo{45, modifiers, "N"} : KeyCombo{9, modifiers, "V"};
}

// An action that is switched off is stored as {}, which keeps it apart from one that was not
// stored at all and so has its default.
QByteArray encode(const std::optional<KeyCombo>& combo) {
    QJsonObject stored;
    if (combo) {
        stored["combo"] = QJsonObject{
            {"keyCode", qint64{combo->keyCode}}, {"modifiers", qint64{combo->modifiers}}, {"key", combo->key}};
    }
    return QJsonDocument(stored).toJson(QJsonDocument::Compact);
}

// Missing numbers become -1, which does not fit 32 unsigned bits, so {} and damaged data both read
// as off. 4294967296 is refused too, instead of being cut down to 0.
std::optional<KeyCombo> decode(const QByteArray& json) {
    const QJsonValue combo = QJsonDocument::fromJson(json).object().value("combo");
    const qint64 keyCode = combo["keyCode"].toInteger(-1);
    const qint64 modifiers = combo["modifiers"].toInteger(-1);
    if (!std::in_range<std::uint32_t>(keyCode) || !std::in_range<std::uint32_t>(modifiers) || !combo["key"].isString())
        return std::nullopt;
    return KeyCombo{static_cast<std::uint32_t>(keyCode), static_cast<std::uint32_t>(modifiers),
                    combo["key"].toString()};
}

} // namespace

GlobalHotKeys& GlobalHotKeys::shared() {
    // It belongs to the platform's hot keys, so that it never outlives them.
    static QPointer<GlobalHotKeys> instance;
    // Made at first use, and made again if the hot keys that owned the last one have been
    // destroyed.
    if (!instance)
        instance = new GlobalHotKeys(Platform::current(), &Platform::current().hotKeys());
    return *instance;
}

GlobalHotKeys::GlobalHotKeys(Platform& platform, QObject* parent) : QObject(parent), platform_(platform) {
    // Only fills combos_. Nothing is grabbed until registerAll or a change registers it.
    for (const Action action : allActions) {
        if (const auto combo = loadCombo(action))
            combos_[action] = *combo;
    }
    connect(&platform_.hotKeys(), &HotKeyCenter::pressed, this, &GlobalHotKeys::queuePress);
}

QString GlobalHotKeys::title(Action action) {
    return action == Action::newNote ? "New note" : "New note from clipboard";
}

QString GlobalHotKeys::displayString(Action action) const {
    const auto combo = combos_.find(action);
    return combo != combos_.end() ? combo->second.displayString() : "Off";
}

// A combination serves one action. If "New note" holds the one now given to the clipboard action,
// "New note" is first switched off, stored as off and released, so that the grab below does not
// meet it. The inner call passes no combination and so goes no deeper.
void GlobalHotKeys::setCombo(const std::optional<KeyCombo>& combo, Action action) {
    if (combo) {
        for (const Action other : allActions) {
            if (other != action && combos_.contains(other) && combos_.at(other) == *combo)
                setCombo(std::nullopt, other);
        }
        combos_[action] = *combo;
    } else {
        combos_.erase(action);
    }
    // Stored even if the system then refuses it. The action keeps its combination and is listed in
    // unavailable_.
    platform_.defaults().setValue(defaultsKey(action), encode(combo));
    registerAction(action);
    emit combosDidChange();
}

void GlobalHotKeys::restoreDefaults() {
    // Either action may be holding the other's default.
    unregisterAll();
    for (const Action action : allActions) {
        // With nothing stored, loadCombo gives the default at the next start as well.
        platform_.defaults().remove(defaultsKey(action));
        combos_[action] = defaultCombo(action);
    }
    registerAll();
    emit combosDidChange();
}

void GlobalHotKeys::registerAction(Action action) {
    // Releases the previous combination first, which is also all that happens for an action
    // switched off.
    unregister(action);
    const auto combo = combos_.find(action);
    const bool refused = combo != combos_.end() &&
                         !platform_.hotKeys().grab(idOf(action), combo->second.keyCode, combo->second.modifiers);
    // True only if membership changes: a second refusal in a row inserts nothing and sends no
    // signal. An action without a combination is not refused, so it leaves the set.
    const bool changed = refused ? unavailable_.insert(action).second : unavailable_.erase(action) > 0;
    if (changed)
        emit unavailableDidChange();
}

void GlobalHotKeys::registerAll() {
    for (const Action action : allActions)
        registerAction(action);
}

// Leaves unavailable_ alone; registerAction brings it up to date.
void GlobalHotKeys::unregister(Action action) {
    platform_.hotKeys().release(idOf(action));
}

void GlobalHotKeys::unregisterAll() {
    for (const Action action : allActions)
        unregister(action);
}

std::optional<KeyCombo> GlobalHotKeys::loadCombo(Action action) const {
    const QVariant stored = platform_.defaults().value(defaultsKey(action));
    // Nothing stored means the default, while something stored that cannot be decoded means off.
    return stored.isValid() ? decode(stored.toByteArray()) : defaultCombo(action);
}

// The id is a bare number from outside, so it is compared with the known actions before use.
void GlobalHotKeys::queuePress(std::uint32_t id) {
    const auto action = static_cast<Action>(id);
    if (std::ranges::find(allActions, action) == allActions.end())
        return;
    // Posted, so onPress does not run inside the hot key center's signal. By then this object may
    // be gone or onPress unset, so both are checked.
    platform_.scheduler().post([self = QPointer(this), action] {
        if (self && self->onPress)
            self->onPress(action);
    });
}

} // namespace wrenly
