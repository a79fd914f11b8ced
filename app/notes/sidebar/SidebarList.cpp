#include "app/notes/sidebar/SidebarList.h"

#include "app/model/AppModel.h"
#include "app/notes/NotesDialogs.h"
#include "app/notes/sidebar/RowMenus.h"
#include "app/notes/sidebar/SidebarDelegate.h"
#include "app/notes/sidebar/SidebarListAccessible.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Surface.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace wrenly {

SidebarList::SidebarList(AppModel& model, NotesDialogs& dialogs, QWidget* parent)
    : QListView(parent), model_(model), dialogs_(dialogs), rows_(new SidebarRows(model, this)),
      delegate_(new SidebarDelegate(*rows_, this)), trash_(new SymbolButton("trash", {}, viewport())) {
    setModel(rows_);
    setItemDelegate(delegate_);
    SidebarListAccessible::describe(*this);
    setAccessibleName("Notes and folders");
    toldCollapsed_ = model.collapsedFolders();
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(NoEditTriggers);
    setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);

    // Qt would scroll back to the selected row after every save.
    setAutoScroll(false);

    trash_->setSymbolSize(13);
    connect(trash_, &QAbstractButton::clicked, this, &SidebarList::deleteSelection);

    connect(rows_, &SidebarRows::rowsDidChange, this, &SidebarList::showSelection);
    connect(rows_, &SidebarRows::rowsDidChange, this, &SidebarList::tellFoldersToggled);
    connect(&model, &AppModel::sidebarSelectionDidChange, this, &SidebarList::showSelection);
    connect(&model, &AppModel::searchTextDidChange, this, [this] {
        scrollToTop();
        if (model_.searchText().isEmpty())
            scrollTo(selectedRow());
    });
    showSelection();

    edgeScroll_.setInterval(20);
    edgeScroll_.callOnTimeout(this, &SidebarList::scrollAtEdge);

    auto* dateRefresh = new QTimer(this);
    connect(dateRefresh, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    dateRefresh->start(std::chrono::seconds(30));
}

void SidebarList::choose(const std::optional<SidebarItem>& item) {
    if (item != model_.sidebarSelection())
        model_.select(item);
    showSelection();
}

QWidget& SidebarList::rowButton() const {
    return *trash_;
}

QModelIndex SidebarList::selectedRow() const {
    return rows_->indexOf(model_.sidebarSelection());
}

void SidebarList::showSelection() {
    const std::optional<SidebarItem>& selection = model_.sidebarSelection();
    const QModelIndex index = rows_->indexOf(selection);
    if (hasFocus()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // Assistive tools hear a current row as the one with the focus, so there is one only while the list has it.
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
    if (selection != revealed_ && (index.isValid() || !selection)) {
        revealed_ = selection;
        scrollTo(index);
    }

    if (const auto* node = rows_->get<FolderNode>(index)) {
        trash_->setEnabled(node->isEmpty);
        setHelp(trash_, node->isEmpty ? "Delete folder (⌘⌫)" : "Only empty folders can be deleted");
    } else {
        trash_->setEnabled(true);
        setHelp(trash_, "Delete note… (⌘⌫)");
    }
    placeTrashButton();
}

void SidebarList::placeTrashButton() {
    const QModelIndex row = selectedRow();
    trash_->setGeometry(SidebarDelegate::trashRect(visualRect(row)));
    // Once the row that held the button is gone, as after a deletion, its focus goes back to the list, and not on to
    // the next control. The window's focus is kept too while an alert has the keyboard.
    if (!row.isValid() && window()->focusWidget() == trash_)
        setFocus(Qt::OtherFocusReason);
    trash_->setVisible(row.isValid());
}

void SidebarList::deleteSelection() {
    if (const auto* row = rows_->get<NoteRow>(selectedRow()))
        dialogs_.setPendingDelete(row->note);
    else if (const auto folder = model_.selectedFolderID())
        model_.deleteFolder(*folder);
}

void SidebarList::updateGeometries() {
    QListView::updateGeometries();
    placeTrashButton();
}

void SidebarList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // A row's height follows its kind, which a change of contents keeps: rows of another kind come and go instead.
    // The list's own handling lays out every row again, which at 100,000 rows takes longer than a save; the view's
    // asks each changed row where it lies, which costs less while they are fewer than half.
    if (2 * (bottomRight.row() - topLeft.row() + 1) < model()->rowCount())
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles); // NOLINT(bugprone-parent-virtual-call)
    else
        QListView::dataChanged(topLeft, bottomRight, roles);
}

