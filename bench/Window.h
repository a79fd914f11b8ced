#pragma once

#include <QApplication>

#include <array>
#include <functional>

/// What the cases that measure the notes window share.
namespace wrenly::bench {

/// Windows without a display, whose round trips would add the same to both sides of a ratio and so flatter it.
struct OffscreenApplication {
    int count = 3;
    std::array<const char*, 4> arguments{"wrenly-bench", "-platform", "offscreen", nullptr};
    QApplication application{count, const_cast<char**>(arguments.data())};
};

/// Does `work`, and returns when `widget` has been painted and nothing is left to do.
void untilPainted(QWidget* widget, const std::function<void()>& work);

} // namespace wrenly::bench
