/*
 * Shows the standard editing commands and carries them out by sending a key press to the widget
 * that last had the focus in the menu's window. Focus changes set that target, and each opening of
 * the menu reads the target's state anew to enable the items. The same reading answers
 * `isEditableText()` for callers outside the menu.
 */
#include "app/shell/EditMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace wrenly {

namespace {

struct TextState {
    bool isText = false;
    bool isEditable = false;
    bool isConcealed = false;
    bool hasSelection = false;
    bool canUndo = false;
    bool canRedo = false;
};

// `QPlainTextEdit` and `QTextEdit` share these functions by name but not through a common base
// class, hence the template.
template <typename Editor>
TextState editorState(const Editor& editor) {
    return {.isText = true,
            .isEditable = !editor.isReadOnly(),
            .hasSelection = editor.textCursor().hasSelection(),
            .canUndo = editor.document()->isUndoAvailable(),
            .canRedo = editor.document()->isRedoAvailable()};
}

// Null matches no cast and gives the default state, in which everything is false. A label counts
// as text but not as editable, which leaves it Copy and Select All.
TextState textState(const QWidget* widget) {
    if (const auto* editor = qobject_cast<const QPlainTextEdit*>(widget))
        return editorState(*editor);
    if (const auto* editor = qobject_cast<const QTextEdit*>(widget))
        return editorState(*editor);
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return {.isText = true, .hasSelection = label->hasSelectedText()};
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        return {.isText = true,
                .isEditable = !field->isReadOnly(),
                .isConcealed = field->echoMode() != QLineEdit::Normal,
                .hasSelection = field->hasSelectedText(),
                .canUndo = field->isUndoAvailable(),
                .canRedo = field->isRedoAvailable()};
    }
    return {};
}

// `sendEvent` delivers before it returns, so the event can live on the stack. It bypasses the
// shortcut system, so an item cannot trigger itself.
void sendKey(QWidget* receiver, QKeyCombination keys) {
    QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
    QApplication::sendEvent(receiver, &press);
}

} // namespace

// Members are initialized in the order of their declaration, and each call appends an item, so
// that order is also the order of the menu.
EditMenu::EditMenu(QWidget* parent)
    : QMenu("Edit", parent), undo_(addKeyItem("Undo", QKeySequence::Undo)),
      redo_(addKeyItem("Redo", QKeySequence::Redo)), cut_(addKeyItem("Cut", QKeySequence::Cut)),
      copy_(addKeyItem("Copy", QKeySequence::Copy)), paste_(addKeyItem("Paste", QKeySequence::Paste)),
      delete_(addKeyItem("Delete", QKeySequence::Delete)),
      selectAll_(addKeyItem("Select All", QKeySequence::SelectAll)) {
    insertSeparator(cut_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { noteFocus(now); });
    connect(this, &QMenu::aboutToShow, this, &EditMenu::refresh);
}

QAction* EditMenu::addKeyItem(const QString& title, QKeySequence::StandardKey key) {
    const QKeySequence keys(key);
    QAction* action = addAction(title, keys, this, [this, keys] {
        if (target_)
            sendKey(target_, keys[0]);
    });
    // The key is only shown here. Pressed, it goes straight to the widget.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

/// The menu bar takes the focus while it is worked by the keyboard.
void EditMenu::noteFocus(QWidget* focused) {
    // When the program loses the focus, `focused` is null and the old target stays. Widgets of
    // other windows are ignored, so the menu keeps acting on its own.
    if (focused && focused->window() == parentWidget()->window() && !qobject_cast<QMenuBar*>(focused))
        target_ = focused;
}

void EditMenu::refresh() {
    // A target that is hidden or destroyed leaves every item disabled.
    const TextState text = textState(target_ && target_->isVisible() ? target_.get() : nullptr);
    undo_->setEnabled(text.isEditable && text.canUndo);
    redo_->setEnabled(text.isEditable && text.canRedo);
    // Any echo mode but the normal one blocks Cut and Copy, which would put concealed text on the
    // clipboard. Delete stays available.
    cut_->setEnabled(text.isEditable && text.hasSelection && !text.isConcealed);
    copy_->setEnabled(text.hasSelection && !text.isConcealed);
    paste_->setEnabled(text.isEditable);
    delete_->setEnabled(text.isEditable && text.hasSelection);
    selectAll_->setEnabled(text.isText);
}

bool isEditableText(const QWidget* widget) {
    return textState(widget).isEditable;
}

} // namespace wrenly
