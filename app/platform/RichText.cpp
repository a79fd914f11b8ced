#include "app/platform/RichText.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace wrenly {
namespace {

constexpr QLatin1String dataScheme("data:");

/// The parser's time grows with the square of the nesting. Browsers stop nesting at about half of this.
constexpr int maxOpenElements = 1000;

/// Errs on the high side: an element counts as open until an end tag closes it or one around it.
bool nestsTooDeeply(const QString& html) {
    static const QRegularExpression markup(
        R"re(<!--.*?(?:-->|$)|<(/?)(?!(?:br|col|hr|img|input|link|meta|source|wbr)[\s/>])([^\s/<>]++))re"
        R"re((?:[^>"']++|"[^"]*+"|'[^']*+')*+)re",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList open;
    for (const QRegularExpressionMatch& tag : markup.globalMatch(html)) {
        const QString name = tag.captured(2).toLower();
        if (name.isEmpty())
            continue;
        if (tag.capturedLength(1) == 0)
            open.append(name);
        else if (const qsizetype start = open.lastIndexOf(name); start >= 0)
            open.resize(start);
        if (open.size() > maxOpenElements)
            return true;
    }
    return false;
}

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
    if (!html.contains(dataScheme, Qt::CaseInsensitive) || nestsTooDeeply(html))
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
