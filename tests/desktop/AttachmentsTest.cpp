/*
 * Drives the real program by keyboard and mouse to attach pictures, PDFs and videos, and checks
 * what the screen, the clipboard and exported files then hold. Files go in through the clipboard
 * or the file panel. The preview, switched with ctrl+e, is where attachments are shown and their
 * menus opened. Programs react with a delay, so the steps wait for a visible result before the
 * next key is sent.
 */
#include "tests/desktop/MediaFixture.h"
#include "tests/support/Fixtures.h"

namespace wrenly {
namespace {

class AttachmentsTest : public MediaFixture {
protected:
    /// Replaces whatever the file panel of this title suggests.
    void choose(const std::string& panel, const Path& file) {
        // Keys go to whichever window is active, so typing has to wait until the panel has opened
        // and its text field has the focus.
        waitFor("the file panel", [&] { return desktop.activeWindowTitle() == panel && focusedText(); });
        desktop.press("ctrl+a");
        desktop.type(file.string());
        // Return before the whole path has arrived would accept a shortened one.
        waitFor("the typed path", [&] { return focusedText() == file.string(); });
        desktop.press("Return");
        waitFor("the main window", [&] { return desktop.activeWindowTitle() == Program::windowTitle; });
    }

    /// Attaches a sample to a new note, and shows the preview.
    void attachAndPreview(const std::string& name) {
        typeNewNote("With " + name + "\n");
        desktop.press("ctrl+shift+a");
        choose("Attach", copyFixture("media/" + name, desktop.home() / name));
        waitForAttachment(name);
        desktop.press("ctrl+e");
    }

    /// The menu button of the one attachment in view, which is named by its file.
    Element exportButton() {
        std::optional<Element> found;
        // The elements are read anew on each try, because the button appears only once the preview
        // has been built.
        waitFor("the attachment's menu button", [&] {
            for (Element& element : screen.elements()) {
                if (element.name.starts_with("Export, metadata: "))
                    found = std::move(element);
            }
            return found.has_value();
        });
        return *found;
    }
};

TEST_F(AttachmentsTest, APastedPictureIsStoredShownAndGoneAfterALock) {
    startUnlocked();
    typeNewNote("Holiday\n");
    EXPECT_EQ(pastePicture().type, "image/png");
    desktop.press("ctrl+e");
    waitForColor(pictureColor);

    desktop.press("ctrl+l");
    waitUntilLocked();
    // The lock state can change before the window is redrawn, so the picture's colour is given
    // time to vanish.
    EXPECT_TRUE(eventually([&] { return !showsColor(pictureColor); }));
}

TEST_F(AttachmentsTest, ACopiedPictureReachesAnotherProgram) {
    startUnlocked();
    typeNewNote("Holiday\n");
    pastePicture();
    // Pasting left a picture in the clipboard. Overwriting it ensures that the one found at the
    // end was put there by the program.
    desktop.setClipboard("something else");
    desktop.press("ctrl+e");
    waitForColor(pictureColor);

    desktop.click(exportButton().frame.center());
    // Copying is the second entry of the menu; exporting, used for the PDF below, is the first.
    desktop.press("Down Down Return");
    click("Copy Unencrypted");

    const auto copied = [&] { return QImage::fromData(QByteArray::fromStdString(desktop.clipboard("image/png"))); };
    ASSERT_TRUE(eventually([&] { return !copied().isNull(); }));
    EXPECT_EQ(copied().pixelColor(0, 0), QColor(pictureColor));
}

TEST_F(AttachmentsTest, APictureAndAPdfAreToldApartAndVisitedInTheirOrderBeforeTheBarUnderTheList) {
    startUnlocked();
    typeNewNote("Two files\n");
    for (const std::string name : {"sideways.jpg", "pages.pdf"}) {
        desktop.press("ctrl+shift+a");
        choose("Attach", copyFixture("media/" + name, desktop.home() / name));
        waitForAttachment(name);
    }
    desktop.press("ctrl+e");
    // Qt's name for the image role.
    screen.waitFor("sideways.jpg", "graphic");

    // Listening starts before the first Tab so that no focus change is missed. The click near the
    // preview's corner sets where tabbing begins.
    screen.listenToFocus();
    desktop.click(screen.waitFor("Preview", "label").frame.topLeft() + QPoint(8, 8));
    std::vector<std::string> visited;
    // Stops at "Folder", or after 12 steps if the focus never gets there. Other elements on the
    // way are passed over, so only the order of the export buttons and the folder counts.
    for (int step = 0; step < 12 && (visited.empty() || visited.back() != "Folder"); ++step) {
        desktop.press("Tab");
        Element focused;
        // One key press may report several focus changes; the last one counts. An empty role means
        // that none has arrived yet.
        waitFor("the focus to move", [&] {
            for (const Element& element : screen.focusChanges())
                focused = element;
            return !focused.role.empty();
        });
        if (focused.name.starts_with("Export") || focused.name == "Folder")
            visited.push_back(focused.name);
        if (focused.name.starts_with("Export")) {
            // A button reached by keyboard must also have been scrolled into view.
            EXPECT_TRUE(screen.waitFor("Preview", "label").frame.contains(focused.frame)) << focused.name;
        }
    }
    EXPECT_EQ(visited,
              (std::vector<std::string>{"Export, metadata: sideways.jpg", "Export, metadata: pages.pdf", "Folder"}));
}

TEST_F(AttachmentsTest, AnAttachedPdfIsShownAndExported) {
    startUnlocked();
    attachAndPreview("pages.pdf");
    waitForColor(pdfColor);

    // The menu is under the pages.
    desktop.click(screen.waitFor("Preview", "label").frame.topLeft() + QPoint(8, 8));
    desktop.press("End");
    // The button may exist while it is still scrolled out of sight, so its frame must lie within
    // the preview before it is clicked.
    waitFor("the end of the note",
            [&] { return screen.waitFor("Preview", "label").frame.contains(exportButton().frame); });
    EXPECT_EQ(exportButton().name, "Export, metadata: pages.pdf");
    desktop.click(exportButton().frame.center());
    desktop.press("Down Return");
    click("Export Unencrypted Copy…");
    const Path copy = desktop.home() / "copy.pdf";
    choose("Save", copy);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(copy); }));
    // The export must equal the attached file byte for byte.
    EXPECT_EQ(contentsOf(copy), contentsOf(fixturePath("media/pages.pdf")));
}

TEST_F(AttachmentsTest, AnAttachedVideoSeeksAndPlays) {
    startUnlocked();
    attachAndPreview("colours.mp4");
    screen.waitFor("0:06");
    click("Position");
    waitForColor(videoColors[1]);

    // Coming back starts anew.
    desktop.press("ctrl+e");
    // The position control belongs to the preview, so its absence shows that the editor is back.
    waitFor("the editor", [&] { return !shows("Position"); });
    desktop.press("ctrl+e");
    playVideo();
}

} // namespace
} // namespace wrenly
