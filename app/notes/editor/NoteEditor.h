#pragma once

#include "app/model/AppModel.h"

#include <QPlainTextEdit>

namespace wrenly {

/// Edits the model's text and selection. It reports exactly the stretch that the user changed, and takes in a command's
/// change as one undo step. A note's text is laid out only once the editor is to be shown.
class NoteEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit NoteEditor(AppModel& model, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void followText(AppModel::TextChange change);
    void followNote();
    void loadNote();
    void replaceDifference();
    void showSelection();

    void reportChange(int position, int removed, int added);
    void reportSelection();

    bool isInsideLineEnd(int position) const;
    void leaveLineEnd(int direction);
    void selectLineEnd(int direction);
    void prepareToInsert();

    AppModel& model_;
    std::optional<Uuid> loadedNote_; ///< Whose text the document holds.
    bool syncing_ = false;           ///< A change is passing between document and model, and must not echo.
    unsigned userEdits_ = 0;
};

} // namespace wrenly
