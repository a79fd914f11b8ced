#include "app/notes/NoteDetail.h"

#include "app/model/AppModel.h"
#include "app/notes/FolderDetail.h"
#include "app/notes/editor/FormatBar.h"
#include "app/notes/editor/NoteEditor.h"
#include "app/notes/preview/MarkdownPreview.h"
#include "app/platform/Conversions.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Surface.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStackedLayout>

namespace wrenly {

namespace {

QWidget* makeEmptyState() {
    auto* state = new EmptyState("lock.open", "No note open");
    state->setDescription("Pick a note, or press ⌘N for a new one. Esc closes the open note.");
    return state;
}

std::vector<Path> localFiles(const QMimeData& data) {
    std::vector<Path> files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            files.push_back(toPath(url.toLocalFile()));
    }
    return files;
}

} // namespace

NoteDetail::NoteDetail(AppModel& model, NotesDialogs& dialogs, QWidget* parent)
    : QWidget(parent), model_(model), contents_(new QStackedLayout), emptyState_(makeEmptyState()),
      folderDetail_(new FolderDetail(model, dialogs)), preview_(new MarkdownPreview(model)),
      noteEditor_(new NoteEditor(model)), editorColumn_(makeEditorColumn()) {
    setAcceptDrops(true);
    QBoxLayout* column = verticalStack(0, this);
    column->addWidget(new Divider);
    column->addLayout(contents_, 1);
    // On a page of its own, as the editor is, so that it can take the focus before the page shows.
    auto* previewPage = new QWidget;
    verticalStack(0, previewPage)->addWidget(preview_);
    for (QWidget* page : std::initializer_list<QWidget*>{emptyState_, folderDetail_, previewPage, editorColumn_})
        contents_->addWidget(page);

    const QString editHint = "Double-click or press ⌘E to edit";
    preview_->setToolTip(plainToolTip(editHint));
    preview_->setAccessibleDescription(spokenKeys(editHint));
    connect(preview_, &MarkdownPreview::doubleClicked, this, [&model] { model.setShowPreview(false); });

    for (auto signal : {&AppModel::selectedIDDidChange, &AppModel::sidebarSelectionDidChange,
                        &AppModel::showPreviewDidChange, &AppModel::treeDidChange})
        connect(&model, signal, this, &NoteDetail::refresh);
    connect(&model, &AppModel::editorTextDidChange, this, &NoteDetail::refresh);
    refresh();
}

QWidget* NoteDetail::makeEditorColumn() {
    auto* column = new QWidget;
    QBoxLayout* layout = verticalStack(0, column);
    layout->addWidget(new FormatBar(model_));
    layout->addWidget(new Divider);
    layout->addWidget(noteEditor_, 1);
    return column;
}

QWidget* NoteDetail::chooseContent() const {
    if (model_.selectedID())
        return model_.showPreview() ? preview_ : editorColumn_;
    const std::optional<Uuid> folder = model_.selectedFolderID();
    return folder && model_.tree().folders().contains(*folder) ? folderDetail_ : emptyState_;
}

void NoteDetail::refresh() {
    const bool otherNote = std::exchange(shownNote_, model_.selectedID()) != model_.selectedID();
    QWidget* content = chooseContent();
    preview_->setText(content == preview_ ? model_.editorText() : QString());
    QWidget* page = content == preview_ ? preview_->parentWidget() : content;
    if (page == contents_->currentWidget() && !otherNote)
        return;

    // The focus moves before the page that holds it is hidden, or Qt would pass it on to the next control and to the
    // new page on the way, and assistive tools would hear each. A widget that is hidden itself, and not only by its
    // page, would take the focus only once it shows.
    const bool hadFocus = isAncestorOf(window()->focusWidget());
    if (!focusEmptyNote() && hadFocus) {
        if (content == editorColumn_)
            noteEditor_->setFocus();
        else if (content == preview_)
            preview_->setFocus();
        else
            emit focusReleased();
    }
    contents_->setCurrentWidget(page);
}

bool NoteDetail::focusEmptyNote() {
    if (!model_.canFormat() || !model_.editorText().isEmpty())
        return false;
    noteEditor_->setFocus();
    return true;
}

bool NoteDetail::acceptFiles(QDropEvent* event) const {
    // Never as a move, after which the source would delete the files before they have been read.
    event->setDropAction(Qt::CopyAction);
    event->setAccepted(event->dropAction() == Qt::CopyAction && model_.vault() &&
                       !localFiles(*event->mimeData()).empty());
    return event->isAccepted();
}

void NoteDetail::dragEnterEvent(QDragEnterEvent* event) {
    acceptFiles(event);
}

void NoteDetail::dragMoveEvent(QDragMoveEvent* event) {
    acceptFiles(event);
}

void NoteDetail::dropEvent(QDropEvent* event) {
    if (acceptFiles(event))
        model_.attach(localFiles(*event->mimeData()));
}

} // namespace wrenly
