/*
 * Shows a real notes window for a test and gives it ways to find, read and drive what is there.
 * The constructor builds the view on the fixture's model and waits until it is the active window.
 * Lookups then walk the view's children and skip the hidden ones, while trigger() finds a menu
 * entry by its position in what entries() returns.
 */
#include "tests/app/notes/NotesFixture.h"

#include "app/widgets/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QWindow>

#include <mutex>

namespace wrenly {

NotesFixture::NotesFixture() {
    // The theme is installed once per process, however many fixtures are built.
    static std::once_flag themed;
    std::call_once(themed, Theme::install);

    view = std::make_unique<NotesView>(model, hotKeys);
    view->resize(720, 460);
    view->show();
    activate();
}

void NotesFixture::activate() const {
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == view.get(); }, 30'000));
}

QAbstractButton* NotesFixture::findButton(const QString& name) const {
    for (QAbstractButton* each : view->findChildren<QAbstractButton*>()) {
        if (each->isVisible() && (each->text() == name || each->accessibleName() == name))
            return each;
    }
    return nullptr;
}

QStringList NotesFixture::labels() const {
    QStringList texts;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        if (label->isVisible())
            texts.append(label->textFormat() == Qt::RichText
                             ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                             : label->text());
    }
    return texts;
}

bool NotesFixture::drop(const QMimeData& data, const QPoint& position) const {
    QCoreApplication::processEvents();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, {});
    QDragMoveEvent move(position, actions, &data, Qt::LeftButton, {});
    QDropEvent end(position, actions, &data, Qt::LeftButton, {});
    QDragLeaveEvent leave;
    // The events go to the window's handle, not to a widget, so Qt itself picks the widget under
    // the position. A drop follows an accepted move; after a refused one the drag leaves.
    QCoreApplication::sendEvent(view->windowHandle(), &enter);
    QCoreApplication::sendEvent(view->windowHandle(), &move);
    QCoreApplication::sendEvent(view->windowHandle(), move.isAccepted() ? static_cast<QEvent*>(&end) : &leave);
    return move.isAccepted() && end.isAccepted();
}

QStringList NotesFixture::entries(QMenu& menu) {
    emit menu.aboutToShow();
    QStringList titles;
    for (const QAction* entry : menu.actions())
        titles.append(entry->isSeparator() ? "-" : entry->isEnabled() ? entry->text() : "(" + entry->text() + ")");
    return titles;
}

void NotesFixture::trigger(QMenu& menu, const QString& title) {
    // The title must read as entries() writes it, so a disabled entry is found with its
    // parentheses.
    const qsizetype position = entries(menu).indexOf(title);
    ASSERT_GE(position, 0) << title.toStdString();
    QAction* entry = menu.actions().at(position);
    menu.close();
    entry->trigger();
}

} // namespace wrenly
