/*
 * Provides a text label that wraps anywhere if it must, elides, or gives all digits equal width,
 * and leaves the remaining cases to QLabel. drawsItself decides between the two, and the size
 * hints and paintEvent all consult it, so that measuring and painting agree. Wrapped text goes
 * through layOut for both its height and its drawing, and digits go through forEachRun for both.
 * The colour is kept as an Ink and looked up again when the palette changes.
 */
#include "app/widgets/Label.h"

#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Symbol.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <functional>

namespace wrenly {
namespace {

/// Breaks the label's text into lines of this width, and returns their height.
int layOut(QTextLayout& layout, const QLabel& label, int width) {
    // QTextLayout breaks at a line separator, not at a line feed.
    layout.setText(label.text().replace('\n', QChar::LineSeparator));
    layout.setFont(label.font());
    QTextOption option(label.alignment());
    // A word longer than the line is broken inside, so it cannot run past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, height});
        // Each line takes its rounded height and a gap of 1, and the last gap is taken off below:
        // two lines of 15.2 give 17 + 17 - 1 = 33.
        height += qCeil(line.height()) + 1;
    }
    layout.endLayout();
    return qCeil(height) - 1;
}

bool isDigit(QChar character) {
    // QChar::isDigit would also accept digits of other scripts, which widestDigit does not
    // measure.
    return character >= u'0' && character <= u'9';
}

/// Calls `run` for each stretch of digits and each stretch of other text, in order.
void forEachRun(const QString& text, const std::function<void(const QString&, bool digits)>& run) {
    // "12:05" gives "12", ":" and "05". A run holds at least its first character, so the loop
    // moves on; an empty text calls nothing.
    for (qsizetype start = 0, end = 0; start < text.size(); start = end) {
        const bool digits = isDigit(text[start]);
        while (end < text.size() && isDigit(text[end]) == digits)
            ++end;
        run(text.mid(start, end - start), digits);
    }
}

int widestDigit(const QFontMetrics& metrics) {
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

} // namespace

int monospacedDigitsWidth(const QFontMetrics& metrics, const QString& text) {
    const int cell = widestDigit(metrics);
    int width = 0;
    forEachRun(text, [&](const QString& run, bool digits) {
        // With digits 8 wide and a colon of 4, "12:05" takes 16 + 4 + 16 = 36, whichever digits it
        // has.
        width += digits ? cell * static_cast<int>(run.size()) : metrics.horizontalAdvance(run);
    });
    return width;
}

void drawMonospacedDigits(QPainter& painter, const QRect& box, Qt::Alignment alignment, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int cell = widestDigit(metrics);
    // Negative when the text is wider than the box; aligned right, it then sticks out on the left.
    const int room = box.width() - monospacedDigitsWidth(metrics, text);
    int x = box.left() + (alignment.testFlag(Qt::AlignRight)     ? room
                          : alignment.testFlag(Qt::AlignHCenter) ? room / 2
                                                                 : 0);
    // Centres the line vertically, whatever vertical alignment was passed.
    const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    forEachRun(text, [&](const QString& run, bool digits) {
        if (!digits) {
            painter.drawText(x, baseline, run);
            x += metrics.horizontalAdvance(run);
            return;
        }
        for (const QChar digit : run) {
            // Centres a narrow digit in its cell: one of 6 in a cell of 8 moves right by 1.
            painter.drawText(x + (cell - metrics.horizontalAdvance(digit)) / 2, baseline, QString(digit));
            x += cell;
        }
    });
}

Label::Label(const QString& text, TextStyle style, Ink ink, QWidget* parent) : QLabel(parent), ink_(ink) {
    // Keeps markup in the text from being interpreted, and is also a condition of drawsItself.
    setTextFormat(Qt::PlainText);
    setText(text);
    if (const QString spoken = spokenKeys(text); spoken != text)
        setAccessibleName(spoken);
    setFont(textFont(style));
    setInk(ink);
}

void Label::setInk(Ink ink) {
    // Stored before the early return, because paintEvent and the next palette change read it.
    ink_ = ink;
    // setPalette brings a PaletteChange, which event hands back to setInk; this check ends the
    // circle. The attribute is tested too, since an inherited palette may merely happen to have
    // the same colour.
    if (palette().color(QPalette::Active, QPalette::WindowText) == color(ink) && testAttribute(Qt::WA_SetPalette))
        return;
    QPalette colors;
    colors.setColor(QPalette::WindowText, color(ink));
    colors.setColor(QPalette::Text, color(ink));
    setPalette(colors);
}

void Label::setWeight(QFont::Weight weight) {
    QFont weighted = font();
    weighted.setWeight(weight);
    setFont(weighted);
}

void Label::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    updateGeometry();
}

