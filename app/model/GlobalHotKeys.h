#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>

class QKeyEvent;

namespace wrenly {

class HotKeyCenter;
class Platform;

struct KeyCombo {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0; ///< Bits of `HotKeyCenter::Modifier`.
    QString key;                 ///< The key's label.

    /// None unless Command, Option or Control is held.
    static std::optional<KeyCombo> fromEvent(const QKeyEvent& event, const HotKeyCenter& center);

    /// The sign for a key that has no letter of its own.
    static std::optional<QString> keyLabel(std::uint32_t keyCode);

    /// Such as ⌃⌥⌘N.
    QString displayString() const;

    bool operator==(const KeyCombo&) const = default;
};

/// The two shortcuts that make a note from any program.
class GlobalHotKeys : public QObject {
    Q_OBJECT

public:
    enum class Action : std::uint32_t { newNote = 1, newNoteFromClipboard = 2 };
    static constexpr std::array allActions{Action::newNote, Action::newNoteFromClipboard};

    static GlobalHotKeys& shared();

    /// Loads the combinations, and registers none.
    explicit GlobalHotKeys(Platform& platform, QObject* parent = nullptr);

    /// What the action is called in the settings and the help.
    static QString title(Action action);

    std::function<void(Action)> onPress;

    /// An action that is switched off has no entry.
    const std::map<Action, KeyCombo>& combos() const { return combos_; }

    /// The combination as people read it, or "Off".
    QString displayString(Action action) const;

    /// The actions whose combination the desktop refused.
    const std::set<Action>& unavailable() const { return unavailable_; }

    /// Stores and registers a combination, taking it away from the other action if need be.
    void setCombo(const std::optional<KeyCombo>& combo, Action action);
    void restoreDefaults();

    void registerAction(Action action);
    void registerAll();
    void unregister(Action action);
    void unregisterAll();

signals:
    void combosDidChange();
    void unavailableDidChange();

private:
    std::optional<KeyCombo> loadCombo(Action action) const;
    void queuePress(std::uint32_t id);

    Platform& platform_;
    std::map<Action, KeyCombo> combos_;
    std::set<Action> unavailable_;
};

} // namespace wrenly
