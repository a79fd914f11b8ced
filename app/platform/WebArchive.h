#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace wrenly {

/// A page that a browser has packed up together with what the page loads.
struct WebArchive {
    struct Resource {
        QString url;
        QString mimeType;
        QByteArray data;
    };

    QByteArray html;
    QString url; ///< Empty if the archive does not say.

    /// In the archive's order, without those that lack a field.
    std::vector<Resource> subresources;

    /// Takes a property list in binary or XML form. None if it is not laid out as an archive with subresources.
    static std::optional<WebArchive> read(const QByteArray& bytes);
};

} // namespace wrenly
