/*
 * Shows a row of checkable symbols, of which a button group keeps one chosen, and reports a new
 * choice. Each Segment paints itself, and the control paints the well behind them. A segment's
 * place in the layout is also its id in the group, and this is the index that the signal carries
 * and setCurrentIndex takes.
 */
#include "app/widgets/SegmentedControl.h"

#include "app/widgets/Accessibility.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QAbstractButton>
#include <QPainter>
#include <QSignalBlocker>

namespace wrenly {
namespace {

class Segment : public QAbstractButton {
public:
    explicit Segment(QString symbol) : symbol_(std::move(symbol)) {
        setCheckable(true);
        // The group already makes the choice exclusive; this is what has the segments reported as radio buttons.
        setAutoExclusive(true);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        setFixedSize(34, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (isChecked())
            drawRoundedBox(painter, rect(), 5, color(Ink::control), color(Ink::separator));
        drawFocusRing(painter, *this, rect(), 5);
        drawSymbol(painter, rect().adjusted(0, 4, 0, -4), symbol_,
                   color(isChecked() || underMouse() ? Ink::primary : Ink::secondary));
    }

private:
    QString symbol_;
};

} // namespace

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent) {
    setAccessibleRole(*this, QAccessible::Grouping);
    horizontalStack(0, this)->setContentsMargins(2, 2, 2, 2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // However a segment is chosen, a reader's toggle action included, which is no click.
    connect(&segments_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        // A change toggles two segments, the old one off and the new one on; only the latter is
        // reported.
        if (checked)
            emit activated(index);
    });
}

void SegmentedControl::addSegment(const QString& symbol, const QString& accessibleName) {
    auto* segment = new Segment(symbol);
    segment->setAccessibleName(accessibleName);
    // The count is taken before the segment joins the layout, so that the ids run 0, 1, 2.
    segments_.addButton(segment, layout()->count());
    layout()->addWidget(segment);
}

void SegmentedControl::setCurrentIndex(int index) {
    // Blocks the group and not the segments: activated stays silent, yet the old segment is still
    // unchecked. The index must be that of an added segment, as the group returns null for any
    // other.
    const QSignalBlocker showing(&segments_);
    segments_.button(index)->setChecked(true);
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawRoundedBox(painter, rect(), 7, color(Ink::well));
}

} // namespace wrenly
