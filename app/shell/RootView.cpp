#include "app/shell/RootView.h"

#include "app/model/AppModel.h"
#include "app/notes/NotesView.h"
#include "app/shell/locked/CreateVaultView.h"
#include "app/shell/locked/UnlockView.h"
#include "app/widgets/Layouts.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QVariantAnimation>

namespace wrenly {

namespace {

/// Fades a screen in from the window's colour. A cross-fade would have to keep a picture of the notes after the lock.
class Veil : public QWidget {
public:
    explicit Veil(QWidget* screen) : QWidget(screen) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(screen->rect());
        opacity_.setStartValue(1.0);
        opacity_.setEndValue(0.0);
        opacity_.setDuration(150);
        opacity_.setEasingCurve(QEasingCurve::InOutQuad);
        connect(&opacity_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        connect(&opacity_, &QVariantAnimation::finished, this, &QObject::deleteLater);
        opacity_.start();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), withOpacity(color(Ink::window), opacity_.currentValue().toDouble()));
    }

private:
    QVariantAnimation opacity_;
};

} // namespace

RootView::RootView(AppModel& model, GlobalHotKeys& hotKeys, QWidget* parent)
    : QWidget(parent), model_(model), hotKeys_(hotKeys) {
    verticalStack(0, this);
    for (const auto signal :
         {&AppModel::vaultDidChange, &AppModel::isCreatingVaultDidChange, &AppModel::registryDidChange})
        connect(&model, signal, this, &RootView::showWantedScreen);
    showWantedScreen();
}

void RootView::retire() {
    model_.disconnect(this);
    discardScreen();
    deleteLater();
}

RootView::Screen RootView::wantedScreen() const {
    if (model_.vault())
        return Screen::notes;
    return model_.isCreatingVault() || model_.registry().entries().empty() ? Screen::createVault : Screen::unlock;
}

QWidget* RootView::makeScreen(Screen screen) {
    if (screen == Screen::notes)
        return new NotesView(model_, hotKeys_, this);
    if (screen == Screen::createVault)
        return new CreateVaultView(model_, this);
    return new UnlockView(model_, this);
}

void RootView::showWantedScreen() {
    // Making and showing a screen can have the model send signals that it held back, which come back here. Only the
    // outermost call places screens, and it looks again at what is wanted once each is in place.
    if (isPlacingScreen_)
        return;
    const QScopedValueRollback placing(isPlacingScreen_, true);
    while (!screen_ || wantedScreen() != shown_)
        placeScreen(wantedScreen());
}

void RootView::placeScreen(Screen wanted) {
    const bool lockDidChange = screen_ && (wanted == Screen::notes || shown_ == Screen::notes);
    discardScreen();
    shown_ = wanted;
    screen_ = makeScreen(wanted);
    layout()->addWidget(screen_);
    screen_->show();
    // A screen gives the focus to its first control when it is shown, and one that cannot show yet is given it here
    // to pass on later: focused while it shows, it would be heard as a nameless stop.
    if (!screen_->isAncestorOf(window()->focusWidget()))
        screen_->setFocus();
    if (lockDidChange)
        new Veil(this);
}

/// The change may have been asked for by one of the screen's own controls, which is why it is deleted later.
void RootView::discardScreen() {
    QWidget* screen = std::exchange(screen_, nullptr);
    if (!screen)
        return;
    QToolTip::hideText();
    for (QWidget* child : screen->findChildren<QWidget*>()) {
        if (child->isWindow())
            child->hide();
    }
    screen->hide();
    layout()->removeWidget(screen);
    screen->deleteLater();
}

} // namespace wrenly
