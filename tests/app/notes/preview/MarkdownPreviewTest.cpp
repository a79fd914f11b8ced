/*
 * Checks the preview as a reader meets it: the text it copies, where blocks and colours land,
 * which links open, and how it holds its place when text, theme or attachments change. The tests
 * locate a word in the laid-out document and measure, click or scroll from there. Long texts are
 * still being laid out after show(), so tests that scroll far first wait until the range of the
 * scroll bar is long enough.
 */
#include "app/notes/preview/PictureView.h"
#include "tests/app/notes/preview/PreviewFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>

namespace wrenly {
namespace {

class MarkdownPreviewTest : public PreviewFixture {
protected:
    // The found cursor stands after the word, and charFormat() describes the character before it,
    // which is the word's last.
    QTextCharFormat styleOf(const QString& word) { return preview.document()->find(word).charFormat(); }

    /// The caret's rectangle before the word, in the viewport.
    QRect placeOf(const QString& word) {
        QTextCursor cursor = preview.document()->find(word);
        cursor.setPosition(cursor.selectionStart());
        return preview.cursorRect(cursor);
    }

    // QRect::bottom() is the last row inside the rectangle, hence the 1: a line over rows 0 to 9
    // and one that starts at row 10 have a gap of 0.
    int gap(const QString& above, const QString& below) { return placeOf(below).top() - placeOf(above).bottom() - 1; }
    QColor pixel(QPoint point) { return preview.viewport()->grab().toImage().pixelColor(point); }
};

TEST_F(MarkdownPreviewTest, CopiesPlainTextAcrossBlocks) {
    show("# **Title**\r\none\r\ntwo <i>\n\n7. seven\n- [x] done\n  - inner\n> said\n```\n**raw**\n\n\tend\n```");
    QTest::keySequence(&preview, QKeySequence::SelectAll);
    QTest::keySequence(&preview, QKeySequence::Copy);
    // Blocks are joined by one line break, and blank lines survive only inside the code block.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Title\none\ntwo <i>\n7. seven\ndone\n• inner\nsaid\n**raw**\n\n\tend");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
}

TEST_F(MarkdownPreviewTest, StylesAndSpacesTheBlocks) {
    show("first\n## second\n### third\n###### sixth\n- outer\n    - inner\n- [x] done\n> quoted\n```\ncode\n```\nlast");

    EXPECT_EQ(placeOf("first").topLeft(), QPoint(24, 24));
    EXPECT_NEAR(gap("first", "second"), 16, 1);
    EXPECT_NEAR(gap("second", "third"), 12, 1);
    EXPECT_NEAR(gap("outer", "inner"), 10, 1);
    EXPECT_NEAR(gap("code", "last"), 20, 1);
    EXPECT_EQ(placeOf("inner").left() - placeOf("outer").left(), 36);
    EXPECT_EQ(placeOf("quoted").left(), 36);

    EXPECT_EQ(styleOf("second").font().pixelSize(), textFont(TextStyle::title).pixelSize());
    EXPECT_EQ(styleOf("sixth").fontWeight(), textFont(TextStyle::headline).weight());
    EXPECT_TRUE(styleOf("done").fontStrikeOut());
    EXPECT_EQ(styleOf("done").foreground().color(), color(Ink::secondary));

    const QColor page = color(Ink::content);
    EXPECT_NE(pixel({25, placeOf("quoted").center().y()}), page);
    // The column starts at 24 and is 720 wide, so the background of the code is still there at 743
    // and has ended at 745.
    EXPECT_NE(pixel({24 + 719, placeOf("code").center().y()}), page);
    EXPECT_EQ(pixel({24 + 721, placeOf("code").center().y()}), page);
}

TEST_F(MarkdownPreviewTest, KeepsHostileTextWithinTheColumn) {
    show(QString(100'000, ' ') + "- deep\n\n" + QString(5'000, 'w') + "end");
    EXPECT_LT(placeOf("deep").left(), 500);
    EXPECT_LT(placeOf("end").left(), 24 + 720);
}

TEST_F(MarkdownPreviewTest, AnEndlessLineIsShownInPiecesAndCopiedWhole) {
    // The x puts each emoji, which takes two UTF-16 units, at an odd offset in its line. A cut at
    // an even offset would split one, and isValidUtf16() would then be false.
    const QString text = "first\nx" + QString("😀").repeated(4'100) + QString("some words ").repeated(2'000) + "\nlast";
    show("```\n" + text);
    EXPECT_GT(preview.document()->blockCount(), 4);
    EXPECT_TRUE(preview.toPlainText().isValidUtf16());

    QTextCursor selection = preview.textCursor();
    selection.setPosition(2);
    // The document counts a final paragraph separator, so 3 below the count leaves out the last
    // two visible characters, as chopped(2) does. The breaks between the pieces must not be
    // copied.
    selection.setPosition(preview.document()->characterCount() - 3, QTextCursor::KeepAnchor);
    preview.setTextCursor(selection);
    preview.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(2).chopped(2));
}

TEST_F(MarkdownPreviewTest, OpensOnlyWebAndMailLinks) {
    show("[one](https://a.example/x)\n\n[two](file:///etc/passwd)\n\n[three](MAILTO:b@a.example)\n\n"
         "[four](/bin/sh)\n\n[five](javascript:alert(1))\n\n[six](smb://a.example)");
    // The rectangle is the caret's, in front of the word, so 5 pixels to the right lands on the
    // word.
    for (const char* word : {"one", "two", "three", "four", "five", "six"})
        QTest::mouseClick(preview.viewport(), Qt::LeftButton, {}, placeOf(word).center() + QPoint(5, 0));
    EXPECT_EQ(platform.workspace().opened, QList({QUrl("https://a.example/x"), QUrl("mailto:b@a.example")}));
}

TEST_F(MarkdownPreviewTest, ReportsADoubleClickAlsoOnAPictureThatItRemoves) {
    show(link(store("image/jpeg", sample("sideways.jpg"))));
    const QSignalSpy doubleClicks(&preview, &MarkdownPreview::doubleClicked);
    // Removes the picture under the mouse while its double click is still being handled.
    QObject::connect(&preview, &MarkdownPreview::doubleClicked, [this] { preview.setText({}); });

    QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(doubleClicks.size(), 0);
    QTest::mouseDClick(preview.windowHandle(), Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(doubleClicks.size(), 1);
    EXPECT_EQ(count<PictureView>(), 0);
}

TEST_F(MarkdownPreviewTest, ANewThemeOrTextKeepsThePlaceAndThePlayer) {
    const QString text = link(store("audio/mpeg", "")) + QString("- item\n").repeated(2'000) + "last";
    show(text);
    platform.media().opened.at(0)->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.verticalScrollBar()->maximum() > 40'000; }, 30'000));
    preview.verticalScrollBar()->setValue(40'000);

    Theme::setDark(true);
    settleViews();
    EXPECT_EQ(styleOf("last").foreground().color(), color(Ink::primary));
    Theme::setDark(false);
    show(text + " word");
    EXPECT_EQ(preview.verticalScrollBar()->value(), 40'000);
    // Still the first playback: neither the theme nor the new text opened another. A different
    // note, below, drops it and returns to the top.
    ASSERT_EQ(platform.media().opened.size(), 1U);
    EXPECT_TRUE(platform.media().opened[0]);

    makeNote("Another");
    EXPECT_EQ(preview.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(platform.media().opened[0]);
}

TEST_F(MarkdownPreviewTest, LoadsAttachmentsAsTheyComeNearAndKeepsTheTextInPlace) {
    show(link(store("image/jpeg", sample("sideways.jpg"))).repeated(200) + "marker\n" + QString("- a\n").repeated(99));
    EXPECT_THAT(count<PictureView>(), testing::AllOf(testing::Gt(1), testing::Lt(30)));

    QScrollBar& bar = *preview.verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.maximum() > bar.value() + placeOf("marker").top(); }, 30'000));
    // The top is measured in the viewport, which is still scrolled to 0, so it serves as the
    // scroll value too. Pictures above then load and grow, and the marker has to stay where it is.
    bar.setValue(placeOf("marker").top());
    settleViews();
    EXPECT_EQ(placeOf("marker").top(), 0);

    const AttachmentView* nearest = preview.findChildren<AttachmentView*>().last();
    EXPECT_GT(nearest->height(), 560);
    EXPECT_NEAR(nearest->geometry().bottom() + 1, -10, 1);
}

TEST_F(MarkdownPreviewTest, KeepsThePictureInPlaceWhenItsLinkIsRewritten) {
    const QString above = QString("Line above\n\n").repeated(300);
    const QString below = QString("- line below\n").repeated(300);
    const std::string picture = sample("sideways.jpg");
    show(above + link(store("image/jpeg", picture)) + below);
    QScrollBar& bar = *preview.verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.maximum() > 10'000; }, 30'000));
    // Down to where the top of the picture is just off the screen.
    for (int round = 0; round < 3; ++round) {
        // Repeated because the layout shifts as the picture loads. The text below ends up 500
        // down, less than the picture's height of 560, so the top of the picture is above the
        // viewport.
        bar.setValue(bar.value() + placeOf("line below").top() - 500);
        settleViews();
    }
    ASSERT_EQ(count<AttachmentView>(), 1);
    const QRect shown = find<AttachmentView>().geometry();
    const int offset = bar.value();
    ASSERT_LT(shown.top(), 0);

    // The same bytes under a new id make a view of the same size, so geometry and scroll value
    // must match exactly.
    const Uuid copy = store("image/jpeg", picture);
    show(above + link(copy) + below);

    EXPECT_EQ(bar.value(), offset);
    ASSERT_EQ(count<AttachmentView>(), 1);
    EXPECT_TRUE(find<AttachmentView>().shows(copy, "link <b>text"));
    EXPECT_EQ(find<AttachmentView>().geometry(), shown);
}

TEST_F(MarkdownPreviewTest, KeepsOnlyThePlayersThatAreNearOrUnderWay) {
    show(link(store("video/mp4", "")).repeated(40));
    const auto& players = platform.media().opened;
    ASSERT_THAT(players.size(), testing::AllOf(testing::Ge(2U), testing::Le(4U)));
    // A player that plays and one that was moved off its start both count as under way and are
    // kept when far away; the third is neither.
    players[0]->play();
    players[1]->seek(std::chrono::seconds(30));

    for (int page = 0; page < 40; ++page) {
        preview.verticalScrollBar()->triggerAction(QScrollBar::SliderPageStepAdd);
        settleViews();
        ASSERT_LE(count<AttachmentView>(), 9);
    }
    EXPECT_EQ(players.size(), 40U);
    EXPECT_TRUE(players[0] && players[1] && !players[2]);

    // The rows that have lost their views keep their room.
    const double height = preview.document()->size().height();
    // The change of theme must not shrink the rows without views, so the height holds only if
    // their sizes are remembered.
    Theme::setDark(true);
    Theme::setDark(false);
    settleViews();
    EXPECT_EQ(preview.document()->size().height(), height);
}

} // namespace
} // namespace wrenly
