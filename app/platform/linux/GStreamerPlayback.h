#pragma once

#include "app/platform/Media.h"

#include <QFutureWatcher>
#include <QTimer>

#include <gst/gst.h>

#include <mutex>

namespace wrenly {

/// A playbin that reads from a resource loader and hands its pictures over as images. Without a sound card it plays
/// silently.
class GStreamerPlayback : public Playback {
public:
    /// Waits for `started` before it touches GStreamer.
    GStreamerPlayback(const QFuture<void>& started, QString url, std::shared_ptr<ResourceLoader> loader);
    ~GStreamerPlayback() override;

    State state() const override { return state_; }
    QImage frame() const override { return frame_; }
    void play() override;
    void pause() override;
    void seek(Time position) override;
    void setVolume(double volume) override;

private:
    void openPipeline();
    void closePipeline();
    void setPlaying(bool playing);
    void sendSeek();
    void readClock();

    void didSettle();
    void didReachEnd();
    void fail(const QString& description);
    void showNextFrame();

    // Called on GStreamer's threads.
    static void setUpSource(GstElement* pipeline, GstElement* source, GStreamerPlayback* self);
    static void receiveFrame(GstElement* sink, GstBuffer* buffer, GstPad* pad, GStreamerPlayback* self);
    static GstBusSyncReply receiveMessage(GstBus* bus, GstMessage* message, gpointer playback);

    const QString url_;
    const std::shared_ptr<ResourceLoader> loader_;
    QFutureWatcher<void> startWatcher_;
    GstElement* pipeline_ = nullptr;
    QTimer clock_;

    State state_;
    double volume_ = 1;
    bool isAtEnd_ = false;
    bool hasFailed_ = false;

    /// One seek runs at a time. Of those asked for meanwhile, as a slider is dragged, only the last follows it.
    bool isSeeking_ = false;
    bool hasWaitingSeek_ = false;

    QImage frame_;
    std::mutex nextFrameLock_;
    QImage nextFrame_;
};

} // namespace wrenly
