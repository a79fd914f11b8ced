#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace wrenly {

class AppModel;
class EmptyState;
class GlobalHotKeys;
class NotesDialogs;
class SidebarList;
class SymbolButton;

/// The first column: the list of notes and folders, what stands in for it when there is nothing to list, and the bar
/// under it.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    Sidebar(AppModel& model, GlobalHotKeys& hotKeys, NotesDialogs& dialogs, QWidget* parent = nullptr);

    void focusList();

    /// The bar under the list, which stands at the bottom of the window.
    QWidget* bottomBar() const { return bottomBar_; }

    /// What a search found, in words for a screen reader, such as "3 results"; empty while nobody searches.
    const QString& searchResult() const { return searchResult_; }

signals:
    void searchResultDidChange();

private:
    QLayout* makeListArea(NotesDialogs& dialogs);
    QWidget* makeBottomBar(GlobalHotKeys& hotKeys, NotesDialogs& dialogs);
    void refresh();

    AppModel& model_;
    QCheckBox* searchContents_;
    QWidget* searchOptions_;
    SidebarList* list_;
    EmptyState* noNotes_;
    EmptyState* noResults_;
    SymbolButton* newFolder_;
    QWidget* bottomBar_ = nullptr;
    QString searchResult_;
    /// Shown with each new result, which tells assistive tools of it.
    QLabel* resultNotice_;
};

} // namespace wrenly
