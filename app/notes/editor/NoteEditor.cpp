#include "app/notes/editor/NoteEditor.h"

#include "app/notes/editor/ExactText.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/Theme.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace wrenly {

namespace {

bool isReturn(const QKeyEvent& event) {
    return event.matches(QKeySequence::InsertParagraphSeparator) || event.matches(QKeySequence::InsertLineSeparator);
}

bool isClipboard(const QMimeData* source) {
    return source == QGuiApplication::clipboard()->mimeData();
}

bool leavesEditor(const QKeyEvent& event) {
    return event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && event.modifiers() == Qt::ControlModifier);
}

bool stepsForward(const QKeyEvent& event) {
    return event.matches(QKeySequence::MoveToNextChar) || event.matches(QKeySequence::SelectNextChar) ||
           event.matches(QKeySequence::MoveToNextWord) || event.matches(QKeySequence::SelectNextWord);
}

} // namespace

NoteEditor::NoteEditor(AppModel& model, QWidget* parent) : QPlainTextEdit(parent), model_(model) {
    setProperty(AppModel::noteEditorProperty, true);
    setAccessibleName("Note text");
    setFont(monospacedFont(14));
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance("    "));
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(12, 8, 12, 0);
    viewport()->setAutoFillBackground(false);
    leaveFocusToProxy(*viewport());
    document()->setDocumentMargin(0);

    connect(document(), &QTextDocument::contentsChange, this, &NoteEditor::reportChange);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &NoteEditor::reportSelection);
    connect(this, &QPlainTextEdit::selectionChanged, this, &NoteEditor::reportSelection);

    connect(&model, &AppModel::editorTextDidChange, this, &NoteEditor::followText);
    connect(&model, &AppModel::selectedIDDidChange, this, &NoteEditor::followNote);
    connect(&model, &AppModel::showPreviewDidChange, this, &NoteEditor::followNote);
    connect(&model, &AppModel::editorSelectionDidChange, this, &NoteEditor::showSelection);
    loadNote();
}

void NoteEditor::followText(AppModel::TextChange change) {
    if (syncing_)
        return;
    if (!loadedNote_ || loadedNote_ != model_.selectedID()) {
        loadNote();
        return;
    }
    replaceDifference();
    if (change == AppModel::TextChange::loaded)
        document()->clearUndoRedoStacks();
    showSelection();
}

void NoteEditor::followNote() {
    if (loadedNote_ == model_.selectedID())
        return;

    // A conflict copy takes the open note's place in the middle of typing, and the caret must stay where it is.
    const bool sameText =
        loadedNote_ && model_.canFormat() && exactText(*document(), 0, exactLength(*document())) == model_.editorText();
    if (sameText) {
        loadedNote_ = model_.selectedID();
        document()->clearUndoRedoStacks();
    } else {
        loadNote();
    }
}

void NoteEditor::loadNote() {
    {
        const QScopedValueRollback syncing(syncing_, true);
        loadedNote_ = model_.canFormat() ? model_.selectedID() : std::nullopt;
        setUndoRedoEnabled(false);
        clear();
        if (loadedNote_) {
            QTextCursor cursor(document());
            insertExactText(cursor, model_.editorText());
        }
        setUndoRedoEnabled(true);
    }
    verticalScrollBar()->setValue(0);
    showSelection();
}

void NoteEditor::replaceDifference() {
    const QString shown = exactText(*document(), 0, exactLength(*document()));
    const QString& wanted = model_.editorText();
    if (shown == wanted)
        return;

    // An insertion that can be read as one at the caret is made there, so that the caret ends up behind it.
    const int caret = textCursor().selectionEnd();
    const bool insertsAtCaret =
        wanted.size() > shown.size() && wanted.startsWith(shown.first(caret)) && wanted.endsWith(shown.sliced(caret));
    const auto latestStart = insertsAtCaret ? shown.begin() + caret : shown.end();

    const auto [shownStart, wantedStart] = std::mismatch(shown.begin(), latestStart, wanted.begin(), wanted.end());
    const auto [shownEnd, wantedEnd] = std::mismatch(shown.rbegin(), std::reverse_iterator(shownStart), wanted.rbegin(),
                                                     std::reverse_iterator(wantedStart));
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(shownStart - shown.begin()));
    cursor.setPosition(static_cast<int>(shownEnd.base() - shown.begin()), QTextCursor::KeepAnchor);

    // An unmodified document begins a new undo step, where it would else join an insertion to the typing around it.
    const QScopedValueRollback syncing(syncing_, true);
    document()->setModified(false);
    insertExactText(cursor, QString(wantedStart, wantedEnd.base() - wantedStart));
    document()->setModified(false);
}

