/*
 * Creates the tray icon and its menu late, and shows or hides the icon as the setting changes. The
 * constructor only starts a timer; once that has fired and the tray is ready, the setting is
 * watched and applied for the first time. An icon that has been made is kept for the object's
 * lifetime and merely hidden when unwanted.
 */
#include "app/shell/MenuBarExtra.h"

#include "app/model/AppModel.h"
#include "app/model/DefaultsKeys.h"
#include "app/platform/Platform.h"
#include "app/platform/UserDefaults.h"
#include "app/platform/Workspace.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MenuBarContent.h"
#include "app/widgets/Symbol.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

namespace wrenly {
namespace {

/// A tray does not say whether it is light or dark, so the symbol brings its own background.
QIcon trayPicture() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(Ink::accent));
        painter.drawRoundedRect(pixmap.rect(), size / 4.5, size / 4.5);
        // This is an integer division: at 16 the margin is 2 and the symbol gets 12 by 12 pixels,
        // at 64 it is 10 and leaves 44 by 44.
        const int margin = size / 6;
        drawSymbol(painter, pixmap.rect().adjusted(margin, margin, -margin, -margin), "note.text",
                   color(Ink::onAccent));
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

MenuBarExtra::MenuBarExtra(AppModel& model, GlobalHotKeys& hotKeys) : model_(model), hotKeys_(hotKeys) {
    const auto begin = [this] {
        connect(&model_.platform().defaults(), &UserDefaults::didChange, this, [this](const QString& key) {
            if (key == DefaultsKeys::showMenuBarIcon)
                followSetting();
        });
        followSetting();
    };
    // After the first window has been painted, which making the icon would hold up.
    QTimer::singleShot(std::chrono::milliseconds(250), this,
                       [this, begin] { model_.platform().workspace().awaitTray(this, begin); });
}

// Defined here because the header only declares the menu and icon classes, and `unique_ptr` needs
// them complete to delete them.
MenuBarExtra::~MenuBarExtra() = default;

void MenuBarExtra::followSetting() {
    // The icon is wanted unless the setting says otherwise. If it is off from the start, neither
    // menu nor icon is made.
    const bool wanted = model_.platform().defaults().boolean(DefaultsKeys::showMenuBarIcon, true);
    if (wanted && !icon_)
        makeIcon();
    if (icon_)
        icon_->setVisible(wanted);
}

void MenuBarExtra::makeIcon() {
    menu_ = std::make_unique<MenuBarContent>(model_, hotKeys_);
    icon_ = std::make_unique<QSystemTrayIcon>(trayPicture());
    icon_->setToolTip("WrenlyNotes");
    // The icon does not own the menu. `icon_` is declared after `menu_` and so is destroyed first,
    // and does not outlive the menu it points to.
    icon_->setContextMenu(menu_.get());
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A request for the context menu is served by the tray icon itself, so just the plain
        // click is handled here.
        if (reason != QSystemTrayIcon::Trigger)
            return;
        // Under Wayland a program cannot open a menu outside its own windows.
        if (QGuiApplication::platformName().startsWith("wayland"))
            showMainWindow();
        else
            menu_->popup(QCursor::pos());
    });
}

} // namespace wrenly
