#pragma once

#include <QLatin1String>
#include <QObject>

#include <functional>

// How a menu command reaches the view that carries it out, without either knowing the other.
namespace wrenly {

namespace Commands {
inline constexpr QLatin1String newFolder("wrenlynotes.newFolder");
inline constexpr QLatin1String renameFolder("wrenlynotes.renameFolder");
inline constexpr QLatin1String confirmDelete("wrenlynotes.confirmDelete");
inline constexpr QLatin1String showHelp("wrenlynotes.showHelp");
} // namespace Commands

/// A command that nobody observes has no effect.
void postCommand(QLatin1String name);

/// Runs `handler` for each such command while `observer` exists.
void observeCommand(QLatin1String name, QObject* observer, std::function<void()> handler);

} // namespace wrenly
