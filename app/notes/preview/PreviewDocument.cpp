/*
 * Turns blocks into one text document and keeps a row for each, whose start and end positions tie
 * the block to its text. Geometry is not stored: the layout is asked for it by these positions, so
 * it stays right when an attachment changes its height. Changing a height alters only a block's
 * format, but inserting or removing text after construction would leave the positions of later
 * rows wrong.
 */
#include "app/notes/preview/PreviewDocument.h"

#include "app/notes/preview/BlockWriter.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>
#include <cmath>
#include <span>

namespace wrenly {

PreviewDocument::PreviewDocument(std::vector<MarkdownBlock> blocks, QObject* parent) : QTextDocument(parent) {
    setUndoRedoEnabled(false);
    setDefaultFont(textFont(TextStyle::body));
    QTextOption options = defaultTextOption();
    options.setTabStopDistance(4 * QFontMetricsF(monospacedFont(13)).horizontalAdvance(' '));
    setDefaultTextOption(options);

    QTextCursor edit(this);
    edit.beginEditBlock();
    BlockWriter writer(*this);
    rows_.reserve(blocks.size());
    for (MarkdownBlock& block : blocks) {
        // The block is moved into its row only after the writer has read it.
        const auto [start, end] = writer.append(block);
        rows_.push_back({std::move(block), start, end});
    }

    QTextFrameFormat page;
    page.setMargin(padding);
    page.setTopMargin(padding + writer.leadingPadding());
    page.setBottomMargin(padding + writer.trailingPadding());
    rootFrame()->setFrameFormat(page);
    edit.endEditBlock();
}

// The last row that starts above the area may still reach into it, so it is included. With rows
// starting at 24, 60, 100 and 300, an area from 70 to 200 gives 1 and 3, that is, rows 1 and 2.
std::pair<std::size_t, std::size_t> PreviewDocument::rowsIn(const QRectF& area) const {
    const std::size_t above = countRowsStartingAbove(area.top());
    return {above > 0 ? above - 1 : 0, countRowsStartingAbove(area.bottom())};
}

/// Asking where a row is lays out all before it, so the search works its way down from the top. Qt's own hit test is
/// wrong while a layout is under way.
std::size_t PreviewDocument::countRowsStartingAbove(double y) const {
    const auto startsAbove = [&](const Row& row) {
        return documentLayout()->blockBoundingRect(findBlock(row.start)).top() < y;
    };
    // The limit doubles until the row at that index starts too low, then a binary search runs
    // below it. If six rows start above y, rows 1, 2 and 4 pass and row 8 stops the loop, so no
    // row after it is asked for. This needs rows in ascending order. Without rows the span is
    // empty and the count 0.
    std::size_t limit = 1;
    while (limit < rows_.size() && startsAbove(rows_[limit]))
        limit *= 2;
    const auto candidates = std::span(rows_).first(std::min(limit, rows_.size()));
    return static_cast<std::size_t>(std::ranges::partition_point(candidates, startsAbove) - candidates.begin());
}

// A row may span several text blocks, so its top comes from the first and its bottom from the
// last. Rounding keeps what is drawn at these edges from blurring between pixels.
QRectF PreviewDocument::bounds(const Row& row) const {
    const double top = documentLayout()->blockBoundingRect(findBlock(row.start)).top();
    const double bottom = documentLayout()->blockBoundingRect(findBlock(row.end)).bottom();
    return {QPointF(padding, std::round(top)), QPointF(textWidth() - padding, std::round(bottom))};
}

QString PreviewDocument::plainText(int start, int end) const {
    QString text;
    for (QTextBlock line = findBlock(start); line.isValid() && line.position() <= end; line = line.next()) {
        if (line.position() > start && !line.blockFormat().boolProperty(BlockWriter::continuesLine))
            text += '\n';
        // The end is cut first, while offsets still count from the start of the line. For "hello
        // world" at position 10, the range from 16 to 19 leaves "hello wor" and then "wor".
        text += line.text().left(end - line.position()).mid(std::max(start - line.position(), 0));
    }
    return text;
}

int PreviewDocument::attachmentHeight(const Row& row) const {
    // The line height of the text block is the only record of the room, so there is no second
    // value to keep in step.
    return static_cast<int>(findBlock(row.start).blockFormat().lineHeight());
}

void PreviewDocument::setAttachmentHeight(const Row& row, int height) {
    // Merging even an equal format would make the layout do its work again.
    if (height == attachmentHeight(row))
        return;
    QTextBlockFormat room;
    room.setLineHeight(height, QTextBlockFormat::LineDistanceHeight);
    QTextCursor(findBlock(row.start)).mergeBlockFormat(room);
}

void PreviewDocument::adoptAttachmentHeights(const PreviewDocument& other) {
    // Rows are paired by index alone, as far as the shorter document goes: 5 rows against 8
    // compares 0 to 4.
    for (std::size_t index = 0; index < std::min(rows_.size(), other.rows_.size()); ++index) {
        const auto isAttachment = [index](const PreviewDocument& document) {
            return std::holds_alternative<MarkdownBlock::Attachment>(document.rows_[index].block.content);
        };
        if (isAttachment(*this) && isAttachment(other))
            setAttachmentHeight(rows_[index], other.attachmentHeight(other.rows_[index]));
    }
}

void PreviewDocument::drawDecorations(QPainter& painter, const QRectF& area) const {
    // A code box begins codePadding above its text, so a row that starts just below the area can
    // still reach into it. The padding under a box needs no such margin, since rowsIn includes the
    // row before.
    const auto [first, last] = rowsIn(area.adjusted(0, 0, 0, BlockMetrics::codePadding));
    for (std::size_t index = first; index < last; ++index)
        drawDecoration(painter, rows_[index]);
}

void PreviewDocument::drawDecoration(QPainter& painter, const Row& row) const {
    using namespace BlockMetrics;
    const auto& content = row.block.content;

    if (std::holds_alternative<MarkdownBlock::Code>(content)) {
        drawRoundedBox(painter, bounds(row).adjusted(0, -codePadding, 0, codePadding), 6, color(Ink::well));
    } else if (std::holds_alternative<MarkdownBlock::Quote>(content)) {
        const QRectF text = bounds(row);
        painter.fillRect(QRectF(text.topLeft(), QSizeF(3, text.height())), color(Ink::tertiary));
    } else if (std::holds_alternative<MarkdownBlock::Rule>(content)) {
        const QRectF line = bounds(row);
        painter.fillRect(QRectF(line.topLeft(), QSizeF(line.width(), 1)), color(Ink::separator));
    } else if (const auto* task = std::get_if<MarkdownBlock::Task>(&content)) {
        // The box is centred on the height of one line, not of the row, so it stays beside the
        // first line of a task that wraps.
        const QPoint offset(indentation(task->indent), (QFontMetrics(defaultFont()).height() - checkboxSize) / 2);
        drawSymbol(painter, QRectF(bounds(row).topLeft() + offset, QSizeF(checkboxSize, checkboxSize)),
                   task->done ? "checkmark.square.fill" : "square", color(task->done ? Ink::accent : Ink::secondary));
    }
}

} // namespace wrenly
