#pragma once

#include "core/support/Uuid.h"

#include <QWidget>

class QStackedLayout;

namespace wrenly {

class AppModel;
class FolderDetail;
class MarkdownPreview;
class NoteEditor;
class NotesDialogs;

/// The second column: the open note in the editor or the preview, else the selected folder, else a hint. Files that
/// are dropped anywhere on it get attached.
class NoteDetail : public QWidget {
    Q_OBJECT

public:
    NoteDetail(AppModel& model, NotesDialogs& dialogs, QWidget* parent = nullptr);

    /// Puts the caret in the editor if that shows a note without text, and says whether it did.
    bool focusEmptyNote();

signals:
    /// What had the focus here has gone, and no note has taken its place.
    void focusReleased();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* makeEditorColumn();
    QWidget* chooseContent() const;
    void refresh();
    bool acceptFiles(QDropEvent* event) const;

    AppModel& model_;
    QStackedLayout* contents_;
    QWidget* emptyState_;
    FolderDetail* folderDetail_;
    MarkdownPreview* preview_;
    NoteEditor* noteEditor_;
    QWidget* editorColumn_;
    std::optional<Uuid> shownNote_;
};

} // namespace wrenly
