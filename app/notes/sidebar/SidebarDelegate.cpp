/*
 * Measures and paints the three kinds of rows: notes, folders and section headers. The places of a
 * row's parts are worked out from its bounds and depth by a few shared functions, so the areas
 * that the list uses for clicks and for its trash button agree with what is drawn. `paint` and
 * `dragPicture` each lay their own background and then hand over to `drawContent`, which chooses
 * by the row's kind. The rows are held by reference and must outlive the delegate.
 */
#include "app/notes/sidebar/SidebarDelegate.h"

#include "app/widgets/Label.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QPainter>

namespace wrenly {

namespace {

constexpr int sideMargin = 10;
constexpr int sidePadding = 8;
constexpr int disclosureWidth = 14;
constexpr int indentation = 14;
constexpr int narrowestContent = 130;
constexpr int trashSize = 24;
constexpr int lineSpacing = 2;
constexpr int notePadding = 6;
constexpr int folderHeight = 28;
constexpr int headerHeight = 28;
constexpr double cornerRadius = 6;

QRect highlightRect(const QRect& bounds) {
    return bounds.adjusted(sideMargin, 0, -sideMargin, 0);
}

/// What lies to the right of the disclosure arrow. Very deep rows stop moving right, so that they stay readable.
QRect contentRect(const QRect& bounds, int depth) {
    const QRect content = highlightRect(bounds).adjusted(4 + disclosureWidth, 0, -sidePadding, 0);
    // In a row 250 wide the content is 204 wide at depth 0, which leaves 204 - 130 = 74 for
    // indenting: depth 5 moves by 70, and depth 6 by 74 instead of 84. In a list too narrow for
    // that the limit is 0, so that content never moves left.
    return content.adjusted(std::min(depth * indentation, std::max(0, content.width() - narrowestContent)), 0, 0, 0);
}

/// Draws one line, shortened to fit, and returns its width.
int drawLine(QPainter& painter, const QRect& line, const QString& text, const QFont& font, Ink ink,
             Qt::TextElideMode elide = Qt::ElideRight) {
    painter.setFont(font);
    painter.setPen(color(ink));
    // Line breaks and runs of spaces become single spaces, so that text of several lines still
    // fits on one.
    const QString shown = painter.fontMetrics().elidedText(text.simplified(), elide, line.width());
    QRect used;
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown, &used);
    return used.width();
}

/// Draws a symbol at the start of `line`, and takes its room off.
void drawLeadingSymbol(QPainter& painter, QRect& line, const QString& symbol, int size, int spacing) {
    drawSymbol(painter, QRect(line.left(), line.top() + (line.height() - size) / 2, size, size), symbol,
               color(Ink::accent));
    line.setLeft(line.left() + size + spacing);
}

} // namespace

// The heights are measured from the fonts, so the fonts must stay declared before them in the
// class.
SidebarDelegate::SidebarDelegate(const SidebarRows& rows, QObject* parent)
    : QAbstractItemDelegate(parent), rows_(rows), titleFont_(textFont(TextStyle::body, QFont::Medium)),
      captionFont_(textFont(TextStyle::caption)), titleHeight_(QFontMetrics(titleFont_).height()),
      captionHeight_(QFontMetrics(captionFont_).height()) {}

// Spans the 14 + 4 pixels just before the content, so it moves with the indentation, and takes the
// row's full height.
QRect SidebarDelegate::disclosureRect(const QRect& bounds, const FolderNode& node) {
    return {contentRect(bounds, node.depth).left() - disclosureWidth - 4, bounds.top(), disclosureWidth + 4,
            bounds.height()};
}

QRect SidebarDelegate::trashRect(const QRect& bounds) {
    return {highlightRect(bounds).right() - trashSize - 2, bounds.top() + (bounds.height() - trashSize) / 2, trashSize,
            trashSize};
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The same sum as in `drawNote`: padding, title, gap, caption, padding. Change both together.
    if (rows_.get<NoteRow>(index))
        return {0, titleHeight_ + lineSpacing + captionHeight_ + 2 * notePadding};
    return {0, rows_.get<FolderNode>(index) ? folderHeight : headerHeight};
}

void SidebarDelegate::drawTargetMark(QPainter& painter, const QRect& bounds) {
    drawRoundedBox(painter, highlightRect(bounds), cornerRadius, withOpacity(color(Ink::accent), 0.12),
                   color(Ink::accent));
}

