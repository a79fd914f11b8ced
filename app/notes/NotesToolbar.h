#pragma once

#include <QWidget>

namespace wrenly {

class AppModel;
class NotesDialogs;
class SegmentedControl;
class SymbolButton;

/// The buttons above the note. Those that act on a note are there only while one is open.
class NotesToolbar : public QWidget {
    Q_OBJECT

public:
    NotesToolbar(AppModel& model, NotesDialogs& dialogs, QWidget* parent = nullptr);

private:
    SymbolButton* addButton(const QString& symbol, const QString& help, const std::function<void()>& action);
    void refresh();

    AppModel& model_;
    SegmentedControl* mode_;
    SymbolButton* close_;
    SymbolButton* attach_;
};

} // namespace wrenly
