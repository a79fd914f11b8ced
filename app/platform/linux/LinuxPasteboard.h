#pragma once

#include "app/platform/Pasteboard.h"

namespace wrenly {

/// The clipboard proper; never the primary selection.
class LinuxPasteboard : public Pasteboard {
public:
    const QMimeData& contents() const override;
    void setContents(std::unique_ptr<QMimeData> contents) override;

private:
    QMimeData nothing_;
};

} // namespace wrenly
