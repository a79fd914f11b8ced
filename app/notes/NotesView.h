#pragma once

#include <QWidget>

class QSplitter;

namespace wrenly {

class AppModel;
class GlobalHotKeys;
class NoteDetail;
class NotesDialogs;
class PrivacyBlur;
class Sidebar;

/// The main window's content while a vault is open: the sidebar and the note, each under its part of the toolbar.
///
/// It serves one unlock. A lock can come from inside any of its handlers, so its owner hides it then and uses
/// `deleteLater`; the view itself closes all that it has opened. Giving it the focus puts that where work begins.
class NotesView : public QWidget {
    Q_OBJECT

public:
    NotesView(AppModel& model, GlobalHotKeys& hotKeys, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeSidebarColumn();
    void observeCommands();
    void leaveNothingBehind();

    AppModel& model_;
    NotesDialogs* dialogs_;
    QWidget* search_;
    Sidebar* sidebar_;
    NoteDetail* detail_;
    QSplitter* columns_;
    PrivacyBlur* blur_;
    QWidget* attachProgressOverlay_;
};

} // namespace wrenly
