#include "app/model/SidebarItem.h"

#include "app/platform/Conversions.h"

namespace wrenly {
namespace {

constexpr QLatin1String notePrefix("wrenlynotes-note:");
constexpr QLatin1String folderPrefix("wrenlynotes-folder:");

} // namespace

QString SidebarItem::dragPayload() const {
    return (isFolder() ? folderPrefix : notePrefix) + toQString(id);
}

std::optional<SidebarItem> SidebarItem::fromDragPayload(const QString& payload) {
    QStringView rest = payload;
    while (rest.startsWith(u':'))
        rest = rest.sliced(1);
    for (const auto& [kind, prefix] : {std::pair(Kind::note, notePrefix), std::pair(Kind::folder, folderPrefix)}) {
        if (!rest.startsWith(prefix))
            continue;
        if (const auto id = Uuid::parse(rest.sliced(prefix.size()).toUtf8().toStdString()))
            return SidebarItem{kind, *id};
    }
    return std::nullopt;
}

} // namespace wrenly
