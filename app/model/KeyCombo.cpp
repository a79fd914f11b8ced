#include "app/model/GlobalHotKeys.h"
#include "app/platform/HotKeyCenter.h"

namespace wrenly {
namespace {

struct ModifierKey {
    HotKeyCenter::Modifier bit;
    Qt::KeyboardModifier held;
    QChar sign;
};

/// In the order in which they are shown.
constexpr std::array<ModifierKey, 4> modifierKeys{{
    {HotKeyCenter::control, Qt::MetaModifier, u'⌃'},
    {HotKeyCenter::option, Qt::AltModifier, u'⌥'},
    {HotKeyCenter::shift, Qt::ShiftModifier, u'⇧'},
    {HotKeyCenter::command, Qt::ControlModifier, u'⌘'},
}};

/// The event's text will not do: with Ctrl held it is a control character.
QString labelOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return "F" + QString::number(key - Qt::Key_F1 + 1);
    if (key <= 0 || key == Qt::Key_unknown)
        return "?";
    return QKeySequence(key).toString().toUpper();
}

} // namespace

std::optional<KeyCombo> KeyCombo::fromEvent(const QKeyEvent& event, const HotKeyCenter& center) {
    std::uint32_t modifiers = 0;
    for (const ModifierKey& modifier : modifierKeys) {
        if (event.modifiers().testFlag(modifier.held))
            modifiers |= modifier.bit;
    }
    const auto keyCode = center.keyCode(event);
    if (!keyCode || modifiers == 0 || modifiers == HotKeyCenter::shift)
        return std::nullopt;
    return KeyCombo{*keyCode, modifiers, keyLabel(*keyCode).value_or(labelOf(event))};
}

std::optional<QString> KeyCombo::keyLabel(std::uint32_t keyCode) {
    static const std::map<std::uint32_t, QString> labels{{36, "↩"},  {48, "⇥"},  {49, "Space"}, {51, "⌫"},
                                                         {123, "←"}, {124, "→"}, {125, "↓"},    {126, "↑"}};
    const auto found = labels.find(keyCode);
    return found != labels.end() ? std::optional(found->second) : std::nullopt;
}

QString KeyCombo::displayString() const {
    QString signs;
    for (const ModifierKey& modifier : modifierKeys) {
        if (modifiers & modifier.bit)
            signs += modifier.sign;
    }
    return signs + key;
}

} // namespace wrenly
