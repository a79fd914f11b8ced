#include "app/widgets/PlainText.h"
#include "tests/support/QtPrinters.h"

#include <QKeySequence>
#include <QLocale>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace wrenly {
namespace {

TEST(PlainText, AToolTipShowsMarkupAsItStands) {
    for (const QString text : {"<img src='file:///etc/passwd'>", "a &lt; b", "R&D  <b>plans</b>", "Lock (⌘L)"}) {
        const QString tip = plainToolTip(text);
        EXPECT_EQ(Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip, text);
    }
}

TEST(PlainText, ATitleHasNoMnemonicAndNoShortcutColumn) {
    EXPECT_TRUE(QKeySequence::mnemonic(plainTitle("R&D")).isEmpty());
    EXPECT_EQ(plainTitle("a\tb\nc"), "a b c");
}

TEST(PlainText, ByteCountsUseTheUnitThatKeepsThemUnderAThousand) {
    QLocale::setDefault(QLocale::c());
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'499, "1 KB"},
        {999'500, "1 MB"},
        {1'540'000, "1.5 MB"},
        {524'288'001, "524.3 MB"},
        {1'073'741'824, "1.07 GB"},
        {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(formatByteCount(bytes), text);
}

} // namespace
} // namespace wrenly
