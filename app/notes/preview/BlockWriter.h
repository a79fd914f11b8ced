#pragma once

#include "core/text/MarkdownBlock.h"

#include <QTextCursor>
#include <QUrl>

namespace wrenly {

/// The measures that the text shares with what is painted behind it.
namespace BlockMetrics {

inline constexpr int lineSpacing = 3;
inline constexpr int codePadding = 10;
inline constexpr int checkboxSize = 14;

/// Stops growing at a depth that still leaves room for the text.
int indentation(int level);

} // namespace BlockMetrics

/// Whether a click on a link may hand it to another program. A note can hold text from anyone.
bool isOpenableLink(const QUrl& url);

/// Appends blocks to an empty document, each in its font, colour and spacing.
class BlockWriter {
public:
    /// A property that is true of a text block which goes on with the line of the one before.
    static constexpr int continuesLine = QTextFormat::UserProperty;

    explicit BlockWriter(QTextDocument& document);

    /// Returns the first and the last position of the block's text.
    std::pair<int, int> append(const MarkdownBlock& block);

    /// Qt ignores the margins of a document's first and last line, so the caller has to add these.
    int leadingPadding() const { return leadingPadding_.value_or(0); }
    int trailingPadding() const { return trailingPadding_; }

private:
    void write(const MarkdownBlock::Heading& heading);
    void write(const MarkdownBlock::Paragraph& paragraph);
    void write(const MarkdownBlock::Bullet& bullet);
    void write(const MarkdownBlock::Numbered& numbered);
    void write(const MarkdownBlock::Task& task);
    void write(const MarkdownBlock::Quote& quote);
    void write(const MarkdownBlock::Code& code);
    void write(const MarkdownBlock::Attachment& attachment);
    void write(const MarkdownBlock::Rule& rule);
    void markerRow(const QString& marker, int indent, std::string_view text);

    void beginRow(QTextBlockFormat format, const QTextCharFormat& style, int topPadding = 0, int bottomPadding = 0);
    void beginLine(const QTextCharFormat& style, bool continues);
    void writeInline(std::string_view markdown, const QTextCharFormat& style);
    void writeLines(const QString& text, const QTextCharFormat& style);

    QTextCursor cursor_;
    int rowStart_ = 0;
    std::optional<int> leadingPadding_;
    int trailingPadding_ = 0;

    const QTextCharFormat primary_;
    const QTextCharFormat secondary_;
    const QTextCharFormat code_;
    const QTextCharFormat empty_;
};

} // namespace wrenly
