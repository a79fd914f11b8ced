#pragma once

#include "app/platform/RichText.h"
#include "core/support/Files.h"

#include <QStringList>

/// Turns what is on a pasteboard into texts and files. Touches neither a vault nor the model.
namespace wrenly::PasteContent {

struct File {
    QByteArray data;
    QString name;
    QString type; ///< A MIME type.

    bool operator==(const File&) const = default;
};

/// A text to insert as it is, or a file to attach.
using Piece = std::variant<QString, File>;
using Pieces = std::vector<Piece>;

bool isFile(const Piece& piece);

/// The files and folders of this machine that the pasteboard names.
std::vector<Path> filePaths(const QMimeData& pasteboard);

/// Unlike `QMimeData::text()`, this does not make a text out of addresses.
std::optional<QString> plainText(const QMimeData& pasteboard);

/// None unless the pasteboard holds rich text or a web archive with at least one file in it.
std::optional<Pieces> readPasteboard(const QMimeData& pasteboard);

Pieces piecesFromAttributedString(const RichText& runs);

/// `number` goes into the name of an attachment that has none.
std::optional<File> filePieceForAttachment(const TextAttachment& attachment, int number);

QStringList imageSourcesInHTML(const QString& html);

/// `text`, then each image that the archive's page shows. None if it shows none.
std::optional<Pieces> piecesFromWebArchive(const QByteArray& data, const QString& text);

/// A piece as it goes into the note.
struct PastedText {
    bool isLink = false;
    QString text;
};

/// Gives every link a line of its own.
QString joinPastedText(const std::vector<PastedText>& texts);

} // namespace wrenly::PasteContent
