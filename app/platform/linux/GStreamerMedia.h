#pragma once

#include "app/platform/Media.h"

#include <QFuture>

namespace wrenly {

/// Playback through GStreamer, which is started in the background when the first thing is opened.
class GStreamerMedia : public Media {
public:
    ~GStreamerMedia() override;

    std::unique_ptr<Playback> open(const QString& url, std::shared_ptr<ResourceLoader> loader) override;

private:
    std::optional<QFuture<void>> started_;
};

} // namespace wrenly
