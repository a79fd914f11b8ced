/*
 * Checks the helpers that prepare text for places where Qt would otherwise read something into it,
 * along with byte counts and spoken key names.
 */
#include "app/widgets/PlainText.h"
#include "tests/support/QtPrinters.h"

#include <QAccessible>
#include <QKeySequence>
#include <QLocale>
#include <QPushButton>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace wrenly {
namespace {

TEST(PlainText, AToolTipShowsMarkupAsItStands) {
    for (const QString text : {"<img src='file:///etc/passwd'>", "a &lt; b", "R&D  <b>plans</b>", "Lock (⌘L)"}) {
        const QString tip = plainToolTip(text);
        // Reads the tip as Qt would, as markup only if it looks like it. The original has to come
        // back, double blanks included.
        EXPECT_EQ(Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip, text);
    }
}

TEST(PlainText, ATitleHasNoMnemonicAndNoShortcutColumn) {
    // Left as it stands, "R&D" would make D a mnemonic, and a tab would start a menu's shortcut
    // column.
    EXPECT_TRUE(QKeySequence::mnemonic(plainTitle("R&D")).isEmpty());
    EXPECT_EQ(plainTitle("a\tb\nc"), "a b c");
}

TEST(PlainText, ByteCountsUseTheUnitThatKeepsThemUnderAThousand) {
    // The expected texts need a decimal point, whatever the machine's own locale.
    QLocale::setDefault(QLocale::c());
    // Units go by thousands, and rounding can move a count up: 999'500 bytes would round to 1000
    // KB and so become 1 MB. Megabytes show one decimal, gigabytes and above two.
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

TEST(PlainText, KeysAreSpokenAsTheDesktopNamesThem) {
    // ⌘ is spoken as Ctrl, ⌥ as Alt and ⌃ as Super. A comma right after ⌘ is a key, not
    // punctuation.
    const std::vector<std::pair<QString, QString>> cases{
        {"New note (⌘N)", "New note (Ctrl+N)"},
        {"New folder inside “A / B” (⇧⌘N)", "New folder inside “A / B” (Ctrl+Shift+N)"},
        {"Delete note… (⌘⌫)", "Delete note… (Ctrl+Backspace)"},
        {"⌘B ⌘I ⇧⌘X", "Ctrl+B Ctrl+I Ctrl+Shift+X"},
        {"Code (⌥⌘C), or press ⌘, then ⌘?.", "Code (Ctrl+Alt+C), or press Ctrl+, then Ctrl+?."},
        {"New note: ⌃⌥⌘N", "New note: Ctrl+Alt+Super+N"},
        {"⌃⌥⌘Space and ⌃⇧F12 and ⌥⌘↩", "Ctrl+Alt+Super+Space and Shift+Super+F12 and Ctrl+Alt+Return"},
        {"Close note (Esc)", "Close note (Esc)"},
    };
    for (const auto& [shown, spoken] : cases)
        EXPECT_EQ(spokenKeys(shown), spoken);

    // A button with text keeps it as its name and gets the help as its description. One with only
    // a symbol takes the help as its name.
    QPushButton withText("Folder");
    setHelp(&withText, "New folder (⇧⌘N)");
    QPushButton symbolOnly;
    setHelp(&symbolOnly, "Lock (⌘L)");
    EXPECT_EQ(withText.toolTip(), "New folder (⇧⌘N)");
    EXPECT_EQ(withText.accessibleDescription(), "New folder (Ctrl+Shift+N)");
    EXPECT_EQ(symbolOnly.toolTip(), "Lock (⌘L)");
    EXPECT_EQ(symbolOnly.accessibleName(), "Lock (Ctrl+L)");
    // Else it would be described by its tool tip.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&symbolOnly)->text(QAccessible::Description), "Lock (Ctrl+L)");
}

} // namespace
} // namespace wrenly
