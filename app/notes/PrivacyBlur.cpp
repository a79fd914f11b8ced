/*
 * Covers a sibling widget with a blurred picture of it while the application is inactive, unless
 * the setting turns that off. Signals from the session and the settings lead to `follow`, which
 * flips the state, takes a picture and fades the cover through `setOpacity`. While the cover
 * hides, reported changes have the picture taken again after a short delay, and `paintEvent` draws
 * the last one taken.
 */
#include "app/notes/PrivacyBlur.h"

#include "app/model/DefaultsKeys.h"
#include "app/notes/Blur.h"
#include "app/platform/Platform.h"
#include "app/platform/SessionMonitor.h"
#include "app/platform/UserDefaults.h"
#include "app/widgets/Symbol.h"

#include <QEvent>
#include <QPainter>

namespace wrenly {

namespace {

constexpr int blurRadius = 24;
constexpr auto notice = "Hidden while WrenlyNotes is in the background";

} // namespace

PrivacyBlur::PrivacyBlur(Platform& platform, QWidget* content)
    : QWidget(content->parentWidget()), platform_(platform), content_(content), hidden_(shouldHide()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(notice);
    setOpacity(hidden_ ? 1 : 0);

    fade_.setDuration(120);
    fade_.setEasingCurve(QEasingCurve::InOutQuad);
    // Changing the end points of a stopped animation can emit a value too, and only a running fade
    // may set the opacity.
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (fade_.state() == QAbstractAnimation::Running)
            setOpacity(value.toDouble());
    });

    retake_.setSingleShot(true);
    retake_.setInterval(50);
    connect(&retake_, &QTimer::timeout, this, &PrivacyBlur::takePicture);

    connect(&platform.defaults(), &UserDefaults::didChange, this, &PrivacyBlur::follow);
    connect(&platform.session(), &SessionMonitor::applicationActiveDidChange, this, &PrivacyBlur::follow);
}

bool PrivacyBlur::shouldHide() const {
    return !platform_.session().isApplicationActive() &&
           platform_.defaults().boolean(DefaultsKeys::blurWhenInactive, true);
}

void PrivacyBlur::follow() {
    if (hidden_ == shouldHide())
        return;
    // The state flips first, because `takePicture` does nothing while `hidden_` is false. An
    // interrupted fade goes on from where it stands: stopped at 0.4 on the way in, it runs from
    // 0.4 back to 0.
    hidden_ = !hidden_;
    takePicture();
    fade_.stop();
    fade_.setStartValue(opacity_);
    fade_.setEndValue(hidden_ ? 1.0 : 0.0);
    fade_.start();
}

void PrivacyBlur::setOpacity(double opacity) {
    opacity_ = opacity;
    // Qt may skip painting what lies beneath only at full opacity; during a fade the content still
    // shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, opacity == 1);
    setVisible(hidden_ || opacity > 0);
    update();
}

// A timer that already runs is left alone, so steady changes give a picture about every 50 ms
// instead of putting it off again and again.
void PrivacyBlur::contentDidChange() {
    if (hidden_ && !retake_.isActive())
        retake_.start();
}

void PrivacyBlur::takePicture() {
    if (!hidden_ || !content_->isVisible())
        return;
    // The cover's rectangle is moved into the content's coordinates: a cover at (200, 40) over
    // content at (200, 0) grabs from (0, 40).
    picture_ = blurred(content_->grab(geometry().translated(-content_->pos())).toImage(), blurRadius);
    update();
}

bool PrivacyBlur::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::PaletteChange)
        contentDidChange();
    return QWidget::event(event);
}

void PrivacyBlur::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity_);
    if (picture_.isNull())
        painter.fillRect(rect(), color(Ink::window));
    else
        painter.drawImage(rect(), picture_);
    painter.fillRect(rect(), withOpacity(color(Ink::window), 0.35));
    drawHiddenNotice(painter);
}

void PrivacyBlur::drawHiddenNotice(QPainter& painter) const {
    constexpr int symbolSize = 34;
    constexpr int spacing = 8;
    // The font is set before `top` is worked out, since the notice's height enters into it.
    painter.setFont(textFont(TextStyle::callout));
    painter.setPen(color(Ink::secondary));
    const int top = (height() - symbolSize - spacing - painter.fontMetrics().height()) / 2;
    drawSymbol(painter, QRect(0, top, width(), symbolSize), "eye.slash", color(Ink::secondary));
    painter.drawText(rect().adjusted(0, top + symbolSize + spacing, 0, 0), Qt::AlignHCenter | Qt::AlignTop, notice);
}

} // namespace wrenly
