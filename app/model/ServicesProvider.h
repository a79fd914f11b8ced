#pragma once

#include "app/platform/Outcome.h"

class QMimeData;

namespace wrenly {

class AppModel;

/// Receives what other programs hand to this one for saving.
class ServicesProvider {
public:
    explicit ServicesProvider(AppModel& model) : model_(model) {}

    /// Saves the files, text, address or image on `pasteboard` into the chosen vault, locked or not. `done` is called
    /// once, possibly before this returns: with success when all is durably on disk, else with the message for the
    /// sender. The pasteboard is not needed after this returns.
    void saveToWrenlyNotes(const QMimeData& pasteboard, Completion<> done);

private:
    AppModel& model_;
};

} // namespace wrenly
