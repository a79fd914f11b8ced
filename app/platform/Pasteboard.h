#pragma once

#include <QMimeData>

#include <memory>

namespace wrenly {

/// The clipboard.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    /// What another program put there, so anything at all. Valid until control returns to the event loop.
    virtual const QMimeData& contents() const = 0;

    /// Null clears it.
    virtual void setContents(std::unique_ptr<QMimeData> contents) = 0;
};

} // namespace wrenly
