#pragma once

#include "core/vault/NoteMeta.h"

#include <QMenu>

namespace wrenly {

class AppModel;
class NotesDialogs;

/// The context menu of a note's row.
class NoteMenu : public QMenu {
    Q_OBJECT

public:
    NoteMenu(AppModel& model, NotesDialogs& dialogs, const NoteMeta& note, QWidget* parent);
};

/// The context menu of a folder's row.
class FolderMenu : public QMenu {
    Q_OBJECT

public:
    FolderMenu(AppModel& model, NotesDialogs& dialogs, const Uuid& folder, QWidget* parent);
};

} // namespace wrenly