void SidebarList::markTarget(const QModelIndex& index) {
    if (std::exchange(target_, index) != index)
        viewport()->update();
}

void SidebarList::paintEvent(QPaintEvent* event) {
    if (target_.isValid()) {
        QPainter painter(viewport());
        SidebarDelegate::drawTargetMark(painter, visualRect(target_));
    }
    QListView::paintEvent(event);

    // A selected row shows the focus by its colour; without one the list shows it, as the other controls do.
    if (hasFocus() && !currentIndex().isValid()) {
        QPainter painter(viewport());
        drawFocusRing(painter, QRectF(viewport()->rect()).adjusted(4, 2, -4, -2), 6);
    }
}

void SidebarList::focusInEvent(QFocusEvent* event) {
    // Without a current row Qt makes the first one current, and assistive tools would hear it as focused. It leaves
    // alone a view whose current row was set through the view, even to none, so the list then reports the focus
    // itself, and the first arrow key goes to the first row.
    {
        const QScopedValueRollback taking(isTakingFocus_, true);
        showSelection();
    }
    if (!currentIndex().isValid())
        setCurrentIndex({});
    QListView::focusInEvent(event);
    // Assistive tools are told of the current row once, as Qt tells them that the list took the focus.
}

void SidebarList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (isTakingFocus_)
        QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
    else
        QListView::currentChanged(current, previous);
}

/// A folder's row reports whether it is expanded, and assistive tools are told when that changes. Qt passes on no
/// change of these states to the readers of this desktop, which hear of it as a change of the row's description,
/// which says it too.
void SidebarList::tellFoldersToggled() {
    const UuidSet& collapsed = model_.collapsedFolders();
    if (collapsed == toldCollapsed_)
        return;
    QAccessible::State toggled;
    toggled.expanded = true;
    toggled.collapsed = true;
    const auto tell = [&](const UuidSet& these, const UuidSet& others) {
        for (const Uuid& folder : these) {
            const QModelIndex row = rows_->indexOf(SidebarItem::folder(folder));
            if (others.contains(folder) || !row.isValid())
                continue;
            QAccessibleStateChangeEvent event(this, toggled);
            event.setChild(row.row());
            QAccessible::updateAccessibility(&event);
            QAccessibleEvent described(this, QAccessible::DescriptionChanged);
            described.setChild(row.row());
            QAccessible::updateAccessibility(&described);
        }
    };
    tell(collapsed, toldCollapsed_);
    tell(toldCollapsed_, collapsed);
    toldCollapsed_ = collapsed;
}

void SidebarList::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    showSelection();
    viewport()->update();
}

QModelIndex SidebarList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex index = QListView::moveCursor(action, modifiers);
    return rows_->get<SectionHeader>(index) ? rows_->index(index.row() + 1) : index;
}

void SidebarList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left) {
        stepOut();
    } else if (event->key() == Qt::Key_Right) {
        stepIn();
    } else if (!event->matches(QKeySequence::Copy)) {
        const QModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        if (const auto item = rows_->item(currentIndex()); item && currentIndex() != before)
            choose(item);
        else
            showSelection();
    }
}

/// Collapses the selected folder, or else goes to the folder that the selection lies in.
void SidebarList::stepOut() {
    std::optional<Uuid> parent;
    if (const auto* node = rows_->get<FolderNode>(currentIndex())) {
        const Uuid id = node->folder.id;
        if (node->expanded)
            model_.setCollapsed(id, true);
        else
            parent = model_.tree().parent(id);
    } else if (const auto* row = rows_->get<NoteRow>(currentIndex()); row && row->place == NoteRow::Place::tree) {
        parent = model_.tree().resolvedFolder(row->note);
    }
    if (parent)
        choose(SidebarItem::folder(*parent));
}

void SidebarList::stepIn() {
    if (const auto folder = model_.selectedFolderID())
        model_.setCollapsed(*folder, false);
}

void SidebarList::contextMenuEvent(QContextMenuEvent* event) {
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = byKey ? currentIndex() : indexAt(event->pos());
    QMenu* menu = nullptr;
    if (const auto* row = rows_->get<NoteRow>(index))
        menu = new NoteMenu(model_, dialogs_, row->note, this);
    else if (const auto* node = rows_->get<FolderNode>(index))
        menu = new FolderMenu(model_, dialogs_, node->folder.id, this);
    else
        return;

    if (byKey)
        scrollTo(index);
    markTarget(index);
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        markTarget({});
        menu->deleteLater();
    });
    menu->popup(byKey ? viewport()->mapToGlobal(visualRect(index).center()) : event->globalPos());
}

} // namespace wrenly
