#include "app/shell/AppDelegate.h"

#include "app/model/AppModel.h"
#include "app/model/GlobalHotKeys.h"
#include "app/platform/Platform.h"
#include "app/shell/FingerprintPrompt.h"
#include "app/widgets/Appearance.h"

#include <QApplication>

namespace wrenly {

AppDelegate::AppDelegate(AppModel& model, GlobalHotKeys& hotKeys)
    : model_(model), hotKeys_(hotKeys), services_(model), mainWindow_(model, hotKeys), menuBarExtra_(model, hotKeys) {}

AppDelegate::~AppDelegate() {
    hotKeys_.onPress = nullptr;
    hotKeys_.unregisterAll();
}

void AppDelegate::applicationDidFinishLaunching() {
    AppAppearance::follow(this);
    hotKeys_.onPress = [](GlobalHotKeys::Action action) {
        captureAndShow(action == GlobalHotKeys::Action::newNoteFromClipboard);
    };
    hotKeys_.registerAll();
    model_.installPasteMonitor();
    FingerprintPrompt::install(model_.platform().biometrics(), this);

    QApplication::setQuitOnLastWindowClosed(false);
    connect(&mainWindow_, &MainWindow::willClose, this, &AppDelegate::mainWindowWillClose);
    connect(qApp, &QApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    // The process would wait for the whole file, which no note could link any more.
    connect(qApp, &QApplication::aboutToQuit, this, [this] { model_.attachCancel().cancel(); });

    // An unlock that was under way when the window closed must not leave the vault open behind it.
    connect(&model_, &AppModel::vaultDidChange, this, [this] {
        if (mainWindow_.isHidden())
            model_.lock();
    });
}

void AppDelegate::applicationWillTerminate() {
    model_.lock();
}

void AppDelegate::mainWindowWillClose() {
    model_.clearPendingCapture();
    model_.lock();
}

} // namespace wrenly
