#include "app/platform/MimeTypes.h"

#include <QMimeDatabase>

namespace wrenly::MimeTypes {

QString pathExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf('.');
    return dot > 0 ? fileName.mid(dot + 1) : QString();
}

std::optional<QString> forExtension(const QString& extension) {
    // The database also knows whole names, such as "core" and "README", which must not count.
    const QMimeType type = QMimeDatabase().mimeTypeForFile("file." + extension, QMimeDatabase::MatchExtension);
    return type.isDefault() ? std::nullopt : std::optional(type.name());
}

QString forFileName(const QString& fileName) {
    return forExtension(pathExtension(fileName)).value_or(unknown);
}

std::optional<QString> preferredExtension(const QString& mimeType) {
    const QString extension = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
    return extension.isEmpty() ? std::nullopt : std::optional(extension);
}

bool conformsTo(const QString& mimeType, Kind kind) {
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (!type.isValid())
        return false;
    // The database has no parent type for the other three, but it gives each of them one generic icon.
    switch (kind) {
    case Kind::text:
        return type.inherits("text/plain");
    case Kind::archive:
        return type.genericIconName() == "package-x-generic";
    case Kind::spreadsheet:
        return type.genericIconName() == "x-office-spreadsheet";
    case Kind::presentation:
        return type.genericIconName() == "x-office-presentation";
    }
    return false;
}

} // namespace wrenly::MimeTypes
