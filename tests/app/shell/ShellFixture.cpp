/*
 * Finds controls by their words, sends clicks and keys, and opens the application for the shell
 * tests. button() and shownTexts() share nameOf(), so a button listed by one can be clicked by the
 * same name through the other.
 */
#include "tests/app/shell/ShellFixture.h"

#include "app/widgets/Theme.h"

#include <QApplication>
#include <QLabel>

namespace wrenly {

namespace {

QString nameOf(const QAbstractButton& button) {
    return button.text().isEmpty() ? button.accessibleName() : button.text();
}

} // namespace

QStringList shownTexts(const QWidget& root) {
    QStringList texts;
    for (const QWidget* child : root.findChildren<QWidget*>()) {
        // A widget inside a hidden parent is not visible either, so screens put away are left out.
        if (!child->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(child))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            texts << nameOf(*button);
    }
    return texts;
}

QAbstractButton& button(const QWidget& root, const QString& name) {
    for (QAbstractButton* candidate : root.findChildren<QAbstractButton*>()) {
        if (candidate->isVisible() && nameOf(*candidate) == name)
            return *candidate;
    }
    throw std::runtime_error("No button " + name.toStdString());
}

QLineEdit& field(const QWidget& root, const QString& name) {
    for (QLineEdit* candidate : root.findChildren<QLineEdit*>()) {
        if (candidate->isVisible() && candidate->accessibleName() == name)
            return *candidate;
    }
    throw std::runtime_error("No field " + name.toStdString());
}

void click(const QWidget& root, const QString& name) {
    button(root, name).click();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // There is no focus window until one is active, which is why openWindow() waits for that.
    QTest::keyClick(QApplication::focusWindow(), key, modifiers);
}

void runPendingEvents() {
    QApplication::processEvents();
    // processEvents() leaves deferred deletions alone, so they are sent afterwards, including
    // those it has just caused.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ShellFixture::ShellFixture() {
    Theme::install();
    delegate.applicationDidFinishLaunching();
    openWindow();
}

void ShellFixture::openWindow() {
    showMainWindow();
    // ASSERT_TRUE needs a function that returns void, so it can't stand in the constructor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace wrenly
