#pragma once

#include "app/model/GlobalHotKeys.h"
#include "app/shell/AppDelegate.h"
#include "tests/support/ModelFixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace wrenly {

// Controls are found as a person finds them: among the visible ones, by what they say.

/// Null if there is none.
template <typename View>
View* shown(const QWidget& root) {
    for (View* view : root.findChildren<View*>()) {
        if (view->isVisible())
            return view;
    }
    return nullptr;
}

/// The texts of the labels and buttons, and the accessible names of buttons without one.
QStringList shownTexts(const QWidget& root);

/// These throw if there is no such control.
QAbstractButton& button(const QWidget& root, const QString& name);
QLineEdit& field(const QWidget& root, const QString& name);

void click(const QWidget& root, const QString& name);

/// Sends a key to the widget that has the focus, past the shortcuts as a real one goes.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

/// Runs what is waiting in the event loop, deletions included.
void runPendingEvents();

/// The launched application with its main window open and active, on a locked vault.
class ShellFixture : public LockedModelFixture {
protected:
    ShellFixture();

    void openWindow();
    QStringList texts() const { return shownTexts(window); }

    GlobalHotKeys hotKeys{platform};
    AppDelegate delegate{model, hotKeys};
    MainWindow& window = delegate.mainWindow();
};

} // namespace wrenly
