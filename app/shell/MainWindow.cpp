/*
 * Manages a window that can be closed and brought back. The content view is built when the window
 * is brought forward and given up on closing, so a null `root_` means that the next
 * `bringForward()` has to build it. The free functions look for the window among the top-level
 * widgets and do nothing if there is none.
 */
#include "app/shell/MainWindow.h"

#include "app/model/AppModel.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/RootView.h"
#include "app/shell/locked/Backdrop.h"
#include "app/widgets/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

namespace wrenly {

namespace {

constexpr QSize minimumContentSize(720, 460);
constexpr QSize defaultContentSize(980, 640);

} // namespace

MainWindow::MainWindow(AppModel& model, GlobalHotKeys& hotKeys) : model_(model), hotKeys_(hotKeys) {
    setObjectName("main");
    setWindowTitle("WrenlyNotes");
    setMenuBar(new MenuCommands(model, this));
    // The default size is for the content alone, so the menu bar's height is added: a bar of 24
    // pixels gives 980 by 664.
    resize(defaultContentSize + QSize(0, menuBar()->sizeHint().height()));
}

MainWindow* MainWindow::current() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<MainWindow*>(window))
            return main;
    }
    return nullptr;
}

void MainWindow::bringForward() {
    if (!root_) {
        prepareBackdrop(*this);
        root_ = new RootView(model_, hotKeys_, this);
        root_->setMinimumSize(minimumContentSize);
        setCentralWidget(root_);
    }
    wrenly::bringForward(*this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // `root_` is null before `retire()` runs, so nothing called from there or from `willClose`
    // finds the old view through it.
    if (RootView* root = std::exchange(root_, nullptr))
        root->retire();
    emit willClose();
    event->accept();
}

void showMainWindow() {
    if (MainWindow* window = MainWindow::current())
        window->bringForward();
}

void captureAndShow(bool fromClipboard) {
    if (MainWindow* window = MainWindow::current()) {
        window->model().quickCapture(fromClipboard);
        window->bringForward();
    }
}

} // namespace wrenly
