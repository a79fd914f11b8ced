#pragma once

#include "core/support/Bytes.h"

#include <QImage>
#include <QObject>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace wrenly {

/// The scheme of the addresses under which a player knows what a `ResourceLoader` serves.
inline constexpr const char* mediaScheme = "wrenlynotes-media";

/// What a player wants to know or to read of the thing it plays.
struct LoadingRequest {
    struct ContentInformation {
        QString contentType;
        std::int64_t contentLength = 0;
        bool isByteRangeAccessSupported = false;
    };

    struct Data {
        std::int64_t requestedOffset = 0;
        std::optional<std::int64_t> requestedLength; ///< None for everything up to the end.
        std::int64_t currentOffset = 0;              ///< Where to go on, if a part has been delivered before.
        std::function<void(ByteView)> respond;
    };

    /// Present if the player asks for it; the loader fills it in.
    std::optional<ContentInformation> contentInformationRequest;
    std::optional<Data> dataRequest;
    std::function<bool()> isCancelled = [] { return false; };

    /// Set by the loader if the request failed.
    std::exception_ptr error;
};

/// The only source of a player's bytes.
class ResourceLoader {
public:
    virtual ~ResourceLoader() = default;

    /// Answers completely before it returns. Called on the player's threads.
    virtual void answer(LoadingRequest& request) = 0;
};

/// One piece of audio or video. It opens in the background, paused at its start, and stops when it is destroyed.
class Playback : public QObject {
    Q_OBJECT

public:
    using Time = std::chrono::milliseconds;

    struct State {
        bool isReady = false; ///< Until then, playing and seeking do nothing.
        bool isPlaying = false;
        Time position{};
        Time duration{}; ///< Zero if it is not known.
    };

    virtual State state() const = 0;

    /// The current picture, upright and with square pixels. Null for audio.
    virtual QImage frame() const = 0;

    /// Starts again from the beginning if the end has been reached.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(Time position) = 0;

    /// From 0 to 1, as the ear perceives it.
    virtual void setVolume(double volume) = 0;

signals:
    void stateDidChange();
    void frameDidChange();

    /// Comes at most once, and ends the playback.
    void didFail(const QString& description);
};

class Media {
public:
    virtual ~Media() = default;

    /// `url` only names the content. Nothing that the content refers to is loaded, and none of it is written to disk.
    virtual std::unique_ptr<Playback> open(const QString& url, std::shared_ptr<ResourceLoader> loader) = 0;
};

} // namespace wrenly
