#include "app/notes/NotesView.h"

#include "app/model/AppModel.h"
#include "app/notes/AttachProgressOverlay.h"
#include "app/notes/NoteDetail.h"
#include "app/notes/NotesDialogs.h"
#include "app/notes/NotesToolbar.h"
#include "app/notes/PrivacyBlur.h"
#include "app/notes/sidebar/Sidebar.h"
#include "app/widgets/Commands.h"
#include "app/widgets/FocusChain.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/TextField.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QShowEvent>
#include <QSplitter>
#include <QToolTip>

namespace wrenly {

namespace {

constexpr int toolbarHeight = 46;

QWidget* makeColumn(Ink ink, QWidget* toolbar, QWidget* content) {
    auto* column = new Surface(ink);
    toolbar->setFixedHeight(toolbarHeight);
    QBoxLayout* layout = verticalStack(0, column);
    layout->addWidget(toolbar);
    layout->addWidget(content, 1);
    return column;
}

QLineEdit* makeSearchField(AppModel& model) {
    auto* field = new ThinFocusField("Search");
    field->setSearchStyle();
    field->setText(model.searchText());
    // Only what the user types: the field also shows the model's text, which must not go back to the model.
    QObject::connect(field, &QLineEdit::textEdited, &model, &AppModel::setSearchText);
    QObject::connect(&model, &AppModel::searchTextDidChange, field, [field, &model] {
        if (field->text() != model.searchText())
            field->setText(model.searchText());
    });
    return field;
}

} // namespace

NotesView::NotesView(AppModel& model, GlobalHotKeys& hotKeys, QWidget* parent)
    : QWidget(parent), model_(model), dialogs_(new NotesDialogs(model, this)), search_(makeSearchField(model)),
      sidebar_(new Sidebar(model, hotKeys, *dialogs_)), detail_(new NoteDetail(model, *dialogs_)),
      columns_(new QSplitter(this)), blur_(new PrivacyBlur(model.platform(), columns_)),
      attachProgressOverlay_(new AttachProgressOverlay(model, this)) {
    columns_->setChildrenCollapsible(false);
    columns_->setHandleWidth(1);
    columns_->addWidget(makeSidebarColumn());
    auto* toolbar = new NotesToolbar(model, *dialogs_);
    columns_->addWidget(makeColumn(Ink::content, toolbar, detail_));
    // Row by row: the search field and the toolbar at the top, the list and the note, and the bar under the list.
    chainFocus({search_, toolbar, sidebar_, detail_, sidebar_->bottomBar()});
    columns_->setStretchFactor(1, 1);
    columns_->setSizes({260, 1});
    verticalStack(0, this)->addWidget(columns_);

    observeCommands();
    connect(&model, &AppModel::treeDidChange, blur_, &PrivacyBlur::contentDidChange);
    connect(&model, &AppModel::sidebarSelectionDidChange, blur_, &PrivacyBlur::contentDidChange);
    connect(&model, &AppModel::vaultDidChange, this, [this, vault = model.vault().get()] {
        if (model_.vault().get() != vault)
            leaveNothingBehind();
    });
    connect(detail_, &NoteDetail::focusReleased, sidebar_, &Sidebar::focusList);
    // The field keeps the focus while the list changes, and a screen reader hears what it found as its description.
    connect(sidebar_, &Sidebar::searchResultDidChange, search_,
            [this] { search_->setAccessibleDescription(sidebar_->searchResult()); });
}

QWidget* NotesView::makeSidebarColumn() {
    auto* searchBar = new QWidget;
    QBoxLayout* row = horizontalStack(0, searchBar);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(search_);

    QWidget* column = makeColumn(Ink::sidebar, searchBar, sidebar_);
    column->setMinimumWidth(200);
    column->setMaximumWidth(400);
    return column;
}

void NotesView::observeCommands() {
    observeCommand(Commands::newFolder, dialogs_, [this] { dialogs_->promptForNewFolder(); });
    observeCommand(Commands::renameFolder, dialogs_, [this] {
        if (const auto folder = model_.selectedFolderID())
            dialogs_->setFolderPrompt(RenameFolderPrompt{*folder});
    });
    observeCommand(Commands::confirmDelete, dialogs_, [this] {
        if (const auto folder = model_.selectedFolderID())
            model_.deleteFolder(*folder);
        else if (const auto note = model_.selectedNote())
            dialogs_->setPendingDelete(*note);
    });
}

/// To the control itself: a view that passed its focus on would be heard as a nameless stop on the way.
void NotesView::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !detail_->focusEmptyNote())
        sidebar_->focusList();
}

void NotesView::resizeEvent(QResizeEvent*) {
    blur_->setGeometry(rect().adjusted(0, toolbarHeight, 0, 0));
    const QSize overlay = attachProgressOverlay_->size();
    attachProgressOverlay_->move((width() - overlay.width()) / 2, height() - overlay.height() - 16);
}

void NotesView::leaveNothingBehind() {
    dialogs_->withdrawAll();
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->isWindow())
            child->close();
    }
    QToolTip::hideText();
    if (findChild<QDrag*>())
        QDrag::cancel();

    // Text that was selected by hand stays on offer to other programs after its widget is gone.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
}

} // namespace wrenly
