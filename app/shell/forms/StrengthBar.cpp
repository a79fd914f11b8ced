/*
 * Paints the strength of a password as a row of segments to the left of a caption. `setStrength`
 * stores the level, updates the caption and asks for a repaint; `paintEvent` fits the segments
 * into the room that the caption leaves.
 */
#include "app/shell/forms/StrengthBar.h"

#include "app/platform/Conversions.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Surface.h"

#include <QPainter>

#include <array>

namespace wrenly {

namespace {

// Indexed by the numeric value of the strength, from weakest to strongest, so the order has to
// match the enum's.
constexpr std::array strengthInks{Ink::red, Ink::orange, Ink::yellow, Ink::green};
constexpr int segmentCount = strengthInks.size();
constexpr double segmentHeight = 4;
constexpr double segmentGap = 3;
constexpr double captionGap = 8;

} // namespace

StrengthBar::StrengthBar(QWidget* parent) : QWidget(parent), caption_(new Label({}, TextStyle::caption)) {
    QBoxLayout* row = horizontalStack(0, this);
    row->addStretch();
    row->addWidget(caption_);
}

void StrengthBar::setStrength(PasswordTools::Strength strength, bool tooShort) {
    strength_ = strength;
    caption_->setText(tooShort ? QString("At least %1 characters").arg(PasswordTools::minimumLength)
                               : toQString(PasswordTools::label(strength)));
    caption_->setInk(tooShort ? Ink::red : Ink::secondary);
    update();
}

void StrengthBar::paintEvent(QPaintEvent*) {
    const int level = static_cast<int>(strength_);
    const QColor filled = color(strengthInks.at(level));
    const QColor empty = withOpacity(color(Ink::secondary), 0.2);
    // The last segment has no gap after it, hence the one added. With the caption at 215, the
    // pitch is (215 - 8 + 3) / 4 = 52.5, each segment is 49.5 wide, and the last ends at 207.
    const double pitch = (caption_->x() - captionGap + segmentGap) / segmentCount;

    QPainter painter(this);
    for (int index = 0; index < segmentCount; ++index) {
        const QRectF segment(index * pitch, (height() - segmentHeight) / 2, pitch - segmentGap, segmentHeight);
        // Level 0 still fills one segment, and level 3 fills all four. The filled ones share the
        // level's colour.
        drawRoundedBox(painter, segment, segmentHeight / 2, index <= level ? filled : empty);
    }
}

} // namespace wrenly