void NoteEditor::showSelection() {
    if (syncing_ || !loadedNote_)
        return;
    const std::optional<TextRange> selection = model_.editorSelection();
    QTextCursor cursor = textCursor();
    if (!selection) {
        if (cursor.hasSelection()) {
            cursor.setPosition(cursor.selectionEnd());
            setTextCursor(cursor);
        }
        if (hasFocus())
            reportSelection();
        return;
    }
    if (selection->location < 0 || selection->end() > exactLength(*document()))
        return;

    if (cursor.selectionStart() == selection->location && cursor.selectionEnd() == selection->end()) {
        ensureCursorVisible();
        return;
    }
    const QScopedValueRollback syncing(syncing_, true);
    cursor.setPosition(static_cast<int>(selection->location));
    cursor.setPosition(static_cast<int>(selection->end()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void NoteEditor::reportChange(int position, int, int added) {
    if (syncing_ || !loadedNote_)
        return;

    // The counts that Qt gives may take in the separator that ends every document.
    const int length = exactLength(*document());
    position = std::min(position, length);
    const QString text = exactText(*document(), position, std::min(position + added, length));
    const TextRange replaced{position, model_.editorText().size() - (length - text.size())};
    if (QStringView(model_.editorText()).mid(position, replaced.length) == text)
        return;

    const QScopedValueRollback syncing(syncing_, true);
    ++userEdits_;
    model_.editText(replaced, text);
}

void NoteEditor::reportSelection() {
    if (syncing_ || !loadedNote_)
        return;
    const QScopedValueRollback syncing(syncing_, true);
    const QTextCursor cursor = textCursor();
    model_.setEditorSelection(TextRange{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()});
}

void NoteEditor::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);

    // Without a selection the model works at the end of the text, wherever the caret blinks.
    reportSelection();
}

void NoteEditor::keyPressEvent(QKeyEvent* event) {
    if (leavesEditor(*event)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    if (!event->text().isEmpty())
        prepareToInsert();
    if (event->key() == Qt::Key_Backspace)
        selectLineEnd(-1);
    else if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord))
        selectLineEnd(1);

    if (isReturn(*event)) {
        insertPlainText("\n");
        ensureCursorVisible();
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
    leaveLineEnd(stepsForward(*event) ? 1 : -1);
}

void NoteEditor::mouseMoveEvent(QMouseEvent* event) {
    // A drag runs its whole course in this call, and a lock may come meanwhile.
    const QPointer<NoteEditor> alive(this);
    const unsigned editsBefore = userEdits_;
    QPlainTextEdit::mouseMoveEvent(event);
    if (!alive || userEdits_ == editsBefore)
        return;

    // Qt takes text out of the note that was dropped on the search field or another program. It is only to be copied.
    if (const auto* drag = findChild<QDrag*>(); drag && drag->target() != viewport()) {
        undo();
        document()->clearUndoRedoStacks(QTextDocument::RedoStack);
    }
}

void NoteEditor::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    leaveLineEnd(-1);
}

void NoteEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty())
        prepareToInsert();
    QPlainTextEdit::inputMethodEvent(event);
}

bool NoteEditor::isInsideLineEnd(int position) const {
    return position > 0 && position < exactLength(*document()) &&
           exactText(*document(), position - 1, position + 1) == "\r\n";
}

/// CR LF is two units but looks like one. Neither end of the selection may rest between the two, where typing would
/// part them and the model would take the selection for an invalid one.
void NoteEditor::leaveLineEnd(int direction) {
    const QTextCursor before = textCursor();
    const auto outside = [&](int position) { return isInsideLineEnd(position) ? position + direction : position; };
    QTextCursor cursor = before;
    cursor.setPosition(outside(before.anchor()));
    cursor.setPosition(outside(before.position()), QTextCursor::KeepAnchor);
    if (cursor.anchor() == before.anchor() && cursor.position() == before.position())
        return;
    if (direction < 0)
        cursor.setVerticalMovementX(before.verticalMovementX());
    setTextCursor(cursor);
}

/// Selects the CR LF on that side of the caret, if there is one, so that it is erased as a whole.
void NoteEditor::selectLineEnd(int direction) {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection() || !isInsideLineEnd(cursor.position() + direction))
        return;
    cursor.setPosition(cursor.position() + 2 * direction, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

/// Keeps new text from parting a CR LF, and from taking on the format of a stand-in before it.
void NoteEditor::prepareToInsert() {
    leaveLineEnd(-1);
    if (!textCursor().hasSelection() && !currentCharFormat().isEmpty())
        setCurrentCharFormat({});
}

void NoteEditor::dragEnterEvent(QDragEnterEvent* event) {
    // Files are for the column around the editor, and a row of the sidebar is no text to write down.
    const QMimeData& data = *event->mimeData();
    if (std::ranges::any_of(data.urls(), &QUrl::isLocalFile) || SidebarItem::fromDragPayload(data.text()))
        event->ignore();
    else
        QPlainTextEdit::dragEnterEvent(event);
}

QMimeData* NoteEditor::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(exactText(*document(), textCursor().selectionStart(), textCursor().selectionEnd()));
    return data;
}

bool NoteEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() || (isClipboard(source) && (source->hasImage() || source->hasHtml()));
}

void NoteEditor::insertFromMimeData(const QMimeData* source) {
    // A menu's Paste takes files and pictures, as the key does.
    if (isClipboard(source) && model_.pasteAttachments())
        return;
    if (!source->hasText())
        return;
    prepareToInsert();
    QTextCursor cursor = textCursor();
    insertExactText(cursor, source->text());
    setTextCursor(cursor);
}

} // namespace wrenly
