/*
 * Places a bubble beside an anchor, within the screen, with an arrow that points at the anchor.
 * Popover::open lays a Tether over the anchor and makes it the popover's parent, so what the
 * constructor and mousePressEvent call the anchor is that tether. The constructor measures the
 * content, picks a side and stores body and arrow in the window's own coordinates, which outline
 * joins for both the mask and the painting. The popover's end deletes the tether, and the anchor's
 * end takes both along.
 */
#include "app/widgets/Popover.h"

#include "app/widgets/Theme.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <map>

namespace wrenly {
namespace {

// The gap in pixels between the anchor and the body, which the arrow bridges.
constexpr int arrowSize = 9;
constexpr int cornerRadius = 9;
constexpr int screenMargin = 4;

QSize naturalSize(const QWidget& content) {
    QSize size = content.sizeHint().expandedTo(content.minimumSize()).boundedTo(content.maximumSize());
    // Wrapped text needs more height in a narrow width, so the height is asked for once the width
    // is settled.
    if (content.hasHeightForWidth())
        size.setHeight(content.heightForWidth(size.width()));
    return size;
}

Qt::Edge opposite(Qt::Edge side) {
    if (side == Qt::TopEdge || side == Qt::BottomEdge)
        return side == Qt::TopEdge ? Qt::BottomEdge : Qt::TopEdge;
    return side == Qt::LeftEdge ? Qt::RightEdge : Qt::LeftEdge;
}

/// The step that leads away from the anchor on this side.
QPoint outwards(Qt::Edge side) {
    return {(side == Qt::RightEdge) - (side == Qt::LeftEdge), (side == Qt::BottomEdge) - (side == Qt::TopEdge)};
}

/// The room between the anchor and the screen's edge on this side.
QRect roomBeside(const QRect& anchor, Qt::Edge side, QRect screen) {
    if (side == Qt::TopEdge)
        screen.setBottom(anchor.top() - arrowSize - 1);
    else if (side == Qt::BottomEdge)
        screen.setTop(anchor.bottom() + arrowSize + 1);
    else if (side == Qt::LeftEdge)
        screen.setRight(anchor.left() - arrowSize - 1);
    else
        screen.setLeft(anchor.right() + arrowSize + 1);
    return screen;
}

/// A rectangle of this size, or as much of it as fits, inside `room` and as nearly centred on `target` as can be.
QRect nearest(QSize size, const QPoint& target, const QRect& room) {
    // Bounding the size first keeps the lower limit of each clamp from passing the upper. In a
    // room that starts at x = 4 and is 300 wide, a width of 200 centred on x = 20 would start at
    // -80 and is moved to 4.
    size = size.boundedTo(room.size());
    return {std::clamp(target.x() - size.width() / 2, room.left(), room.left() + room.width() - size.width()),
            std::clamp(target.y() - size.height() / 2, room.top(), room.top() + room.height() - size.height()),
            size.width(), size.height()};
}

/// What a reader says of a popover when it takes the focus: its name, and all its text.
class PopoverDescription : public QAccessibleWidget {
public:
    explicit PopoverDescription(QWidget* popover) : QAccessibleWidget(popover, QAccessible::Dialog) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Description)
            return QAccessibleWidget::text(kind);
        QStringList lines;
        collectTexts(*this, lines);
        return lines.join('\n');
    }

private:
    static void collectTexts(const QAccessibleInterface& parent, QStringList& lines) {
        for (int index = 0; index < parent.childCount(); ++index) {
            const QAccessibleInterface* child = parent.child(index);
            if (!child || child->state().invisible)
                continue;
            // Only elements without children add their name; that of a container is left out.
            if (child->childCount() > 0)
                collectTexts(*child, lines);
            else if (const QString text = child->text(QAccessible::Name); !text.isEmpty())
                lines.append(text);
        }
    }
};

/// Qt tells assistive tools of no popup, neither as a window nor as a widget's child. This invisible widget lies over
/// the anchor, is the popover's parent, and does list it.
class Tether : public QWidget {
public:
    explicit Tether(QWidget* anchor) : QWidget(anchor) {
        QAccessible::installFactory(describe);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(anchor->rect());
        show();
    }

private:
    class Description : public QAccessibleWidget {
    public:
        using QAccessibleWidget::QAccessibleWidget;

        int childCount() const override { return popover() ? 1 : 0; }
        int indexOfChild(const QAccessibleInterface* child) const override {
            return child && child == popover() ? 0 : -1;
        }
        QAccessibleInterface* child(int index) const override { return index == 0 ? popover() : nullptr; }

    private:
        QAccessibleInterface* popover() const {
            return QAccessible::queryAccessibleInterface(widget()->findChild<Popover*>());
        }
    };

