#pragma once

#include "app/platform/Media.h"

#include <QPointer>

namespace wrenly {

/// Does as it is told, but its time stands still. Tests set and read its public fields.
class FakePlayback : public Playback {
public:
    State state() const override { return current; }
    QImage frame() const override { return picture; }
    void play() override { change(current.isPlaying, true); }
    void pause() override { change(current.isPlaying, false); }
    void seek(Time position) override { change(current.position, position); }
    void setVolume(double level) override { volume = level; }

    std::shared_ptr<ResourceLoader> loader;
    State current{.isReady = true, .duration = std::chrono::seconds(90)};
    QImage picture;
    double volume = 1;

private:
    template <typename T>
    void change(T& field, T value) {
        field = value;
        emit stateDidChange();
    }
};

class FakeMedia : public Media {
public:
    std::unique_ptr<Playback> open(const QString&, std::shared_ptr<ResourceLoader> loader) override {
        auto playback = std::make_unique<FakePlayback>();
        playback->loader = std::move(loader);
        opened.emplace_back(playback.get());
        return playback;
    }

    /// Those that have been destroyed are null.
    std::vector<QPointer<FakePlayback>> opened;
};

} // namespace wrenly
