/*
 * Drives a Markdown preview whose text links to attachments and checks what comes up for each
 * link: a picture, a PDF, a media player, or a card with the reason why not. The tests on the
 * fixture put bytes in the vault, show text that links to them, let pending work finish and then
 * look up widgets and label texts under the preview. Through platform they reach the scheduler,
 * playback, panels and pasteboard, so a test can hold loading back, report a playback failure or
 * answer a panel.
 */
#include "app/notes/preview/MediaPlayer.h"
#include "app/notes/preview/PDFPreview.h"
#include "app/notes/preview/PictureView.h"
#include "app/widgets/Alert.h"
#include "app/widgets/Spinner.h"
#include "core/attachments/AttachmentFormat.h"
#include "tests/app/notes/preview/PreviewFixture.h"
#include "tests/support/AccessibleTree.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>

namespace wrenly {
namespace {

using testing::Contains;
using testing::UnorderedElementsAre;
using namespace std::chrono_literals;

class AttachmentViewTest : public PreviewFixture {
protected:
    /// A disabled item is in parentheses.
    QStringList menuItems() {
        QStringList items;
        // An enabled action without text, such as a separator, comes out as an empty string, which
        // is the gap expected before the metadata item of a PNG.
        for (const QAction* action : find<QMenu>().actions())
            items.append(action->isEnabled() ? action->text() : '(' + action->text() + ')');
        return items;
    }

    void press(const QString& title) {
        for (QPushButton* button : find<Alert>().findChildren<QPushButton*>()) {
            if (button->text() == title)
                button->click();
        }
        settle();
        // Processing events outside a running event loop does not carry out deleteLater(), so the
        // deletions are sent here. Otherwise the next find<Alert>() could return an alert that is
        // already closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// What Tab visits after the preview, by class and accessible name.
    QStringList tabOrder() const {
        QStringList visited;
        // The focus chain is a ring, so the walk ends when it is back at the preview. Hidden
        // widgets and those that Tab does not focus are in the chain too and are skipped.
        for (const QWidget* widget = preview.nextInFocusChain(); widget != &preview;
             widget = widget->nextInFocusChain()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&preview))
                visited.append(widget->accessibleName().isEmpty() ? widget->metaObject()->className()
                                                                  : widget->accessibleName());
        }
        return visited;
    }

    Path encryptedFile(const Uuid& id) const { return vaultFolder / "attachments" / (id.lower() + ".att"); }
};

TEST_F(AttachmentViewTest, ShowsEachKindAtItsSize) {
    // While the scheduler is held, the picture stays unread and the spinner keeps its place.
    platform.scheduler().hold();
    show(link(store("image/jpeg", sample("sideways.jpg"))));
    EXPECT_EQ(find<Spinner>().height(), 120);
    platform.scheduler().release();
    settleViews();
    EXPECT_EQ(find<PictureView>().height(), 560);
    // A picture of 20 by 40 drawn 560 high is 280 wide, so this point is near its bottom right
    // corner. Blue there means that it was turned upright and fills the height.
    EXPECT_GT(find<PictureView>().grab().toImage().pixelColor(270, 550).blue(), 180);

    show(link(store("application/pdf", sample("pages.pdf"))));
    EXPECT_EQ(find<PDFPreview>().size(), QSize(680, 640));
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.grab().toImage().pixelColor(360, 300).green() < 60; }, 30'000));

    show(link(store("audio/mpeg", "")));
    EXPECT_EQ(find<MediaPlayer>().size(), QSize(680, 60));
    show(link(store("video/mp4", "")));
    EXPECT_EQ(find<MediaPlayer>().size(), QSize(680, 420));
    preview.resize(400, 700);
    settleViews();
    EXPECT_EQ(find<MediaPlayer>().size(), QSize(340, 300));
}

