#include "app/model/ServicesProvider.h"

#include "app/model/AppModel.h"
#include "core/support/ShownError.h"

namespace wrenly {

void ServicesProvider::saveToWrenlyNotes(const QMimeData& pasteboard, Completion<> done) {
    auto thing = AppModel::sharedThing(pasteboard);
    const auto* files = thing ? std::get_if<std::vector<Path>>(&*thing) : nullptr;
    const bool onlyFolders = files != nullptr && files->empty();
    if (thing && !onlyFolders)
        model_.saveShared(std::move(*thing), std::move(done));
    else if (done)
        done(std::make_exception_ptr(ShownError("Nothing WrenlyNotes can save was shared.")));
}

} // namespace wrenly
