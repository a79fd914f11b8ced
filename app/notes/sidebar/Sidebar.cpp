/*
 * Lays out the sidebar and keeps it in step with the model. The constructor builds the widgets,
 * puts the list and its two empty states into one cell, and ties the signals of the rows and the
 * model to `refresh`. That works out what to show afresh from the model and the row count, so it
 * does not matter which signal came or in what order. Only the wording of the last search result
 * is remembered, so that a change of it can be announced.
 */
#include "app/notes/sidebar/Sidebar.h"

#include "app/model/AppModel.h"
#include "app/notes/HelpButton.h"
#include "app/notes/NotesDialogs.h"
#include "app/notes/sidebar/SidebarList.h"
#include "app/platform/Conversions.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/Appearance.h"
#include "app/widgets/EmptyState.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Surface.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include <utility>

namespace wrenly {

Sidebar::Sidebar(AppModel& model, GlobalHotKeys& hotKeys, NotesDialogs& dialogs, QWidget* parent)
    : QWidget(parent), model_(model), searchContents_(new QCheckBox("Search note contents")),
      searchOptions_(new QWidget), list_(new SidebarList(model, dialogs)),
      noNotes_(new EmptyState("note.text", "No notes yet")), noResults_(new EmptyState("magnifyingglass", {})),
      newFolder_(new SymbolButton("plus", {})), resultNotice_(new QLabel(this)) {
    // Nothing on screen: a reader hears the result when the notice is shown, wherever the focus is.
    setAccessibleRole(*resultNotice_, QAccessible::Notification);
    resultNotice_->setGeometry({});
    resultNotice_->hide();
    searchContents_->setFont(textFont(TextStyle::caption));
    // Tab reaches the box, but a click on it leaves the keyboard focus where it was.
    searchContents_->setFocusPolicy(Qt::TabFocus);
    // However the user flips it, a screen reader's toggle included, which is no click. `refresh` shows the model's
    // choice without a signal, as it must not go back to the model.
    connect(searchContents_, &QCheckBox::toggled, &model, &AppModel::setSearchContents);
    QBoxLayout* options = horizontalStack(0, searchOptions_);
    options->setContentsMargins(16, 2, 10, 8);
    options->addWidget(searchContents_, 0, Qt::AlignLeft);

    QBoxLayout* column = verticalStack(0, this);
    column->addWidget(searchOptions_);
    column->addLayout(makeListArea(dialogs), 1);
    column->addWidget(new Divider);
    bottomBar_ = makeBottomBar(hotKeys, dialogs);
    column->addWidget(bottomBar_);
    // Qt lists the rows of a list, and none of the widgets on them.
    listAccessibleChild(*this, list_->rowButton());

    connect(&list_->rows(), &SidebarRows::rowsDidChange, this, &Sidebar::refresh);
    connect(&model, &AppModel::sidebarSelectionDidChange, this, &Sidebar::refresh);
    connect(&model, &AppModel::selectedIDDidChange, this, &Sidebar::refresh);
    // No signal has come yet, so the first state is set by hand. It needs all the widgets above.
    refresh();
}

void Sidebar::focusList() {
    list_->setFocus();
}

// The layout is returned without a parent. Adding it to the column is what makes its widgets
// children of the sidebar.
QLayout* Sidebar::makeListArea(NotesDialogs& dialogs) {
    connect(noNotes_->addButton("New Note"), &QAbstractButton::clicked, this,
            [this] { model_.newNote(model_.currentFolderID()); });
    // The prompt names no parent folder, as this button shows only while there are no folders.
    connect(noNotes_->addButton("New Folder"), &QAbstractButton::clicked, this,
            [&dialogs] { dialogs.setFolderPrompt(NewFolderPrompt{}); });
    noResults_->setDescription("Check the spelling or try a new search.");

    auto* layers = new QGridLayout;
    // The list stays visible beneath an empty state, so it can still take the focus.
    for (QWidget* layer : std::initializer_list<QWidget*>{list_, noNotes_, noResults_})
        layers->addWidget(layer, 0, 0);
    return layers;
}

QWidget* Sidebar::makeBottomBar(GlobalHotKeys& hotKeys, NotesDialogs& dialogs) {
    newFolder_->setText("Folder");
    connect(newFolder_, &QAbstractButton::clicked, &dialogs, &NotesDialogs::promptForNewFolder);

    auto* bar = new Surface(Ink::bar);
    QBoxLayout* row = horizontalStack(4, bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(newFolder_);
    row->addStretch();
    row->addWidget(new ThemeToggle);
    row->addWidget(new HelpButton(hotKeys));
    return bar;
}

void Sidebar::refresh() {
    const bool searching = !model_.searchText().isEmpty();
    const bool vaultIsEmpty = model_.notes().empty() && model_.folders().empty();
    // An empty vault comes first, so at most one of the two empty states shows, even during a
    // search.
    const bool nothingFound = searching && !vaultIsEmpty && list_->rows().rowCount() == 0;
    searchOptions_->setVisible(searching);
    {
        const QSignalBlocker showing(searchContents_);
        searchContents_->setChecked(model_.searchContents());
    }
    noNotes_->setVisible(vaultIsEmpty);
    // The title gets at most 300 pixels of the query, while the result for screen readers below
    // keeps it whole.
    const QString query = fontMetrics().elidedText(model_.searchText(), Qt::ElideRight, 300);
    noResults_->setTitle(nothingFound ? "No Results for “" + query + "”" : QString());
    noResults_->setVisible(nothingFound);

    const int found = list_->rows().rowCount();
    QString result;
    if (nothingFound)
        result = "No Results for “" + model_.searchText() + "”";
    else if (searching && !vaultIsEmpty)
        result = found == 1 ? QString("1 result") : QString("%1 results").arg(found);
    // The new text is stored before the signal goes out, so a receiver that calls `searchResult`
    // already gets it. A new query that finds as many rows as the last one gives the same text and
    // is not announced again.
    if (std::exchange(searchResult_, result) != result) {
        // Showing a label that is already visible would do nothing. Hiding it first makes each new
        // result count as shown; an empty one leaves it hidden.
        resultNotice_->hide();
        resultNotice_->setText(result);
        resultNotice_->setVisible(!result.isEmpty());
        emit searchResultDidChange();
    }

    const std::optional<Uuid> folder = model_.currentFolderID();
    setHelp(newFolder_,
            folder ? "New folder inside “" + toQString(model_.tree().path(folder)) + "” (⇧⌘N)" : "New folder (⇧⌘N)");
}

} // namespace wrenly
