/*
 * Checks how key combinations for two actions are stored, grabbed from the system and made from
 * key events. The fake platform holds both ends: its defaults keep the JSON under "hotKey.1" for
 * newNote and "hotKey.2" for newNoteFromClipboard, and its hotKeys() lists what is grabbed under
 * the same numbers. A restart is played by building another GlobalHotKeys on the same platform.
 */
#include "app/model/GlobalHotKeys.h"
#include "tests/support/FakePlatform.h"

#include <gmock/gmock.h>

namespace wrenly {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using enum GlobalHotKeys::Action;

// The modifiers are a sum of bits: 0x1000 for ⌃, 0x800 for ⌥ and 0x100 for ⌘ make 0x1900, shown as
// ⌃⌥⌘.
const KeyCombo defaultN{45, 0x1900, "N"};
const KeyCombo defaultV{9, 0x1900, "V"};

class GlobalHotKeysTest : public testing::Test {
protected:
    FakePlatform platform;
    GlobalHotKeys hotKeys{platform};
};

TEST_F(GlobalHotKeysTest, ReadsWhatIsStoredAndTakesAnythingElseForOff) {
    // 768 is 0x300, which is ⇧ (0x200) and ⌘ (0x100). 4294967296 is 2^32, one more than 32 bits
    // hold. A value that can't be read means off, not the default; the default is for an action
    // with nothing stored, as newNote shows below.
    const std::vector<std::pair<QByteArray, QString>> cases{
        {R"({"combo":{"keyCode":49,"modifiers":768,"key":"Space"}})", "⇧⌘Space"},
        {"{}", "Off"},
        {"garbage", "Off"},
        {R"({"combo":{"keyCode":49,"modifiers":768}})", "Off"},
        {R"({"combo":{"keyCode":-1,"modifiers":768,"key":"K"}})", "Off"},
        {R"({"combo":{"keyCode":4294967296,"modifiers":768,"key":"K"}})", "Off"},
    };
    for (const auto& [stored, shown] : cases) {
        platform.defaults().setValue("hotKey.2", stored);
        const GlobalHotKeys restarted(platform);
        EXPECT_EQ(restarted.displayString(newNoteFromClipboard), shown) << stored.toStdString();
        EXPECT_EQ(restarted.displayString(newNote), "⌃⌥⌘N");
    }
}

TEST_F(GlobalHotKeysTest, ACombinationMovesFromTheOtherActionForGood) {
    hotKeys.registerAll();
    EXPECT_TRUE(platform.defaults().values.isEmpty());

    hotKeys.setCombo(defaultN, newNoteFromClipboard);

    EXPECT_THAT(platform.hotKeys().grabbed, ElementsAre(Pair(2U, Pair(45U, 0x1900U))));
    // The action that lost its combination is stored as off. Were nothing stored, a restart would
    // give it its default again, and both actions would claim the same keys.
    EXPECT_EQ(platform.defaults().value("hotKey.1").toByteArray(), "{}");
    EXPECT_THAT(GlobalHotKeys(platform).combos(), ElementsAre(Pair(newNoteFromClipboard, defaultN)));
}

TEST_F(GlobalHotKeysTest, RestoringTheDefaultsWorksAfterASwap) {
    hotKeys.setCombo(defaultN, newNoteFromClipboard);
    // Now each action holds the other's default, so restoring has to release both before either
    // can be grabbed anew.
    hotKeys.setCombo(defaultV, newNote);

    hotKeys.restoreDefaults();

    EXPECT_THAT(hotKeys.unavailable(), IsEmpty());
    EXPECT_THAT(platform.hotKeys().grabbed, ElementsAre(Pair(1U, Pair(45U, 0x1900U)), Pair(2U, Pair(9U, 0x1900U))));
    // Restoring removes the stored values instead of writing the defaults out.
    EXPECT_TRUE(platform.defaults().values.isEmpty());
}

TEST_F(GlobalHotKeysTest, ARefusedCombinationIsKeptAndMarkedUntilItChanges) {
    // The combination is taken before registerAll() runs, so the grab is refused.
    platform.hotKeys().taken.insert({45, 0x1900});
    hotKeys.registerAll();
    EXPECT_THAT(hotKeys.unavailable(), ElementsAre(newNote));
    EXPECT_EQ(hotKeys.combos().at(newNote), defaultN);

    hotKeys.setCombo(std::nullopt, newNote);
    EXPECT_THAT(hotKeys.unavailable(), IsEmpty());
}

TEST_F(GlobalHotKeysTest, AKeyPressMakesACombinationOnlyWithARealModifier) {
    const auto combo = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The event's text is a control character throughout, yet the labels come out as K, ↩ and
        // A, so they can't come from that text.
        return KeyCombo::fromEvent(QKeyEvent(QEvent::KeyPress, key, modifiers, "\x0b"), platform.hotKeys());
    };
    EXPECT_EQ(combo(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier), (KeyCombo{40, 0x300, "K"}));
    EXPECT_EQ(combo(Qt::Key_Return, Qt::AltModifier), (KeyCombo{36, 0x800, "↩"}));
    EXPECT_EQ(combo(Qt::Key_A, Qt::MetaModifier), (KeyCombo{0, 0x1000, "A"}));
    EXPECT_FALSE(combo(Qt::Key_K, Qt::ShiftModifier));
    EXPECT_FALSE(combo(Qt::Key_K, Qt::NoModifier));
    // A modifier key pressed by itself is no combination, although its own modifier is set.
    EXPECT_FALSE(combo(Qt::Key_Control, Qt::ControlModifier));
}

} // namespace
} // namespace wrenly
