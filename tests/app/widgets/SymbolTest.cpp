/*
 * Draws each symbol in the resources under both themes and looks for the accent ink among its
 * pixels.
 */
#include "app/widgets/Symbol.h"

#include <QDir>

#include <gtest/gtest.h>

namespace wrenly {
namespace {

bool hasColor(const QImage& image, const QColor& wanted) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == wanted)
                return true;
        }
    }
    return false;
}

TEST(Symbol, EverySymbolDrawsInTheInkOfTheCurrentTheme) {
    const QFileInfoList files = QDir(":/symbols").entryInfoList();
    // An empty listing would let the loop pass without a check.
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files) {
        // Made once, before the theme changes, so one icon has to follow both themes.
        const QIcon icon = symbolIcon(file.completeBaseName(), Ink::accent);
        for (const bool dark : {true, false}) {
            Theme::setDark(dark);
            EXPECT_TRUE(hasColor(icon.pixmap(64).toImage(), color(Ink::accent))) << qPrintable(file.fileName());
        }
    }
}

} // namespace
} // namespace wrenly
