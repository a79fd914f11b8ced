#include "app/model/PasteContent.h"

#include "app/model/Text.h"
#include "app/platform/Conversions.h"
#include "app/platform/Images.h"
#include "app/platform/MimeTypes.h"
#include "app/platform/WebArchive.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace wrenly::PasteContent {
namespace {

QString pastedImageName(qsizetype number, const QString& extension) {
    return "Pasted image " + QString::number(number) + '.' + extension;
}

void appendText(Pieces& pieces, const QString& text) {
    if (!pieces.empty() && !isFile(pieces.back()))
        std::get<QString>(pieces.back()) += text;
    else if (!text.isEmpty())
        pieces.emplace_back(text);
}

/// The address that `source` stands for on a page at `base`.
QString absoluteAddress(const QString& source, const QUrl& base) {
    const QUrl url(source);
    if (!url.isValid())
        return source;
    return (base.isValid() ? base.resolved(url) : url).toString(QUrl::FullyEncoded);
}

File fileForImage(const WebArchive::Resource& image, const QString& address, qsizetype number) {
    const QString extension = MimeTypes::preferredExtension(image.mimeType).value_or("png");
    QString name = QUrl(address).fileName();
    if (name.isEmpty())
        name = pastedImageName(number, extension);
    else if (MimeTypes::pathExtension(name).isEmpty())
        name += '.' + extension;
    return {image.data, name, image.mimeType};
}

} // namespace

bool isFile(const Piece& piece) {
    return std::holds_alternative<File>(piece);
}

std::vector<Path> filePaths(const QMimeData& pasteboard) {
    std::vector<Path> paths;
    for (const QUrl& url : pasteboard.urls()) {
        if (url.isLocalFile())
            paths.push_back(toPath(url.toLocalFile()));
    }
    return paths;
}

std::optional<QString> plainText(const QMimeData& pasteboard) {
    return pasteboard.hasFormat("text/plain") ? std::optional(pasteboard.text()) : std::nullopt;
}

std::optional<Pieces> readPasteboard(const QMimeData& pasteboard) {
    if (const auto runs = readRichText(pasteboard)) {
        if (Pieces pieces = piecesFromAttributedString(*runs); std::ranges::any_of(pieces, isFile))
            return pieces;
    }
    for (const char* type : {"com.apple.webarchive", "Apple Web Archive pasteboard type"}) {
        if (!pasteboard.hasFormat(type))
            continue;
        if (auto pieces = piecesFromWebArchive(pasteboard.data(type), plainText(pasteboard).value_or(QString())))
            return pieces;
    }
    return std::nullopt;
}

Pieces piecesFromAttributedString(const RichText& runs) {
    Pieces pieces;
    int count = 0;
    for (const auto& run : runs) {
        if (const auto* text = std::get_if<QString>(&run)) {
            appendText(pieces, QString(*text).remove(QChar::ObjectReplacementCharacter));
        } else if (auto file = filePieceForAttachment(std::get<TextAttachment>(run), count + 1)) {
            ++count;
            pieces.emplace_back(std::move(*file));
        }
    }
    return pieces;
}

std::optional<File> filePieceForAttachment(const TextAttachment& attachment, int number) {
    if (attachment.contents.isEmpty())
        return std::nullopt;

    std::optional<File> file;
    if (const auto& name = attachment.fileName) {
        file = {attachment.contents, name->isEmpty() ? "Pasted file " + QString::number(number) : *name,
                MimeTypes::forFileName(*name)};
        if (file->type != MimeTypes::unknown)
            return file;
    }
    if (const auto png = pngData(decodeImage(attachment.contents)))
        return File{*png, pastedImageName(number, "png"), "image/png"};
    return file;
}

QStringList imageSourcesInHTML(const QString& html) {
    static const QRegularExpression pattern(R"re(<img\b[^>]*?\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re",
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList sources;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(html))
        sources.append(match.captured(match.lastCapturedIndex()).replace("&amp;", "&"));
    return sources;
}

std::optional<Pieces> piecesFromWebArchive(const QByteArray& data, const QString& text) {
    const auto archive = WebArchive::read(data);
    if (!archive)
        return std::nullopt;
    QHash<QString, const WebArchive::Resource*> images;
    for (const WebArchive::Resource& resource : archive->subresources) {
        if (resource.mimeType.startsWith("image/") && !resource.data.isEmpty())
            images.insert(resource.url, &resource);
    }

    Pieces pieces;
    if (!isBlank(text))
        pieces.emplace_back(text);
    const QUrl base(archive->url);
    QSet<QString> used;
    for (const QString& source : imageSourcesInHTML(QString::fromUtf8(archive->html))) {
        const QString address = absoluteAddress(source, base);
        const WebArchive::Resource* image = images.value(address, images.value(source));
        if (image == nullptr || used.contains(address))
            continue;
        used.insert(address);
        pieces.emplace_back(fileForImage(*image, address, used.size()));
    }
    return used.isEmpty() ? std::nullopt : std::optional(std::move(pieces));
}

QString joinPastedText(const std::vector<PastedText>& texts) {
    QString result;
    for (const auto& [isLink, text] : texts) {
        const bool lineEnded = result.endsWith('\n');
        if (isLink)
            result += (result.isEmpty() || lineEnded ? "" : "\n") + text + '\n';
        else
            result += text.mid(lineEnded && text.startsWith('\n') ? 1 : 0);
    }
    return result;
}

} // namespace wrenly::PasteContent
