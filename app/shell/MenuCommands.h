#pragma once

#include "app/model/SidebarItem.h"

#include <QMenuBar>

namespace wrenly {

class AppModel;
class MoveToMenu;

/// The main window's menu bar, whose titles and enabled states follow the model. The keys of Settings, Lock Vault,
/// Quit and Close also work in every other window of the program.
class MenuCommands : public QMenuBar {
    Q_OBJECT

public:
    MenuCommands(AppModel& model, QWidget* window);

private:
    void addApplicationMenu();
    void addFileMenu();
    void addNoteMenu();
    void addHelpMenu();
    void refresh();

    /// What Move To acts on.
    std::optional<SidebarItem> commandTarget() const;
    void showVaultInFinder();

    AppModel& model_;
    QList<QAction*> forEveryWindow_;
    QList<QAction*> forOpenVault_;

    QAction* preview_ = nullptr;
    QAction* closeNote_ = nullptr;
    QAction* pin_ = nullptr;
    MoveToMenu* moveTo_ = nullptr;
    QAction* attach_ = nullptr;
    QAction* renameFolder_ = nullptr;
    QAction* delete_ = nullptr;
};

/// Saves, locks and ends the program, whatever dialogs are open. Asks first only if text would be lost.
void quitApplication(AppModel& model);

} // namespace wrenly
