#pragma once

#include <QAccessible>
#include <QObject>

#include <stdexcept>
#include <string>
#include <vector>

// The tree of objects that assistive tools walk, as Qt tells it to them.
namespace wrenly {

inline QAccessibleInterface& accessible(QObject& object) {
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&object);
    if (!described)
        throw std::runtime_error("Assistive tools are told nothing of this object.");
    return *described;
}

/// Everything below `root`, depth first, as a tool finds it that walks down from the top.
inline std::vector<QAccessibleInterface*> accessibleDescendants(QAccessibleInterface& root) {
    std::vector<QAccessibleInterface*> found;
    for (int index = 0; index < root.childCount(); ++index) {
        QAccessibleInterface* child = root.child(index);
        if (!child)
            continue;
        found.push_back(child);
        for (QAccessibleInterface* below : accessibleDescendants(*child))
            found.push_back(below);
    }
    return found;
}

/// The first object below `root` with this role and name.
inline QAccessibleInterface& findAccessible(QAccessibleInterface& root, QAccessible::Role role, const QString& name) {
    for (QAccessibleInterface* each : accessibleDescendants(root)) {
        if (each->role() == role && each->text(QAccessible::Name) == name)
            return *each;
    }
    throw std::runtime_error("Nothing below is a " + std::to_string(role) + " called " + name.toStdString());
}

} // namespace wrenly
