#pragma once

#include "app/widgets/EmptyState.h"

namespace wrenly {

class AppModel;
class NotesDialogs;

/// Names the selected folder, counts what it holds, and offers to add to it.
class FolderDetail : public EmptyState {
    Q_OBJECT

public:
    FolderDetail(AppModel& model, NotesDialogs& dialogs, QWidget* parent = nullptr);

private:
    void refresh();

    AppModel& model_;
};

} // namespace wrenly
