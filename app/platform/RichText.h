#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

class QMimeData;

namespace wrenly {

/// Something embedded in rich text.
struct TextAttachment {
    QByteArray contents;

    /// Set for a file, as opposed to a bare picture. Empty if the file has no name.
    std::optional<QString> fileName;
};

/// Runs of plain text and attachments, in the order of the document.
using RichText = std::vector<std::variant<QString, TextAttachment>>;

/// Reads the pasteboard's HTML if anything is embedded in it, as a `data:` image. Nothing that the HTML merely points
/// at is fetched or read. None also for HTML that is nested so deeply that reading it would stall the program.
std::optional<RichText> readRichText(const QMimeData& pasteboard);

} // namespace wrenly
