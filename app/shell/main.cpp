#include "app/model/AppModel.h"
#include "app/model/GlobalHotKeys.h"
#include "app/platform/linux/LinuxPlatform.h"
#include "app/platform/linux/Process.h"
#include "app/shell/AppDelegate.h"
#include "app/widgets/Credits.h"
#include "app/widgets/Theme.h"

#include <QApplication>

using namespace wrenly;

int main(int argc, char** argv) {
    disableCoreDumps();

    QApplication::setApplicationName("wrenlynotes");
    QApplication::setApplicationVersion(Credits::shortVersion());
    QApplication::setDesktopFileName("wrenlynotes");
    // A desktop's global menu would be sent the names of the vault's folders over the session bus.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    const QApplication application(argc, argv);

    LinuxPlatform platform;
    Platform::install(&platform);
    Theme::install();

    AppDelegate delegate(AppModel::shared(), GlobalHotKeys::shared());
    const TerminationWatcher termination([&delegate] { delegate.applicationWillTerminate(); });
    delegate.applicationDidFinishLaunching();
    showMainWindow();
    return QApplication::exec();
}
