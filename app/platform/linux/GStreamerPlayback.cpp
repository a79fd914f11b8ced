/*
 * Plays one resource through a GStreamer playbin and keeps its state and current picture for the
 * main thread. The pipeline opens once GStreamer has started, and until `didSettle` marks it
 * ready, play, pause and seek do nothing. GStreamer's threads enter through static callbacks,
 * which pass messages and frames on as queued calls; `nextFrame_` crosses between threads under a
 * lock. The first failure closes the pipeline for good.
 */
#include "app/platform/linux/GStreamerPlayback.h"

#include "app/platform/linux/LoaderElement.h"

#include <malloc.h>

#include <algorithm>

namespace wrenly {
namespace {

using namespace std::chrono_literals;

/// Leaves out subtitles and, above all, buffering in a file.
constexpr const char* playFlags = "video+audio+soft-volume";

/// The largest picture is twice the player's size, for dense screens.
constexpr const char* videoSink = "videoconvert ! videoscale ! "
                                  "video/x-raw,format=BGRx,pixel-aspect-ratio=1/1,width=[1,1360],height=[1,840] ! "
                                  "fakesink name=frames signal-handoffs=true sync=true qos=true";
// Turns the picture as the file's orientation tag says.
constexpr const char* videoFilter = "videoconvert ! videoflip video-direction=auto";

// TRUE gives the bin ghost pads for its unlinked ends, so that playbin can link it like a single
// element. An element that is not installed makes the result null.
GstElement* makeBin(const char* description) {
    return gst_parse_bin_from_description_full(description, TRUE, nullptr, GST_PARSE_FLAG_FATAL_ERRORS, nullptr);
}

// A BGRx pixel takes 4 bytes, so rows need no padding: 1360 pixels are 5440 bytes in the buffer
// and in the image alike. Missing caps or a buffer that is too short give a null image.
QImage toImage(GstBuffer* buffer, GstPad* pad) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        return {};
    QSize size;
    gst_structure_get_int(gst_caps_get_structure(caps, 0), "width", &size.rwidth());
    gst_structure_get_int(gst_caps_get_structure(caps, 0), "height", &size.rheight());
    gst_caps_unref(caps);

    QImage image(size, QImage::Format_RGB32);
    const auto length = static_cast<gsize>(image.sizeInBytes());
    if (image.isNull() || gst_buffer_extract(buffer, 0, image.bits(), length) != length)
        return {};
    // Qt relies on the unused byte of each pixel being 255.
    for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(image.bits()), length / sizeof(QRgb)))
        pixel |= 0xff000000U;
    return image;
}

/// Only the loader speaks in the program's own words, those of the error that a read of the vault threw. The rest of
/// GStreamer words its errors for programmers.
QString errorDescription(GstMessage* message) {
    GstElementFactory* const factory = GST_IS_ELEMENT(GST_MESSAGE_SRC(message))
                                           ? gst_element_get_factory(GST_ELEMENT(GST_MESSAGE_SRC(message)))
                                           : nullptr;
    if (!factory || std::string_view(GST_OBJECT_NAME(factory)) != loaderElementName)
        return "This file can't be played.";
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    QString description = QString::fromUtf8(error->message);
    g_error_free(error);
    return description;
}

// GStreamer's "no time" is -1 in a signed integer and becomes zero here.
Playback::Time toTime(gint64 nanoseconds) {
    return std::chrono::duration_cast<Playback::Time>(std::chrono::nanoseconds(std::max<gint64>(nanoseconds, 0)));
}

} // namespace

GStreamerPlayback::GStreamerPlayback(const QFuture<void>& started, QString url, std::shared_ptr<ResourceLoader> loader)
    : url_(std::move(url)), loader_(std::move(loader)) {
    clock_.setInterval(100ms);
    connect(&clock_, &QTimer::timeout, this, &GStreamerPlayback::readClock);
    connect(&startWatcher_, &QFutureWatcherBase::finished, this, &GStreamerPlayback::openPipeline);
    // Set after the connection above, so that a start that has long finished is still noticed.
    startWatcher_.setFuture(started);
}

GStreamerPlayback::~GStreamerPlayback() {
    closePipeline();
}

void GStreamerPlayback::play() {
    // Starts over from zero, since a pipeline at its end has nothing left to play.
    if (isAtEnd_)
        seek({});
    setPlaying(true);
}

void GStreamerPlayback::pause() {
    setPlaying(false);
}

void GStreamerPlayback::seek(Time position) {
    if (!state_.isReady)
        return;
    // In a file of 60 s, a seek to 75 s goes to 60 s.
    state_.position = std::clamp(position, Time{}, state_.duration);
    isAtEnd_ = false;
    // The new position shows at once in `state_`. While another seek runs it just waits there, and
    // `didSettle` sends it.
    if (isSeeking_)
        hasWaitingSeek_ = true;
    else
        sendSeek();
    emit stateDidChange();
}

void GStreamerPlayback::setVolume(double volume) {
    volume_ = volume;
    // Loudness is not heard in proportion to amplitude, hence the cube: 0.5 becomes 0.125.
    if (pipeline_)
        g_object_set(pipeline_, "volume", volume * volume * volume, nullptr);
}

