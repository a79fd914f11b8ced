#include "app/platform/RichText.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace wrenly {
namespace {

constexpr QLatin1String dataScheme("data:");

/// An ordinary document loads the style sheets and backgrounds that its HTML names.
class IsolatedDocument final : public QTextDocument {
    QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

/// Reads "data:type;parameter;…,payload". Any other address gives an attachment without contents.
TextAttachment attachmentAt(const QString& address) {
    const qsizetype comma = address.indexOf(',');
    if (!address.startsWith(dataScheme, Qt::CaseInsensitive) || comma < 0)
        return {};
    const QStringList header = address.first(comma).mid(dataScheme.size()).split(';');

    TextAttachment attachment{QByteArray::fromPercentEncoding(QStringView(address).mid(comma + 1).toUtf8())};
    if (header.contains("base64", Qt::CaseInsensitive))
        attachment.contents = QByteArray::fromBase64(attachment.contents);
    if (!header.first().startsWith("image/", Qt::CaseInsensitive))
        attachment.fileName.emplace();
    for (const QString& parameter : header) {
        if (parameter.startsWith("name=") || parameter.startsWith("filename="))
            attachment.fileName = QUrl::fromPercentEncoding(parameter.section('=', 1).toUtf8());
    }
    return attachment;
}

void append(RichText& runs, const QTextFragment& fragment) {
    if (const QTextImageFormat image = fragment.charFormat().toImageFormat(); image.isValid()) {
        // Equal pictures in a row make one fragment.
        runs.insert(runs.end(), static_cast<std::size_t>(fragment.length()), attachmentAt(image.name().trimmed()));
    } else {
        runs.emplace_back(fragment.text().replace(QChar::LineSeparator, '\n'));
    }
}

} // namespace

std::optional<RichText> readRichText(const QMimeData& pasteboard) {
    const QString html = pasteboard.html();
    if (!html.contains(dataScheme, Qt::CaseInsensitive))
        return std::nullopt;

    IsolatedDocument document;
    document.setHtml(html);
    RichText runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            runs.emplace_back(QString("\n"));
        for (auto position = block.begin(); !position.atEnd(); ++position)
            append(runs, position.fragment());
    }
    return runs;
}

} // namespace wrenly
