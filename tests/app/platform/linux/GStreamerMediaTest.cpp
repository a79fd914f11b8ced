/*
 * Plays real samples through GStreamer and checks the opening, seeking, playing and failing of a
 * playback. The bytes come from a MemoryLoader, which hands out parts of a string, can fail on
 * demand and counts what was read. open() replaces the playback and waits until it is ready or has
 * failed, and the other helpers then watch its state and frames. Everything arrives through the
 * event loop, so the checks wait for a condition instead of looking once.
 */
#include "app/platform/linux/GStreamerMedia.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TemporaryFolder.h"

#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>

namespace wrenly {
namespace {

using namespace std::chrono_literals;

struct MemoryLoader : ResourceLoader {
    void answer(LoadingRequest& request) override {
        // The size is answered even when the loader is broken, so the failure comes with the first
        // read. The type is the same for every sample, also for WebM and MP3.
        if (request.contentInformationRequest)
            request.contentInformationRequest = {"video/mp4", std::ssize(content), true};
        if (!request.dataRequest)
            return;
        if (isBroken) {
            request.error = std::make_exception_ptr(ShownError("The disk is gone."));
            return;
        }
        // Without a length the rest of the content is meant. substr() cuts a length that goes past
        // the end, so the last part may be shorter than requested.
        const std::string_view part = std::string_view(content).substr(
            request.dataRequest->requestedOffset, request.dataRequest->requestedLength.value_or(INT64_MAX));
        bytesRead += part.size();
        request.dataRequest->respond(asBytes(part));
    }

    std::string content;
    bool isBroken = false;
    std::atomic<std::size_t> bytesRead = 0;
};

/// The samples last six seconds. The videos show red, green and blue for two seconds each.
class GStreamerMediaTest : public testing::Test {
protected:
    static std::string sample(const std::string& name) { return contentsOf(fixturePath("media/" + name)); }

    /// Returns when the content has opened or failed to.
    bool open(std::string content) {
        // The old playback goes first, as it reads from the same loader, whose content is about to
        // change.
        playback.reset();
        failure.clear();
        loader->content = std::move(content);
        playback = media.open(QString(mediaScheme) + "://sample.bin", loader);
        QObject::connect(playback.get(), &Playback::didFail, [this](const QString& text) { failure = text; });
        EXPECT_TRUE(eventually([&] { return playback->state().isReady || !failure.isEmpty(); }));
        return playback->state().isReady;
    }

    static bool eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60'000); }

    bool comesToShowColorAt(Playback::Time time) {
        // Whole periods of two seconds choose the colour: 1'800ms gives 0, red, 3'700ms gives 1,
        // green, and 4'200ms gives 2, blue.
        const QColor wanted = std::array<QRgb, 3>{0xd02020, 0x20d020, 0x2020d0}.at(time / 2s);
        return eventually([&] {
            // No frame counts as black, which is far from all three colours. The tolerance below
            // allows for the small shifts that lossy video causes.
            const QColor shown = playback->frame().isNull() ? Qt::black : playback->frame().pixelColor(40, 40);
            return std::abs(shown.red() - wanted.red()) < 8 && std::abs(shown.green() - wanted.green()) < 8 &&
                   std::abs(shown.blue() - wanted.blue()) < 8;
        });
    }