TEST_F(AttachmentViewTest, WhatCannotBeShownBecomesACardAndLeavesNothingBehind) {
    const QString picture = link(store("image/jpeg", sample("sideways.jpg")));
    // Starts from a picture that did load, so that a view or spinner left over from it would be
    // counted after the second show().
    const auto shownAfterPicture = [&](const Uuid& id) {
        show(picture);
        EXPECT_EQ(count<PictureView>(), 1);
        show(link(id));
        EXPECT_EQ(count<PictureView>() + count<Spinner>(), 0);
        return texts(preview);
    };
    // Nothing is stored under this id, so only the link's own text names the file, and there is no
    // row with a name and size.
    EXPECT_THAT(shownAfterPicture(Uuid::random()),
                UnorderedElementsAre("link <b>text", "Not available (not downloaded yet, or removed)"));
    // The size appears twice, on the card and in the row with the name. In the cases below, the
    // reason for the failure takes the place of the first one.
    for (const char* type : {"application/zip", "image/png"})
        EXPECT_THAT(shownAfterPicture(store(type, "junk")),
                    UnorderedElementsAre("link <b>text", "4 bytes", "stored name", "4 bytes"));
    for (const char* type : {"application/pdf", "video/mp4"}) {
        const Uuid id = store(type, "junk");
        putFile(encryptedFile(id), "damaged");
        EXPECT_THAT(shownAfterPicture(id),
                    UnorderedElementsAre("link <b>text", "A file in the vault is damaged.", "stored name", "4 bytes"));
    }
    // A sparse file, whose header and length claim a terabyte.
    for (const char* type : {"application/pdf", "image/png"}) {
        const Uuid id = store(type, "junk");
        constexpr std::int64_t terabyte = std::int64_t{1} << 40;
        putFile(encryptedFile(id), asText(AttachmentFormat::header(65'536, terabyte)));
        // Extending the file leaves a hole, so the test writes little more than the header
        // although the length is 2^40. The card has to appear without the claimed terabyte being
        // read through.
        std::filesystem::resize_file(encryptedFile(id), terabyte);
        EXPECT_THAT(shownAfterPicture(id),
                    UnorderedElementsAre("link <b>text", "A file in the vault failed its integrity check.",
                                         "stored name", "4 bytes"));
    }

    show(link(store("video/mp4", "junk")));
    emit platform.media().opened.back()->didFail("No decoder.");
    settleViews();
    EXPECT_THAT(texts(preview), Contains("No decoder."));
    EXPECT_EQ(count<MediaPlayer>(), 0);

    // Junk that decrypts keeps its PDF view, unlike the undecodable PNG above, which turned into a
    // card.
    show(link(store("application/pdf", "junk")));
    EXPECT_EQ(count<PDFPreview>(), 1);
}

TEST_F(AttachmentViewTest, APictureThatCouldNotBeOpenedAppearsOnceItsFilesArrive) {
    const Path away = platform.workspace().homeFolder() / "in transit";
    std::filesystem::create_directory(away);
    for (const bool shared : {true, false}) {
        model.setShared(shared);
        for (const std::size_t missing : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "shared " << shared << ", missing " << missing);
            const Uuid id = store("image/jpeg", sample("sideways.jpg"));
            std::vector<Path> files = disk->attachmentFiles(id);
            // Keeps the last entries of the list, the ones to move away. With one missing that is
            // the .att file alone, which the message names; with two, the attachment counts as not
            // available.
            files.erase(files.begin(), files.end() - static_cast<std::ptrdiff_t>(missing));
            for (const Path& file : files)
                std::filesystem::rename(file, away / file.filename());
            show(link(id));
            const QString failure =
                missing == 2 ? "Not available (not downloaded yet, or removed)"
                             : "Couldn't open “" + toQString(id.lower()) + ".att”: No such file or directory.";
            EXPECT_THAT(texts(preview), Contains(failure));
            model.pollChanges();
            EXPECT_EQ(count<Spinner>(), 0) << "nothing has changed, so nothing is read";
            settle(); // the poll's reading of the folder

            for (const Path& file : files)
                std::filesystem::rename(away / file.filename(), file);
            if (shared) {
                model.pollChanges();
                EXPECT_EQ(count<Spinner>(), 1) << "the poll reads it again";
            }
            // Without sharing, no poll is made after the files return, so the preview has to
            // notice them itself, at a time the test cannot set.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    settleViews();
                    return count<PictureView>() == 1;
                },
                10'000));
        }
    }
}

/// The inotify instances that the process holds, of which a user has only a few.
int inotifyInstances() {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A descriptor may be gone by the time its link is read. This overload then yields an
        // empty path, which counts as zero, where the throwing one would end the test.
        found += std::filesystem::read_symlink(entry.path(), error).string() == "anon_inode:inotify";
    }
    return found;
}

