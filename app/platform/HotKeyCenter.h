#pragma once

#include <QKeyEvent>
#include <QObject>

#include <optional>

namespace wrenly {

/// Key combinations that reach the program whichever program has the keyboard. Key codes and modifier bits are the
/// ones kept in the settings, not the window system's.
class HotKeyCenter : public QObject {
    Q_OBJECT

public:
    enum Modifier : std::uint32_t { command = 0x100, shift = 0x200, option = 0x800, control = 0x1000 };

    /// False when the combination is taken, or the desktop has no system-wide keys.
    virtual bool grab(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) = 0;
    virtual void release(std::uint32_t id) = 0;

    /// None for a key that cannot be part of a combination.
    virtual std::optional<std::uint32_t> keyCode(const QKeyEvent& event) const = 0;

signals:
    void pressed(std::uint32_t id);
};

} // namespace wrenly
