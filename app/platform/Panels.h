#pragma once

#include "core/support/Files.h"

#include <QString>

#include <functional>

namespace wrenly {

/// File choosers. Each call returns at once, so that no panel holds up a lock; `chosen` runs only if the user confirms.
class Panels {
public:
    struct Texts {
        QString prompt; ///< The title of the confirming button.
        QString message;
    };

    virtual ~Panels() = default;

    virtual void chooseFolder(const Texts& texts, bool canCreateFolders, std::function<void(Path)> chosen) = 0;
    virtual void chooseFiles(const Texts& texts, std::function<void(std::vector<Path>)> chosen) = 0;
    virtual void chooseDestination(const Texts& texts, const QString& fileName, std::function<void(Path)> chosen) = 0;

    /// Cancels every open panel.
    virtual void closeAll() = 0;
};

} // namespace wrenly
