/*
 * Watches the key events of the whole program and overrides Qt's usual handling for chosen menu
 * actions. Some are triggered from a key press that no shortcut took, and one gives up its key
 * while editable text has the focus. Events that fit neither case pass on untouched.
 */
#include "app/shell/KeyRouter.h"

#include "app/shell/EditMenu.h"

#include <QApplication>
#include <QKeyEvent>

namespace wrenly {

namespace {

bool isKeyOf(const QAction& action, const QKeyEvent& event) {
    return action.shortcut()[0] == event.keyCombination();
}

/// A submenu does not take its menu with it.
void closePopups() {
    // A popup that refuses to close would stay the active one, so the loop stops there instead of
    // running forever.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            return;
    }
}

} // namespace

KeyRouter::KeyRouter(QList<QAction*> everywhere, QAction* outsideText, QObject* parent)
    : QObject(parent), everywhere_(std::move(everywhere)), outsideText_(outsideText) {
    qApp->installEventFilter(this);
}

bool KeyRouter::eventFilter(QObject* receiver, QEvent* event) {
    // A key reaches a widget only if no shortcut has taken it.
    if (event->type() == QEvent::KeyPress && receiver->isWidgetType())
        return perform(*static_cast<QKeyEvent*>(event));

    if (event->type() == QEvent::ShortcutOverride && isKeyOf(*outsideText_, *static_cast<QKeyEvent*>(event)) &&
        isEditableText(QApplication::focusWidget())) {
        // An accepted override makes Qt deliver the key as an ordinary press instead of a
        // shortcut.
        event->accept();
        return true;
    }
    return false;
}

bool KeyRouter::perform(const QKeyEvent& event) {
    const auto found = std::ranges::find_if(everywhere_, [&](const QAction* each) { return isKeyOf(*each, event); });
    // The repeats of a held key are passed on, so the action runs once per press.
    if (found == everywhere_.end() || event.isAutoRepeat())
        return false;
    closePopups();
    (*found)->trigger();
    return true;
}

} // namespace wrenly
