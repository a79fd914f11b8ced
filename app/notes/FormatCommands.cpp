/*
 * Builds a menu whose entries each pass one FormatAction to the model, and switches them on and
 * off together as the model's canFormat() changes its answer. The shortcuts belong to the entries,
 * so they work only while the entries are enabled.
 */
#include "app/notes/FormatCommands.h"

#include "app/model/AppModel.h"

#include <QActionGroup>

namespace wrenly {

FormatCommands::FormatCommands(AppModel& model, QWidget* parent) : QMenu("Format", parent) {
    // The group serves as one switch for all the entries; none of them is checkable, so its
    // exclusiveness has no effect.
    auto* items = new QActionGroup(this);
    const auto add = [&](const QString& title, const QString& keys, FormatAction action) {
        items->addAction(addAction(title, QKeySequence(keys), &model, [&model, action] { model.applyFormat(action); }));
    };

    add("Bold", "Ctrl+B", FormatAction::bold);
    add("Italic", "Ctrl+I", FormatAction::italic);
    add("Strikethrough", "Ctrl+Shift+X", FormatAction::strikethrough);
    add("Code", "Ctrl+Alt+C", FormatAction::code);
    add("Link", "Ctrl+K", FormatAction::link);
    addSeparator();
    add("Heading 1", "Ctrl+1", FormatAction::heading1);
    add("Heading 2", "Ctrl+2", FormatAction::heading2);
    add("Heading 3", "Ctrl+3", FormatAction::heading3);
    addSeparator();
    add("Bulleted List", "Ctrl+Shift+8", FormatAction::bullet);
    add("Numbered List", "Ctrl+Shift+7", FormatAction::numbered);
    add("Checklist", "Ctrl+Shift+L", FormatAction::checklist);
    add("Quote", "Ctrl+'", FormatAction::quote);
    add("Code Block", "Ctrl+Alt+B", FormatAction::codeBlock);

    const auto refresh = [&model, items] { items->setEnabled(model.canFormat()); };
    connect(&model, &AppModel::selectedIDDidChange, this, refresh);
    connect(&model, &AppModel::showPreviewDidChange, this, refresh);
    // Neither signal has to fire before the menu is first used, so the state is set once here.
    refresh();
}

} // namespace wrenly
