#pragma once

#include "app/model/SidebarItem.h"

#include <QMenu>

namespace wrenly {

class AppModel;

/// The places that a note or a folder can go. It is disabled without an item, and while the vault has no folder.
/// The entries are made on `aboutToShow`, so that a closed menu costs a save nothing and outlives no folder name.
class MoveToMenu : public QMenu {
    Q_OBJECT

public:
    explicit MoveToMenu(AppModel& model, const std::optional<SidebarItem>& item = {}, QWidget* parent = nullptr);

    void setItem(const std::optional<SidebarItem>& item);

private:
    void refresh();
    void removeEntries();
    void makeEntries();
    void addEntry(const QString& title, const std::optional<Uuid>& target, bool enabled);
    std::optional<Uuid> currentPlace() const;

    AppModel& model_;
    std::optional<SidebarItem> item_;
};

} // namespace wrenly