QPixmap SidebarDelegate::dragPicture(const QModelIndex& index, const QSize& size, qreal pixelRatio) const {
    // Starts left of zero by the margin, so that the highlighted part begins at the picture's
    // edge: a row 250 wide gives a picture 230 wide.
    const QRect bounds(QPoint(-sideMargin, 0), size);
    QPixmap picture(highlightRect(bounds).size() * pixelRatio);
    // From here on the painter counts in logical pixels: at a ratio of 2 the picture has 460
    // pixels for a width of 230.
    picture.setDevicePixelRatio(pixelRatio);
    // A new pixmap holds undefined pixels, and those outside the card's round corners are never
    // painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawRoundedBox(painter, highlightRect(bounds), cornerRadius, color(Ink::raised), color(Ink::outline));
    drawContent(painter, bounds, index, false);
    return picture;
}

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view uses one painter for many rows, so the font and pen set here must not leak into the
    // next.
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        const QColor fill = option.widget && option.widget->hasFocus() ? color(Ink::selection)
                                                                       : withOpacity(color(Ink::quaternary), 0.75);
        drawRoundedBox(*painter, highlightRect(option.rect), cornerRadius, fill);
    }
    drawContent(*painter, option.rect, index, selected);
    painter->restore();
}

void SidebarDelegate::drawContent(QPainter& painter, const QRect& bounds, const QModelIndex& index,
                                  bool selected) const {
    const auto content = [&](int depth) {
        // Text in a selected row ends 24 pixels earlier, which keeps it 5 pixels clear of the
        // trash button.
        return contentRect(bounds, depth).adjusted(0, 0, selected ? -trashSize : 0, 0);
    };
    if (const auto* row = rows_.get<NoteRow>(index)) {
        drawNote(painter, content(row->depth), *row, index);
    } else if (const auto* node = rows_.get<FolderNode>(index)) {
        constexpr int size = 10;
        const QRect area = disclosureRect(bounds, *node);
        drawSymbol(painter, QRect(area.left() + 4, area.center().y() - size / 2, size, size),
                   node->expanded ? "chevron.down" : "chevron.right", color(Ink::primary));
        drawFolder(painter, content(node->depth), *node, index);
    } else {
        drawLine(painter, highlightRect(bounds).adjusted(6, 4, 0, 0), index.data().toString(),
                 textFont(TextStyle::subheadline, QFont::DemiBold), Ink::secondary);
    }
}

// `line` is a copy that shrinks as parts are drawn: the count takes its room from the right, the
// symbol from the left, and the name gets what remains. The count must therefore come before the
// name, or a long name would run under it.
void SidebarDelegate::drawFolder(QPainter& painter, QRect line, const FolderNode& node,
                                 const QModelIndex& index) const {
    if (node.noteCount > 0) {
        const QString count = QString::number(node.noteCount);
        const int width = monospacedDigitsWidth(QFontMetrics(captionFont_), count) + 1;
        painter.setFont(captionFont_);
        painter.setPen(color(Ink::secondary));
        drawMonospacedDigits(painter, line.adjusted(line.width() - width, 0, 0, 0), Qt::AlignLeft, count);
        line.setRight(line.right() - width - 8);
    }
    drawLeadingSymbol(painter, line, "folder", 15, 7);
    drawLine(painter, line, index.data().toString(), textFont(TextStyle::body), Ink::primary);
}

void SidebarDelegate::drawNote(QPainter& painter, const QRect& area, const NoteRow& row,
                               const QModelIndex& index) const {
    QRect title(area.left(), area.top() + notePadding, area.width(), titleHeight_);
    QRect caption(area.left(), title.top() + titleHeight_ + lineSpacing, area.width(), captionHeight_);
    // The pin takes room from the title only, so the caption below still starts at the left edge.
    if (row.showPin())
        drawLeadingSymbol(painter, title, "pin.fill", 10, 4);
    drawLine(painter, title, index.data().toString(), titleFont_, Ink::primary);

    const QString date = index.data(SidebarRows::dateRole).toString();
    // The caption now starts 4 pixels after the date as drawn, so the path gets whatever width the
    // date leaves.
    caption.setLeft(caption.left() + drawLine(painter, caption, date, captionFont_, Ink::secondary) + 4);
    // Shortened from the left, a long path keeps its end.
    if (const QString path = index.data(SidebarRows::folderPathRole).toString(); !path.isEmpty())
        drawLine(painter, caption, "· " + path, captionFont_, Ink::secondary, Qt::ElideLeft);
}

} // namespace wrenly
