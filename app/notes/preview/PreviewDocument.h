#pragma once

#include "core/text/MarkdownBlock.h"

#include <QTextDocument>

class QPainter;

namespace wrenly {

/// A note's blocks as styled text in the colours of the current theme. It is one document, so that a selection can run
/// across blocks. What text cannot express is painted behind it, and attachments get empty room.
class PreviewDocument : public QTextDocument {
    Q_OBJECT

public:
    static constexpr int padding = 24;

    struct Row {
        MarkdownBlock block;
        int start = 0; ///< The first and the last position of its text.
        int end = 0;
    };

    PreviewDocument(std::vector<MarkdownBlock> blocks, QObject* parent);

    const std::vector<Row>& rows() const { return rows_; }

    /// The indices of the rows that reach into `area`, from the first to one past the last.
    std::pair<std::size_t, std::size_t> rowsIn(const QRectF& area) const;

    /// Across the whole column, without the row's padding. Lays the document out as far as that row.
    QRectF bounds(const Row& row) const;

    /// The text between two positions, with the line breaks that the note has.
    QString plainText(int start, int end) const;

    int attachmentHeight(const Row& row) const;
    void setAttachmentHeight(const Row& row, int height);

    /// For the rows that hold an attachment in both documents, at the same place. One whose link was rewritten keeps
    /// its room until its own view knows how tall it is, so that what is below it stays where it was.
    void adoptAttachmentHeights(const PreviewDocument& other);

    /// Paints code boxes, quote bars, checkboxes and rules.
    void drawDecorations(QPainter& painter, const QRectF& area) const;

private:
    std::size_t countRowsStartingAbove(double y) const;
    void drawDecoration(QPainter& painter, const Row& row) const;

    std::vector<Row> rows_;
};

} // namespace wrenly
