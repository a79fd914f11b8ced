/*
 * Writes parsed Markdown blocks into a QTextDocument as formatted text. append sends each block to
 * the write overload for its kind, which picks the formats, opens a row with beginRow and fills it
 * through writeInline or writeLines. All of them work through one cursor that stays at the end of
 * the text, and beginRow remembers the bottom padding of the row before, so blocks have to be
 * appended in the order of the note. A row may span several text blocks, one for each line or
 * piece of a long line.
 */
#include "app/notes/preview/BlockWriter.h"

#include "app/notes/preview/AttachmentView.h"
#include "app/notes/preview/InlineMarkdown.h"
#include "app/platform/Conversions.h"
#include "app/widgets/Theme.h"

#include <QFontMetricsF>

#include <algorithm>

namespace wrenly {
namespace {

constexpr int rowSpacing = 10;
constexpr int markerSpacing = 6;
constexpr int quoteIndent = 12;

/// Qt takes quadratic time to wrap a line, above all one without spaces. A longer one is cut into several text blocks.
constexpr int longestLine = 8'000;

/// After the last space within `limit` units, else after the last whole character.
qsizetype cutPoint(QStringView line, qsizetype limit) {
    // The limit must not exceed the line's length. The space stays with the first part: one at
    // index 7990 gives a cut at 7991.
    if (const qsizetype space = line.first(limit).lastIndexOf(' '); space >= 0)
        return space + 1;
    // A cut in front of a low surrogate would split a pair, so it moves back by one unit. The
    // result may be 0, which moves the whole rest to a new text block.
    return limit > 0 && line[limit].isLowSurrogate() ? limit - 1 : limit;
}

QTextCharFormat textStyle(const QFont& font, Ink ink) {
    QTextCharFormat style;
    style.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    style.setForeground(color(ink));
    return style;
}

QFont headingFont(int level) {
    switch (level) {
    case 1:
        return textFont(TextStyle::largeTitle, QFont::Bold);
    case 2:
        return textFont(TextStyle::title, QFont::Bold);
    case 3:
        return textFont(TextStyle::title2, QFont::DemiBold);
    case 4:
        return textFont(TextStyle::title3, QFont::DemiBold);
    default:
        return textFont(TextStyle::headline);
    }
}

QTextBlockFormat lineFormat(double leftMargin = 0) {
    QTextBlockFormat format;
    format.setLineHeight(BlockMetrics::lineSpacing, QTextBlockFormat::LineDistanceHeight);
    format.setLeftMargin(leftMargin);
    return format;
}

QTextCharFormat styled(QTextCharFormat format, const InlineStyle& style) {
    if (style.emphasis)
        format.setFontItalic(true);
    // Only properties that the style asks for are set, so a heading's own weight survives a run
    // without strong.
    if (style.strong)
        format.setFontWeight(QFont::Bold);
    if (style.strikethrough)
        format.setFontStrikeOut(true);
    if (style.code) {
        // A little smaller, or its taller letters would push the line apart.
        const QFont font = monospacedFont(format.font().pixelSize() * 12 / 13);
        format.setFontFamilies(font.families());
        // Just the family and the size are taken over, which keeps the slant and weight set above.
        format.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
        format.setBackground(color(Ink::well));
    }
    if (style.link)
        format.setForeground(color(Ink::accent));
    // Any other link keeps the accent colour but gets no anchor, so a click on it does nothing.
    if (style.link && isOpenableLink(QUrl(*style.link))) {
        format.setAnchor(true);
        format.setAnchorHref(*style.link);
    }
    return format;
}

/// Makes every kind of line end a line feed. Lines of a CR LF text reach the preview with their CR.
QString plainLines(std::string_view utf8) {
    QString text = toQString(utf8);
    // A CR at the very end belongs to a line end that was already split off. Turned into a line
    // feed, it would add an empty line: "a\r\nb\r" has to become "a\nb".
    if (text.endsWith('\r'))
        text.chop(1);
    // The pair goes first, or each CR LF would become two line feeds. A paragraph separator would
    // make insertText start a text block behind the back of writeLines.
    return text.replace("\r\n", "\n").replace('\r', '\n').replace(QChar::ParagraphSeparator, QChar::LineFeed);
}

} // namespace

int BlockMetrics::indentation(int level) {
    // Level 3 gives 54, and level 20 or deeper gives 360.
    return 18 * std::min(level, 20);
}

bool isOpenableLink(const QUrl& url) {
    // QUrl keeps the scheme in lower case, so "HTTPS:" matches too. A relative link has no scheme
    // and is refused.
    return url.isValid() && QStringList{"http", "https", "mailto"}.contains(url.scheme());
}

BlockWriter::BlockWriter(QTextDocument& document)
    : cursor_(&document), primary_(textStyle(textFont(TextStyle::body), Ink::primary)),
      secondary_(textStyle(textFont(TextStyle::body), Ink::secondary)),
      code_(textStyle(monospacedFont(13), Ink::primary)), empty_(textStyle(monospacedFont(1), Ink::primary)) {}

std::pair<int, int> BlockWriter::append(const MarkdownBlock& block) {
    std::visit([this](const auto& content) { write(content); }, block.content);
    // Each write sets rowStart_ through beginRow. A row without text, such as a rule, returns the
    // same position twice.
    return {rowStart_, cursor_.position()};
}

void BlockWriter::write(const MarkdownBlock::Heading& heading) {
    const QTextCharFormat style = textStyle(headingFont(heading.level), Ink::primary);
    QTextBlockFormat format = lineFormat();
    format.setHeadingLevel(heading.level);
    beginRow(format, style, heading.level < 3 ? 6 : 2);
    writeInline(heading.text, style);
}

void BlockWriter::write(const MarkdownBlock::Paragraph& paragraph) {
    beginRow(lineFormat(), primary_);
    writeInline(paragraph.text, primary_);
}

void BlockWriter::write(const MarkdownBlock::Bullet& bullet) {
    markerRow("•", bullet.indent, bullet.text);
}

void BlockWriter::write(const MarkdownBlock::Numbered& numbered) {
    markerRow(QString::number(numbered.number) + '.', numbered.indent, numbered.text);
}

void BlockWriter::write(const MarkdownBlock::Task& task) {
    QTextCharFormat style = task.done ? secondary_ : primary_;
    style.setFontStrikeOut(task.done);
    // The checkbox is not part of the text, so the margin keeps its place free: at indent 1 the
    // text starts at 18 + 14 + 6 = 38.
    QTextBlockFormat format =
        lineFormat(BlockMetrics::indentation(task.indent) + BlockMetrics::checkboxSize + markerSpacing);
    // Fixed, so that right-to-left text does not move the margin to the other side.
    format.setLayoutDirection(Qt::LeftToRight);
    beginRow(format, style);
    writeInline(task.text, style);
}

void BlockWriter::write(const MarkdownBlock::Quote& quote) {
    beginRow(lineFormat(quoteIndent), secondary_);
    writeInline(quote.text, secondary_);
}

void BlockWriter::write(const MarkdownBlock::Code& code) {
    QTextBlockFormat format = lineFormat(BlockMetrics::codePadding);
    format.setRightMargin(BlockMetrics::codePadding);
    beginRow(format, code_, BlockMetrics::codePadding, BlockMetrics::codePadding);
    // Goes past writeInline, so that Markdown marks within code stay as typed.
    writeLines(plainLines(code.text), code_);
}

/// An empty line, whose distance to the next is the room for the view.
void BlockWriter::write(const MarkdownBlock::Attachment&) {
    QTextBlockFormat format;
    format.setLineHeight(AttachmentView::initialHeight, QTextBlockFormat::LineDistanceHeight);
    beginRow(format, empty_, 0, 2);
}

void BlockWriter::write(const MarkdownBlock::Rule&) {
    beginRow(lineFormat(), empty_);
}

/// The marker is text, so that it is copied with the item. The item's further lines hang beside it.
void BlockWriter::markerRow(const QString& marker, int indent, std::string_view text) {
    const QFontMetricsF metrics(secondary_.font());
    // The margin grows by the hang and the first line is drawn back by it. With a marker 8 wide at
    // indent 1, the margin is 18 + 14 = 32, the marker starts at 18 and the text at 32.
    const double hang = metrics.horizontalAdvance(marker) + markerSpacing;
    QTextBlockFormat format = lineFormat(BlockMetrics::indentation(indent) + hang);
    format.setTextIndent(-hang);
    format.setLayoutDirection(Qt::LeftToRight);
    beginRow(format, primary_);

    QTextCharFormat gap = secondary_;
    // Word spacing is added to the width of a space, so this makes the gap exactly markerSpacing
    // wide: a space 4 wide gets 2 more.
    gap.setFontWordSpacing(markerSpacing - metrics.horizontalAdvance(' '));
    cursor_.insertText(marker, secondary_);
    cursor_.insertText(" ", gap);
    writeInline(text, primary_);
}

void BlockWriter::beginRow(QTextBlockFormat format, const QTextCharFormat& style, int topPadding, int bottomPadding) {
    // Empty until the first row, which takes over the one text block that an empty document
    // already has. Inserting another would leave a blank line on top.
    if (leadingPadding_) {
        // The line format already puts lineSpacing below each line, so it is taken off: 10 - 3 = 7
        // between two paragraphs, and 17 after code with its bottom padding of 10. This has to be
        // read before trailingPadding_ is overwritten below.
        format.setTopMargin(trailingPadding_ + rowSpacing - BlockMetrics::lineSpacing + topPadding);
        cursor_.insertBlock(format, style);
    } else {
        leadingPadding_ = topPadding;
        cursor_.setBlockFormat(format);
        cursor_.setBlockCharFormat(style);
    }
    trailingPadding_ = bottomPadding;
    rowStart_ = cursor_.position();
}

void BlockWriter::writeInline(std::string_view markdown, const QTextCharFormat& style) {
    // Runs follow one another in the same text block; only a line feed inside a run starts a new
    // one.
    for (const InlineRun& run : inlineText(plainLines(markdown)))
        writeLines(run.text, styled(style, run.style));
}

/// Each line is a text block of its own, since Qt lays out and paints a block only as a whole.
void BlockWriter::writeLines(const QString& text, const QTextCharFormat& style) {
    bool isFirst = true;
    for (QStringView line : QStringView(text).split('\n')) {
        if (!std::exchange(isFirst, false))
            beginLine(style, false);
        // The position counts the marker and earlier runs of the same line. In an empty text
        // block, 20,000 units without a space become 8,000, 8,000 and 4,000.
        while (cursor_.positionInBlock() + line.size() > longestLine) {
            const qsizetype cut = cutPoint(line, std::max(longestLine - cursor_.positionInBlock(), 0));
            cursor_.insertText(line.first(cut).toString(), style);
            beginLine(style, true);
            line = line.sliced(cut);
        }
        cursor_.insertText(line.toString(), style);
    }
}

void BlockWriter::beginLine(const QTextCharFormat& style, bool continues) {
    // Starts from the current format, so that margins, line height and direction carry on. The top
    // margin and the hanging indent belong to the row's first line alone.
    QTextBlockFormat format = cursor_.blockFormat();
    format.setTopMargin(0);
    format.setTextIndent(0);
    // Set even when false, since the copied format may still say true from a line that was cut.
    format.setProperty(continuesLine, continues);
    cursor_.insertBlock(format, style);
}

} // namespace wrenly