TEST_F(AttachmentViewTest, PicturesThatCouldNotBeOpenedShareOneWatcher) {
    // Counted after the fixture is set up, so watchers that already exist are left out and the
    // five failed pictures may add one at most.
    const int before = inotifyInstances();
    QString text;
    for (int index = 0; index < 5; ++index) {
        const Uuid id = store("image/jpeg", sample("sideways.jpg"));
        std::filesystem::remove(encryptedFile(id));
        text += link(id);
    }
    show(text);
    EXPECT_EQ(count<PictureView>(), 0);
    EXPECT_LE(inotifyInstances(), before + 1);
}

TEST_F(AttachmentViewTest, APlayerThatFailedIsMadeAgainOnceItsFileChanges) {
    model.setShared(true);
    const Uuid id = store("video/mp4", "junk");
    show(link(id));
    emit platform.media().opened.back()->didFail("A file in the vault failed its integrity check.");
    settleViews();
    EXPECT_EQ(count<MediaPlayer>(), 0);
    const std::size_t opened = platform.media().opened.size();
    model.pollChanges();
    EXPECT_EQ(platform.media().opened.size(), opened) << "nothing has changed, so nothing is read";
    settle(); // the poll's reading of the folder

    // Moves the file's time and leaves its bytes alone: the changed time is enough for the poll to
    // open a player again. A whole second is seen even where times are stored coarsely.
    std::filesystem::last_write_time(encryptedFile(id), std::filesystem::last_write_time(encryptedFile(id)) + 1s);
    model.pollChanges();
    EXPECT_EQ(platform.media().opened.size(), opened + 1);
    EXPECT_EQ(count<MediaPlayer>(), 1);
}

TEST_F(AttachmentViewTest, ALockStopsPlaybackAndDropsEveryPicture) {
    const QString text = link(store("audio/mpeg", "")) + link(store("image/jpeg", sample("sideways.jpg")));
    show(text);
    platform.scheduler().hold();
    // The first two attachments are loaded and the PDF is still waiting when the lock comes. Its
    // work can run only after release(), and must not bring a view back.
    show(text + link(store("application/pdf", sample("pages.pdf"))));

    model.lock();
    EXPECT_FALSE(platform.media().opened.at(0));
    platform.scheduler().release();
    settleViews();
    EXPECT_EQ(count<PictureView>() + count<PDFPreview>() + count<MediaPlayer>(), 0);
}