    void expectToPlayToTheEndAndAgain() {
        // Half a second before the end, so that the end comes soon.
        playback->seek(5'500ms);
        playback->play();
        EXPECT_TRUE(eventually([&] { return !playback->state().isPlaying; }));
        EXPECT_NEAR(playback->state().position / 1ms, 6'000, 200);
        playback->play();
        // Playing from the end starts over: the position is back near zero at once, and moving
        // past 200ms then shows that it really runs.
        EXPECT_LT(playback->state().position, 1s);
        EXPECT_TRUE(eventually([&] { return playback->state().position > 200ms; }));
        EXPECT_EQ(failure, "");
    }

    // Members are destroyed in reverse order, so the playback goes before the loader and the media
    // it was opened with.
    GStreamerMedia media;
    const std::shared_ptr<MemoryLoader> loader = std::make_shared<MemoryLoader>();
    std::unique_ptr<Playback> playback;
    QString failure;
};

TEST_F(GStreamerMediaTest, VideosOpenPausedSeekAndPlay) {
    for (const char* name : {"colours.mp4", "colours.webm"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(open(sample(name)));
        EXPECT_FALSE(playback->state().isPlaying);
        EXPECT_NEAR(playback->state().duration / 1ms, 6'000, 200);
        ASSERT_TRUE(comesToShowColorAt(0s));

        // The times 2'200ms and 1'800ms lie on either side of the change from red to green, so a
        // seek that lands only roughly shows the wrong colour. For 5'000ms the overtaken seek aims
        // at 1'000ms, which is red and not blue.
        for (const Playback::Time time : {5'000ms, 2'200ms, 1'800ms, 4'200ms, 300ms, 3'700ms}) {
            playback->seek(6s - time); // Overtaken at once, as when a slider is dragged.
            playback->seek(time);
            ASSERT_TRUE(comesToShowColorAt(time));
        }
        expectToPlayToTheEndAndAgain();
    }
}

TEST_F(GStreamerMediaTest, AudioSeeksAndPlays) {
    ASSERT_TRUE(open(sample("tone.mp3")));
    // The duration is waited for apart from the opening, as an audio file may be ready before its
    // length is known.
    ASSERT_TRUE(eventually([&] { return playback->state().duration > 5s; }));
    expectToPlayToTheEndAndAgain();
    EXPECT_TRUE(playback->frame().isNull());
}

TEST_F(GStreamerMediaTest, TurnsAPortraitVideoUpright) {
    ASSERT_TRUE(open(sample("portrait.mp4")));
    ASSERT_TRUE(comesToShowColorAt(0s));
    EXPECT_EQ(playback->frame().size(), QSize(90, 160));
}

TEST_F(GStreamerMediaTest, FindsAnIndexAtTheEndWithoutReadingWhatLiesBefore) {
    std::string padding(32'000'000, '\0');
    // An MP4 file is a row of boxes, each with its size in four bytes, big end first, and then a
    // type of four letters. Players skip a "free" box, so this one is 32 MB of nothing.
    qToBigEndian<quint32>(padding.size(), padding.data());
    padding.replace(4, 4, "free");
    std::string film = sample("colours.mp4");
    // The name found is the type, and the box begins with the size four bytes before it. Inserted
    // there, the padding leaves everything before it in place and pushes only the index back.
    film.insert(film.rfind("moov") - 4, padding);

    ASSERT_TRUE(open(std::move(film)));
    playback->seek(5s);
    ASSERT_TRUE(comesToShowColorAt(5s));
    // Reading through the padding would take more than 32 million bytes, so staying below two
    // means that it was jumped over.
    EXPECT_LT(loader->bytesRead, 2'000'000U);
}

TEST_F(GStreamerMediaTest, SaysWhySomethingDoesNotOpen) {
    EXPECT_FALSE(open(""));
    EXPECT_FALSE(open(std::string(10'000, '\1')));
    loader->isBroken = true;
    // The sample itself is sound, so the failure can only come from the loader, whose own words
    // have to arrive unchanged.
    EXPECT_FALSE(open(sample("colours.mp4")));
    EXPECT_EQ(failure, "The disk is gone.");
}

TEST_F(GStreamerMediaTest, SaysInItsOwnWordsWhatItCannotPlay) {
    // What GStreamer itself says of each, in words that were never meant for the user of this program.
    const struct {
        std::string content;
        std::string librarysWords;
    } cases[] = {
        {"", "Stream contains no data."},
        {std::string(10'000, '\1'), "This appears to be a text file"},
    };
    for (const auto& [content, librarysWords] : cases) {
        EXPECT_FALSE(open(content));
        EXPECT_FALSE(failure.isEmpty());
        EXPECT_NE(failure.toStdString(), librarysWords);
    }
}

// The elements that would follow it are among GStreamer's "bad" plug-ins, which most desktops have.
TEST_F(GStreamerMediaTest, FollowsNoPlaylist) {
    const TemporaryFolder folder;
    // Copied before the watch is set, so that the copying isn't counted as an opening.
    const Path named = copyFixture("media/tone.mp3", folder / "tone.mp3");
    const int opens = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(inotify_add_watch(opens, named.c_str(), IN_OPEN), 0);

    // The playlist names a local file, so following it would open that file and leave an event in
    // the watch.
    EXPECT_FALSE(open("#EXTM3U\n#EXT-X-TARGETDURATION:6\n#EXTINF:6,\nfile://" + named.string() + "\n#EXT-X-ENDLIST\n"));
    inotify_event event{};
    // The descriptor doesn't block, so with no event waiting the read fails at once with -1.
    EXPECT_LT(read(opens, &event, sizeof event), 0);
    close(opens);
}

} // namespace
} // namespace wrenly