    static QAccessibleInterface* describe(const QString&, QObject* object) {
        if (auto* popover = qobject_cast<Popover*>(object))
            return new PopoverDescription(popover);
        // Tether has no Q_OBJECT, so qobject_cast cannot recognise it. For any other object the
        // null result lets Qt go on to its other factories.
        auto* tether = dynamic_cast<Tether*>(object);
        return tether ? new Description(tether) : nullptr;
    }
};

} // namespace

Popover* Popover::open(QWidget* content, QWidget* anchor, Qt::Edge side) {
    auto* tether = new Tether(anchor);
    auto* popover = new Popover(content, tether, side);
    popover->setAccessibleName(anchor->accessibleName());
    // Deleted later and not at once, because the tether is still the parent of the popover whose
    // destruction sends this signal.
    connect(popover, &QObject::destroyed, tether, &QObject::deleteLater);
    popover->show();
    return popover;
}

Popover::Popover(QWidget* content, QWidget* anchor, Qt::Edge side) : QWidget(anchor, Qt::Popup) {
    setAttribute(Qt::WA_DeleteOnClose);

    // The popover itself takes the focus, so that a reader names it and reads it out.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    auto* scroller = new QScrollArea(this);
    scroller_ = scroller;
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->setWidget(content);
    // setWidget turns on the content's background fill, so the fills are turned off after it;
    // otherwise they would cover the raised colour that paintEvent lays down.
    scroller->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Polishing applies the style's font, on which the size measured next depends.
    content->ensurePolished();

    const QSize wanted = naturalSize(*content).grownBy({1, 1, 1, 1});
    const QRect target(anchor->mapToGlobal(QPoint()), anchor->size());
    const QRect screen = anchor->screen()->availableGeometry().marginsRemoved(QMargins() + screenMargin);
    // A side without room can give a negative size, which counts as no area here. The opposite
    // side must be strictly better, so a tie keeps the requested one.
    const auto fittingArea = [&](Qt::Edge edge) {
        const QSize fitting = wanted.boundedTo(roomBeside(target, edge, screen).size()).expandedTo({0, 0});
        return fitting.width() * fitting.height();
    };
    if (fittingArea(opposite(side)) > fittingArea(side))
        side = opposite(side);
    // The anchor's centre lies outside this room, so the body is pushed against the edge that
    // faces the anchor and is centred only along that edge.
    const QRect body = nearest(wanted, target.center(), roomBeside(target, side, screen));

    const QPoint away = outwards(side);
    const QPoint tip = target.center() + QPoint(away.x() * target.width() / 2, away.y() * target.height() / 2);
    // The base reaches 3 pixels past the gap, into the body, so that the two shapes overlap and
    // can be joined. For an anchor of 40 by 20 at (100, 100) and the bottom side, the tip is (119,
    // 119), the base lies at y = 131 and the body starts at y = 129.
    const QPoint base = tip + away * (arrowSize + 3);
    const QPoint along = away.transposed() * (arrowSize + 3);
    const QPolygon arrow{tip, base + along, base - along};

    const QRect frame = body.united(arrow.boundingRect());
    setGeometry(frame);
    body_ = body.translated(-frame.topLeft());
    arrow_ = arrow.translated(-frame.topLeft());
    scroller->setGeometry(body_.adjusted(1, 1, -1, -1));

    // A mask, because a translucent window is black where no compositor runs.
    setMask(outline().toFillPolygon().toPolygon());
}

QPainterPath Popover::outline() const {
    QPainterPath body;
    body.addRoundedRect(body_, cornerRadius, cornerRadius);
    QPainterPath arrow;
    arrow.addPolygon(arrow_);
    arrow.closeSubpath();
    // A union, so that no line crosses the bubble where the arrow meets the body.
    return body.united(arrow);
}

void Popover::mousePressEvent(QMouseEvent* event) {
    const QWidget* anchor = parentWidget();
    // Qt replays the press that closes a popup to the widget below. On the anchor that could open
    // the popover anew, so replay is turned off there, and this must happen before the base class
    // closes the popup.
    setAttribute(Qt::WA_NoMouseReplay,
                 anchor->rect().contains(anchor->mapFromGlobal(event->globalPosition().toPoint())));
    QWidget::mousePressEvent(event);
}

void Popover::keyPressEvent(QKeyEvent* event) {
    static const std::map<int, QAbstractSlider::SliderAction> steps{
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},   {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub}, {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},     {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    // Other keys, and these with a modifier, go to the base class, which closes a popup on Escape.
    if (const auto step = steps.find(event->key()); step != steps.end() && event->modifiers() == Qt::NoModifier)
        scroller_->verticalScrollBar()->triggerAction(step->second);
    else
        QWidget::keyPressEvent(event);
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), color(Ink::raised));
    // The mask cuts away the outer half of this 2-pixel line; the inner half fills the pixel that
    // the scroller leaves free on each side.
    painter.strokePath(outline(), QPen(color(Ink::outline), 2));
}

} // namespace wrenly
