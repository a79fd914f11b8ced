#pragma once

#include <QMimeData>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;

namespace wrenly {

/// What the program was started for.
struct CommandLine {
    enum class Request { open, save, help, version, invalid };

    Request request = Request::open;
    QStringList items; ///< What to save.
    QString complaint; ///< Why it is invalid.

    /// `arguments` come without the program's name.
    static CommandLine parse(const QStringList& arguments);

    static QString usage();

    /// The items as pasteboards. One holds one kind of thing, so all files share one and anything else has its own.
    std::vector<std::unique_ptr<QMimeData>> pasteboards(QIODevice& standardInput) const;
};

} // namespace wrenly