void GStreamerPlayback::openPipeline() {
    pipeline_ = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = pipeline_ ? makeBin(videoSink) : nullptr;
    if (!sink) {
        fail("GStreamer's base plug-ins are not installed.");
        return;
    }
    // A new element has a floating reference. Sinking it makes it this object's own, which
    // `closePipeline` gives up.
    gst_object_ref_sink(pipeline_);

    GstElement* frames = gst_bin_get_by_name(GST_BIN(sink), "frames");
    // The preroll signal brings the picture to show while paused, such as the first one or that of
    // a seek; `handoff` brings those of playback.
    g_signal_connect(frames, "preroll-handoff", G_CALLBACK(receiveFrame), this);
    g_signal_connect(frames, "handoff", G_CALLBACK(receiveFrame), this);
    gst_object_unref(frames);

    g_object_set(pipeline_, "uri", qUtf8Printable(url_), "video-sink", sink, nullptr);
    // Without this filter the video still plays, only unturned, so its absence is no failure.
    if (GstElement* filter = makeBin(videoFilter))
        g_object_set(pipeline_, "video-filter", filter, nullptr);
    gst_util_set_object_arg(G_OBJECT(pipeline_), "flags", playFlags);
    g_signal_connect(pipeline_, "source-setup", G_CALLBACK(setUpSource), this);
    // The handler runs on the thread that posts the message, so no GLib main loop has to watch the
    // bus.
    gst_bus_set_sync_handler(GST_ELEMENT_BUS(pipeline_), receiveMessage, this, nullptr);
    setVolume(volume_);
    // Pausing is enough to decode the first picture. The message that this is done leads to
    // `didSettle`.
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
}

void GStreamerPlayback::closePipeline() {
    clock_.stop();
    state_ = {};
    if (!pipeline_)
        return;
    // Stops the streaming threads, whose callbacks hold `this`. GStreamer also demands this state
    // before an element is freed.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_bus_set_sync_handler(GST_ELEMENT_BUS(pipeline_), nullptr, nullptr, nullptr);
    gst_object_unref(std::exchange(pipeline_, nullptr));
    // The allocator would keep the freed frames, pictures and all, in the arenas of the decoder's threads.
    malloc_trim(0);
}

void GStreamerPlayback::setPlaying(bool playing) {
    if (!state_.isReady)
        return;
    state_.isPlaying = playing;
    gst_element_set_state(pipeline_, playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
    if (playing)
        clock_.start();
    else
        clock_.stop();
    readClock();
}

void GStreamerPlayback::sendSeek() {
    // Flushing discards what is already queued, so the seek takes effect at once. An accurate seek
    // does not settle for the nearest key frame.
    const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    // A refused seek leaves this false, since no message would come to clear it.
    isSeeking_ =
        gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, flags, std::chrono::nanoseconds(state_.position).count());
}

void GStreamerPlayback::readClock() {
    gint64 nanoseconds = 0;
    if (gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &nanoseconds))
        state_.duration = toTime(nanoseconds);
    // During a seek the pipeline may still report the old position, and at the end `didReachEnd`
    // has set the final one. Reading either would make the shown position jump.
    if (!isSeeking_ && !isAtEnd_ && gst_element_query_position(pipeline_, GST_FORMAT_TIME, &nanoseconds))
        state_.position = toTime(nanoseconds);
    emit stateDidChange();
}

void GStreamerPlayback::didSettle() {
    // This call was queued, and `fail` may have closed the pipeline since.
    if (!pipeline_)
        return;
    state_.isReady = true;
    isSeeking_ = false;
    // If 20 s and 30 s were asked for while a seek to 10 s ran, `state_.position` is 30 s by now
    // and only that is sent.
    if (std::exchange(hasWaitingSeek_, false))
        sendSeek();
    readClock();
}

void GStreamerPlayback::didReachEnd() {
    // The end may have been queued before a seek that has since left it.
    if (isSeeking_)
        return;
    isAtEnd_ = true;
    // The last reading can lag behind by a tick of the clock, so the position is raised to the
    // duration, but not lowered to it.
    state_.position = std::max(state_.position, state_.duration);
    pause();
}

void GStreamerPlayback::fail(const QString& description) {
    // One cause often brings several error messages; only the first is reported.
    if (std::exchange(hasFailed_, true))
        return;
    closePipeline();
    emit didFail(description);
}

void GStreamerPlayback::showNextFrame() {
    {
        const std::scoped_lock lock(nextFrameLock_);
        frame_ = std::exchange(nextFrame_, {});
    }
    // Emitted outside the lock, so that slots do not hold up the streaming thread.
    emit frameDidChange();
}

void GStreamerPlayback::setUpSource(GstElement*, GstElement* source, GStreamerPlayback* self) {
    setLoader(source, self->loader_);
}

/// A frame that the main thread has not fetched yet is replaced, so that frames never pile up.
void GStreamerPlayback::receiveFrame(GstElement*, GstBuffer* buffer, GstPad* pad, GStreamerPlayback* self) {
    QImage image = toImage(buffer, pad);
    if (image.isNull())
        return;
    const std::scoped_lock lock(self->nextFrameLock_);
    // Only a frame that finds the place empty queues a call. If three arrive before the main
    // thread runs, one call shows the third.
    if (std::exchange(self->nextFrame_, std::move(image)).isNull())
        QMetaObject::invokeMethod(self, &GStreamerPlayback::showNextFrame, Qt::QueuedConnection);
}

GstBusSyncReply GStreamerPlayback::receiveMessage(GstBus*, GstMessage* message, gpointer playback) {
    auto* self = static_cast<GStreamerPlayback*>(playback);
    const auto post = [self](auto call) { QMetaObject::invokeMethod(self, std::move(call), Qt::QueuedConnection); };
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE)
        post(&GStreamerPlayback::didSettle);
    else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS)
        post(&GStreamerPlayback::didReachEnd);
    else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        post([self, description = errorDescription(message)] { self->fail(description); });
    // A handler that drops a message has to release it. Dropping them all keeps them from piling
    // up on a bus that nobody reads.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

} // namespace wrenly
