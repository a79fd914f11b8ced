/*
 * Checks the decoding of pictures from bytes: they come out upright and within the size asked for,
 * junk and oversized claims give a null image, and an SVG draws only what it carries itself. The
 * SVG cases judge the result by the colour of its centre.
 */
#include "app/notes/preview/Picture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace wrenly {
namespace {

QByteArray encoded(QSize size, const QColor& color, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    image.save(&buffer, format);
    return buffer.data();
}

TEST(Picture, IsUprightAndNoLargerThanAskedFor) {
    // Stored 40 by 20 with red at the left, and tagged to be turned clockwise.
    const auto sideways = QByteArray::fromStdString(contentsOf(fixturePath("media/sideways.jpg")));
    const QImage whole = decodePicture(sideways, {100, 100});
    ASSERT_EQ(whole.size(), QSize(20, 40));
    EXPECT_GT(whole.pixelColor(10, 5).red(), 180);
    EXPECT_GT(whole.pixelColor(10, 35).blue(), 180);
    // Half of 20 by 40 fits the height of 20. The line below shrinks 4000 by 1 to a fortieth, and
    // the height stays at one pixel instead of rounding to none.
    EXPECT_EQ(decodePicture(sideways, {100, 20}).size(), QSize(10, 20));
    EXPECT_EQ(decodePicture(encoded({4000, 1}, Qt::red, "png"), {100, 100}).size(), QSize(100, 1));
}

TEST(Picture, RefusesJunkAndBombs) {
    QByteArray bomb = encoded({8, 8}, Qt::red, "jpeg");
    char* frameHeader = bomb.data() + bomb.indexOf("\xFF\xC0");
    // After the two bytes of the marker come two of length and one of precision, then height and
    // width. They now claim 3.6 billion pixels for a tiny file.
    qToBigEndian<quint16>(60'000, frameHeader + 5);
    qToBigEndian<quint16>(60'000, frameHeader + 7);

    for (const QByteArray& bytes : {QByteArray(), QByteArray("no picture"), QByteArray("<svg"), bomb})
        EXPECT_TRUE(decodePicture(bytes, {100, 100}).isNull());
}

TEST(Picture, SvgLoadsNothingButWhatItEmbeds) {
    const TemporaryFolder folder;
    const QByteArray red = encoded({8, 8}, Qt::red, "png");
    const QString png = (folder / "red.png").c_str();
    const QString css = (folder / "red.css").c_str();
    putFile(png.toStdString(), red.toStdString());
    putFile(css.toStdString(), "rect { fill: red }");

    const auto svg = [](const QString& prologue, const QString& href) {
        // The image lies over the blue rectangle and covers it, so blue in the centre means that
        // it was not drawn.
        return QString(R"(%1<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
                               viewBox="0 0 8 8"><g fill="blue"><rect width="8" height="8"/></g>
                          <image width="8" height="8" xlink:href="%2"/></svg>)")
            .arg(prologue, href)
            .toUtf8();
    };
    const auto colorOf = [](const QByteArray& bytes) { return decodePicture(bytes, {16, 16}).pixelColor(8, 8); };

    EXPECT_EQ(colorOf(svg({}, "data:image/png;base64," + red.toBase64())), Qt::red);
    EXPECT_EQ(colorOf(svg({}, png)), Qt::blue);
    EXPECT_EQ(colorOf(svg("<!DOCTYPE svg [<!ENTITY file '" + png + "'>]>", "&file;")), Qt::blue);
    EXPECT_EQ(colorOf(svg("<?xml-stylesheet type=\"text/css\" href=\"" + css + "\"?>", {})), Qt::blue);
    // Lime would show that the nested SVG was drawn, and red that it reached the file; blue rules
    // out both.
    EXPECT_EQ(colorOf(svg({}, "data:image/png;base64," + svg({}, png).replace("blue", "lime").toBase64())), Qt::blue);
}

TEST(Picture, PrintsNothingOfAFaultyFile) {
    // Both references in the SVG lead nowhere, and no message about them may reach the error
    // output.
    testing::internal::CaptureStderr();
    decodePicture(
        R"svg(<svg viewBox="0 0 8 8"><use href="#secret"/><rect width="8" height="8" fill="url(#secret)"/></svg>)svg",
        {16, 16});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace wrenly
