#pragma once

#include "app/platform/Panels.h"

#include <QList>
#include <QPointer>

class QFileDialog;

namespace wrenly {

/// Qt's own file dialogs, since the desktop's can show no message and keep lists of recent files. The folder used
/// last is remembered in memory only.
class LinuxPanels : public Panels {
public:
    LinuxPanels();
    ~LinuxPanels() override;

    void chooseFolder(const Texts& texts, bool canCreateFolders, std::function<void(Path)> chosen) override;
    void chooseFiles(const Texts& texts, std::function<void(std::vector<Path>)> chosen) override;
    void chooseDestination(const Texts& texts, const QString& fileName, std::function<void(Path)> chosen) override;
    void closeAll() override;

private:
    /// Returns a panel that is yet to be opened. `chosen` gets at least one path.
    QFileDialog& makePanel(const Texts& texts, std::function<void(std::vector<Path>)> chosen);

    QList<QPointer<QFileDialog>> panels_;
    QString lastFolder_;
};

} // namespace wrenly
