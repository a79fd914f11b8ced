/*
 * Takes pictures of the window while the session is active and inactive, and judges by the pixels
 * whether text can be read. The tests poll with comesToShowText() where the change may take a
 * while, and call showsText() directly where the first picture counts.
 */
#include "app/model/DefaultsKeys.h"
#include "tests/app/notes/NotesFixture.h"

namespace wrenly {
namespace {

class PrivacyBlurTest : public NotesFixture {
protected:
    /// Whether the lower quarter of the window, which is clear of the notice, has any edge as sharp as a letter's.
    bool showsText() const {
        // In a picture 460 pixels high this scans rows 345 to 459. Neighbours that differ by more
        // than 10 of 255 gray levels count as an edge; blurred letters have gentler slopes.
        const QImage image = view->grab().toImage();
        for (int y = image.height() * 3 / 4; y < image.height(); ++y) {
            for (int x = 1; x < image.width(); ++x) {
                if (std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x - 1, y))) > 10)
                    return true;
            }
        }
        return false;
    }

    bool comesToShowText(bool shown) const {
        return QTest::qWaitFor([&] { return showsText() == shown; }, 30'000);
    }
};

TEST_F(PrivacyBlurTest, NothingIsReadableInTheBackground) {
    makeNote(QString("Words to hide. ").repeated(500));
    EXPECT_TRUE(showsText());

    platform.session().setApplicationActive(false);
    ASSERT_TRUE(comesToShowText(false));

    // Neither a new size nor a new text may bring a sharp picture back.
    view->resize(1000, 700);
    makeNote(QString("WHAT CAME LATER ").repeated(500));
    EXPECT_TRUE(comesToShowText(false));

    platform.session().setApplicationActive(true);
    EXPECT_TRUE(comesToShowText(true));
}

TEST_F(PrivacyBlurTest, AWindowThatOpensInTheBackgroundIsHiddenFromTheStartUnlessSwitchedOff) {
    platform.session().setApplicationActive(false);
    view = std::make_unique<NotesView>(model, hotKeys);
    view->resize(720, 460);
    view->show();
    EXPECT_FALSE(showsText());

    platform.defaults().setValue(DefaultsKeys::blurWhenInactive, false);
    EXPECT_TRUE(comesToShowText(true));
}

} // namespace
} // namespace wrenly