void Label::setWrapping(Qt::Alignment alignment) {
    setWordWrap(true);
    // The top alignment matches paintEvent, which draws wrapped lines from the top of the
    // contents.
    setAlignment(alignment | Qt::AlignTop);
}

void Label::setMonospacedDigits(bool on) {
    monospacedDigits_ = on;
    updateGeometry();
    update();
}

bool Label::drawsItself() const {
    // Rich text and text selectable by mouse stay with QLabel, which has the machinery for them.
    return (wordWrap() || elideMode_ != Qt::ElideNone || monospacedDigits_) && textFormat() == Qt::PlainText &&
           !textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
}

QSize Label::sizeHint() const {
    // QLabel measures digits at their natural widths, so its width would not match what is drawn
    // here.
    if (!monospacedDigits_ || !drawsItself() || wordWrap())
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return {monospacedDigitsWidth(fontMetrics(), text()) + margins.left() + margins.right(),
            QLabel::sizeHint().height()};
}

QSize Label::minimumSizeHint() const {
    // Such text is neither wrapped nor shortened when drawn, so it must keep its full width. Other
    // self-drawn text may shrink to no width at all.
    if (monospacedDigits_ && drawsItself() && !wordWrap())
        return sizeHint();
    return drawsItself() ? QSize(0, fontMetrics().height()) : QLabel::minimumSizeHint();
}

int Label::heightForWidth(int width) const {
    if (!drawsItself() || !wordWrap())
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    QTextLayout layout;
    // The margins come off before the lines are broken and are added back to the height, as
    // paintEvent draws within contentsRect.
    return layOut(layout, *this, width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

bool Label::event(QEvent* event) {
    // The same Ink can stand for another colour after a change of theme, so it is looked up anew.
    if (event->type() == QEvent::PaletteChange)
        setInk(ink_);
    return QLabel::event(event);
}

void Label::paintEvent(QPaintEvent* event) {
    if (!drawsItself()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(color(ink_));
    const QRect bounds = contentsRect();
    // Wrapping takes precedence: a label that also has monospaced digits or an elide mode is drawn
    // here without them.
    if (wordWrap()) {
        QTextLayout layout;
        layOut(layout, *this, bounds.width());
        layout.draw(&painter, bounds.topLeft());
    } else if (monospacedDigits_) {
        drawMonospacedDigits(painter, bounds, alignment(), text());
    } else {
        // The hint is rounded, so a text can be a fraction wider than the room that it asked for.
        const QString line = fontMetrics().elidedText(text().replace('\n', ' '), elideMode_, bounds.width() + 1);
        // Without TextDontClip, the extra pixel granted to elidedText could be cut off.
        painter.drawText(bounds, static_cast<int>(alignment()) | Qt::TextSingleLine | Qt::TextDontClip, line);
    }
}

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, TextStyle style, Ink symbolInk, Ink textInk,
                         QWidget* parent)
    : QWidget(parent), label_(new Label(text, style, textInk)) {
    auto* icon = new IconView(symbol, label_->font().pixelSize() + 2, symbolInk);
    // The icon box is one text line high, so with top alignment it stays beside the first line
    // when the label has several.
    icon->setFixedSize(18, label_->fontMetrics().height());

    auto* row = horizontalStack(6, this);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label_, 1);
}

} // namespace wrenly
