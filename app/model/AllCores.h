#pragma once

#include <QtConcurrentMap>

#include <functional>
#include <numeric>

namespace wrenly {

/// Runs the tasks on all cores and waits for them.
inline void onAllCores(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::vector<std::size_t> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    QtConcurrent::blockingMap(indices, [&task](std::size_t index) { task(index); });
}

} // namespace wrenly