TEST_F(AttachmentViewTest, ThePlayersControlsDriveThePlayback) {
    show(link(store("video/mp4", "")));
    FakePlayback& playback = *platform.media().opened.at(0);
    EXPECT_FALSE(playback.current.isPlaying);
    find<QAbstractButton>("Play").click();
    EXPECT_TRUE(playback.current.isPlaying);
    find<QAbstractButton>("Pause").click();
    EXPECT_FALSE(playback.current.isPlaying);

    // The slider counts milliseconds, so 65'000 is 65 seconds and reads 1:05.
    find<QSlider>("Position").setValue(65'000);
    EXPECT_EQ(playback.current.position, std::chrono::seconds(65));
    EXPECT_THAT(texts(preview), testing::IsSupersetOf({"1:05", "1:30"}));

    find<QSlider>("Volume").setValue(40);
    find<QAbstractButton>("Mute").click();
    EXPECT_EQ(playback.volume, 0);
    find<QAbstractButton>("Unmute").click();
    EXPECT_EQ(playback.volume, 0.4);
}

TEST_F(AttachmentViewTest, TabReachesTheAttachmentBeforeTheRowUnderIt) {
    show(link(store("video/mp4", "")));
    EXPECT_EQ(tabOrder(), QStringList({"Play", "Position", "Mute", "Volume", "Export, metadata: stored name"}));

    // Shown only once it is decrypted.
    show(link(store("application/pdf", sample("pages.pdf"))));
    // Qt puts a new widget at the end of the focus chain. A view made after the row's button
    // therefore comes first only if it is moved there.
    EXPECT_EQ(tabOrder(), QStringList({"QPdfView", "Export, metadata: stored name"}));
}

TEST_F(AttachmentViewTest, AssistiveToolsAreToldWhatThePictureIsAndWhichFileAButtonIsFor) {
    show(link(store("image/jpeg", sample("sideways.jpg"))));
    const QAccessibleInterface& picture = accessible(find<PictureView>());
    EXPECT_EQ(picture.role(), QAccessible::Graphic);
    EXPECT_EQ(picture.text(QAccessible::Name), "stored name");
    EXPECT_EQ(find<QAbstractButton>("Export, metadata: stored name").toolTip(), "Export, metadata");

    // Without an active window no widget has focus, and the two checks of the state would mean
    // nothing.
    QApplication::setActiveWindow(&preview);
    preview.setFocus();
    ASSERT_TRUE(preview.hasFocus());
    EXPECT_TRUE(accessible(preview).state().focused);
    // The viewport of a scroll area has the area as its focus proxy, so hasFocus() is true for
    // both, yet only the area may be reported as focused.
    EXPECT_FALSE(accessible(*preview.viewport()).state().focused);
}

TEST_F(AttachmentViewTest, TheMenuFollowsTypeAndSize) {
    const QString file = "Export to File…";
    const QString clipboard = "Export to Clipboard";
    // The clipboard takes less than 200 MiB, which is 209'715'200 bytes: one byte below is
    // enabled, the exact size is not. A video is refused even at one byte.
    const std::tuple<std::string, std::int64_t, QStringList> cases[] = {
        {"text/plain", 209'715'199, {file, clipboard}},
        {"text/plain", 209'715'200, {file, '(' + clipboard + ')'}},
        {"video/mp4", 1, {file, '(' + clipboard + ')'}},
        {"image/jpg", 1, {file, clipboard}},
        {"image/png", 1, {file, clipboard, "", "Remove Metadata (location, camera)"}},
    };
    for (const auto& [type, size, items] : cases) {
        AttachmentMeta meta = disk->attachmentMeta(store(type, "x"));
        // The menu goes by the recorded size, so one stored byte can pass for 200 MiB.
        meta.size = size;
        disk->saveAttachmentMeta(meta);
        show(link(meta.id));
        EXPECT_EQ(menuItems(), items);
    }
}

TEST_F(AttachmentViewTest, ExportsOnlyAfterTheWarningIsConfirmed) {
    show(link(store("text/plain", "secret")));
    const QList<QAction*> items = find<QMenu>().actions();

    items[0]->trigger();
    EXPECT_THAT(texts(find<Alert>()), Contains("Export “link <b>text” unencrypted?"));
    press("Cancel");
    EXPECT_FALSE(platform.panels().shown);

    items[0]->trigger();
    press("Export Unencrypted Copy…");
    const Path copy = platform.workspace().homeFolder() / "copy";
    platform.panels().confirm({copy});
    settle();
    EXPECT_EQ(contentsOf(copy), "secret");

    items[1]->trigger();
    // Gives a copy made too early the time to arrive before the pasteboard is found empty.
    settle();
    EXPECT_EQ(platform.pasteboard().contents().text(), "");
    press("Copy Unencrypted");
    EXPECT_EQ(platform.pasteboard().contents().text(), "secret");
}

TEST(FileSymbol, FollowsTheKindOfFile) {
    // CSV counts as text, and a type that is unknown gets the plain document.
    const std::pair<QString, QString> cases[] = {
        {"application/zip", "doc.zipper"},
        {"text/csv", "doc.text"},
        {"application/vnd.oasis.opendocument.spreadsheet", "tablecells"},
        {"application/vnd.ms-powerpoint", "rectangle.on.rectangle"},
        {"application/octet-stream", "doc"},
        {"no/such-type", "doc"},
    };
    for (const auto& [type, symbol] : cases)
        EXPECT_EQ(fileSymbolName(type), symbol);
}

} // namespace
} // namespace wrenly
