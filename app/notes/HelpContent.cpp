/*
 * Lays out the help as one column: tips, the shortcuts inside the program, and the system-wide
 * ones. The first two come from fixed tables, the last from GlobalHotKeys, whose changes rewrite
 * the labels while the help is open. Both shortcut lists build their rows with shortcutRow(),
 * which leaves the look and the spoken form of the keys to showKeys().
 */
#include "app/notes/HelpContent.h"

#include "app/model/GlobalHotKeys.h"
#include "app/widgets/Credits.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QRegularExpression>

namespace wrenly {

namespace {

using TextPair = std::pair<const char*, const char*>;

constexpr TextPair tips[] = {
    {"lock", "Notes are encrypted on disk. Only the note on screen is decrypted."},
    {"eye", "Click a note to read it. Double-click or ⌘E to edit; it saves by itself."},
    {"folder", "Drag notes and folders onto a folder, or use Move To. Drop on “Notes” to take them out."},
    {"pin", "Pinned notes are also listed on top. Only empty folders can be deleted."},
    {"menubar.rectangle", "Closing the window locks the vault; WrenlyNotes stays in the menu bar."},
};

// These texts are written by hand and bind no keys, so a shortcut that changes elsewhere has to be
// changed here too.
constexpr TextPair inAppShortcuts[] = {
    {"⌘N", "New note (in the selected folder)"},
    {"⇧⌘N", "New folder"},
    {"⌘E", "Edit / Preview"},
    {"Esc", "Close the open note"},
    {"⇧⌘P", "Pin / Unpin"},
    {"⌘⌫", "Delete note, or empty folder"},
    {"⌘B ⌘I ⇧⌘X", "Bold, italic, strikethrough"},
    {"⌘K ⌥⌘C", "Link, code"},
    {"⌘1 ⌘2 ⌘3", "Headings"},
    {"⇧⌘8 ⇧⌘7 ⇧⌘L", "Bullets, numbers, checklist"},
    {"⌘L", "Lock"},
    {"⌘,", "Settings"},
};

QLayout* tipRows() {
    // The layout is made without a parent; the column that it is added to takes it over, along
    // with the widgets in it.
    QBoxLayout* rows = verticalStack(6);
    for (const auto& [symbol, tip] : tips) {
        auto* text = new Label(tip, TextStyle::callout);
        text->setWrapping();
        auto* icon = new IconView(symbol, 14, Ink::accent);
        // As tall as one line of text, so that the icon, aligned to the top, stays beside the
        // first line of a tip that wraps.
        icon->setFixedSize(18, text->fontMetrics().height());

        QBoxLayout* row = horizontalStack(8);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        rows->addLayout(row);
    }
    return rows;
}

QGridLayout* shortcutGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    // The descriptions get the spare width, and the column of keys stays as narrow as its widest
    // entry.
    grid->setColumnStretch(1, 1);
    return grid;
}

/// The monospaced font squeezes the signs of the keys into a letter's width, so they are set in the text font.
void showKeys(Label& label, const QString& keys) {
    static const QRegularExpression signs("([⌃⌥⇧⌘⌫]+)");
    const QString inTextFont = "<font face='" + textFont(TextStyle::callout).family() + "'>\\1</font>";
    label.setTextFormat(Qt::RichText);
    // Escaping comes first, so that the inserted font tags stay markup while the keys themselves
    // are shown literally. In "⇧⌘N" the run "⇧⌘" is wrapped as one piece and the N keeps the
    // monospaced font.
    label.setText(keys.toHtmlEscaped().replace(signs, inTextFont));
    label.setAccessibleName(spokenKeys(keys));
}

/// Returns the label of the keys.
Label* shortcutRow(QGridLayout& grid, const QString& keys, const QString& description) {
    auto* label = new Label({}, TextStyle::callout, Ink::secondary);
    label->setFont(monospacedFont(TextStyle::callout));
    showKeys(*label, keys);
    // Each row adds exactly two items, so half the count is the next free row: after three rows
    // the grid holds 6 items, and the new row is 3. A further item in a row would break this.
    const int row = grid.count() / 2;
    grid.addWidget(label, row, 0, Qt::AlignRight);
    grid.addWidget(new Label(description, TextStyle::callout), row, 1);
    return label;
}

QLayout* inAppShortcutRows() {
    QGridLayout* grid = shortcutGrid();
    for (const auto& [keys, description] : inAppShortcuts)
        shortcutRow(*grid, keys, description);
    return grid;
}

QLayout* globalShortcutRows(GlobalHotKeys& hotKeys) {
    QGridLayout* grid = shortcutGrid();
    for (const GlobalHotKeys::Action action : GlobalHotKeys::allActions) {
        Label* keys = shortcutRow(*grid, hotKeys.displayString(action), GlobalHotKeys::title(action));
        // The label is the context of the connection, which therefore ends when the help is closed
        // and the label destroyed, though hotKeys lives on.
        QObject::connect(&hotKeys, &GlobalHotKeys::combosDidChange, keys,
                         [keys, &hotKeys, action] { showKeys(*keys, hotKeys.displayString(action)); });
    }
    return grid;
}

Label* heading(const QString& text) {
    auto* label = new Label(text, TextStyle::subheadline);
    label->setWeight(QFont::DemiBold);
    return label;
}

} // namespace

HelpContent::HelpContent(GlobalHotKeys& hotKeys, QWidget* parent) : QWidget(parent) {
    // With the width fixed, long tips wrap and the help grows in height instead.
    setFixedWidth(360);
    QBoxLayout* column = verticalStack(14, this);
    column->setContentsMargins(18, 18, 18, 18);
    column->addWidget(new Label("WrenlyNotes", TextStyle::headline));
    column->addLayout(tipRows());
    column->addWidget(new Divider);
    column->addWidget(heading("In WrenlyNotes"));
    column->addLayout(inAppShortcutRows());
    column->addWidget(heading("From any app"));
    column->addLayout(globalShortcutRows(hotKeys));
    column->addWidget(new Label("Change these in Settings ▸ Shortcuts.", TextStyle::caption, Ink::secondary));
    column->addWidget(new Divider);
    column->addWidget(new ArdlowCredit(false), 0, Qt::AlignLeft);
}

} // namespace wrenly
