/*
 * Builds a row of buttons whose clicks, and the items of one heading menu, each pass a fixed
 * `FormatAction` to the model. All the work is done in the constructor through small local
 * helpers, and the order of their calls is the order on screen.
 */
#include "app/notes/editor/FormatBar.h"

#include "app/model/AppModel.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/Layouts.h"

#include <QMenu>

namespace wrenly {

FormatBar::FormatBar(AppModel& model, QWidget* parent) : Surface(Ink::bar, parent) {
    QBoxLayout* row = horizontalStack(2, this);
    row->setContentsMargins(10, 4, 10, 4);

    // The inner lambda outlives the constructor, so it takes the action by value and refers to the
    // model itself, which must exist as long as the bar can be clicked.
    const auto applying = [&model](FormatAction action) { return [&model, action] { model.applyFormat(action); }; };
    const auto addButton = [row](const QString& symbol, const QString& help) {
        auto* button = new SymbolButton(symbol, help);
        button->setFixedSize(24, 22);
        row->addWidget(button);
        return button;
    };
    // This helper captures locals by reference and so must not be kept beyond the constructor; the
    // handler it connects comes from `applying` and holds none of them.
    const auto addCommand = [&](const QString& symbol, FormatAction action, const QString& help) {
        connect(addButton(symbol, help), &QAbstractButton::clicked, this, applying(action));
    };
    const auto addDivider = [row] {
        auto* divider = new Divider(Qt::Vertical);
        divider->setFixedHeight(16);
        row->addSpacing(4);
        row->addWidget(divider);
        row->addSpacing(4);
    };

    auto* headings = new QMenu(this);
    speakKeysOfItems(*headings);
    // The keys in these titles and in the help texts are only words. Nothing here binds them, so a
    // changed shortcut has to be changed here as well.
    headings->addAction("Heading 1  ⌘1", this, applying(FormatAction::heading1));
    headings->addAction("Heading 2  ⌘2", this, applying(FormatAction::heading2));
    headings->addAction("Heading 3  ⌘3", this, applying(FormatAction::heading3));

    addCommand("bold", FormatAction::bold, "Bold (⌘B)");
    addCommand("italic", FormatAction::italic, "Italic (⌘I)");
    addCommand("strikethrough", FormatAction::strikethrough, "Strikethrough (⇧⌘X)");
    addCommand("chevron.left.forwardslash.chevron.right", FormatAction::code, "Code (⌥⌘C)");
    addCommand("link", FormatAction::link, "Link (⌘K)");
    addDivider();
    // This button opens a menu, so it is made without a command of its own.
    addButton("textformat.size", "Heading")->setMenu(headings);
    addDivider();
    addCommand("list.bullet", FormatAction::bullet, "Bulleted list (⇧⌘8)");
    addCommand("list.number", FormatAction::numbered, "Numbered list (⇧⌘7)");
    addCommand("checklist", FormatAction::checklist, "Checklist (⇧⌘L)");
    addCommand("text.quote", FormatAction::quote, "Quote (⌘')");
    addCommand("curlybraces", FormatAction::codeBlock, "Code block (⌥⌘B)");
    row->addStretch();
}

} // namespace wrenly
