/*
 * Reads one menu again and again while its item, the folders and the lock change. The lists
 * compared come from entries(), which announces the menu as about to show, so they are those of a
 * menu just opening.
 */
#include "app/notes/MoveToMenu.h"
#include "tests/app/notes/NotesFixture.h"

namespace wrenly {
namespace {

using testing::ElementsAre;

using MoveToMenuTest = NotesFixture;

TEST_F(MoveToMenuTest, OffersEveryPlaceThatTheItemCanGo) {
    const Uuid note = makeNote("Loose");
    MoveToMenu menu(model, SidebarItem::pinned(note));
    EXPECT_FALSE(menu.menuAction()->isEnabled());

    const Uuid outer = makeFolder("A");
    const Uuid middle = makeFolder("B", outer);
    makeFolder("C", middle);
    const Uuid other = makeFolder("R&D");
    EXPECT_THAT(entries(menu), ElementsAre("(Top Level)", "-", "A", "    B", "        C", "R&&D"));

    trigger(menu, "R&&D");
    EXPECT_EQ(disk->readMeta(note).folder, other);
    EXPECT_THAT(entries(menu), ElementsAre("Top Level", "-", "A", "    B", "        C", "(R&&D)"));

    menu.setItem(SidebarItem::folder(middle));
    // B can't go into itself, into C inside it, or into A where it already is.
    EXPECT_THAT(entries(menu), ElementsAre("Top Level", "-", "(A)", "(    B)", "(        C)", "R&&D"));
    trigger(menu, "Top Level");
    EXPECT_EQ(model.tree().parent(middle), std::nullopt);

    // Fills the menu first, so that the lock has something to empty.
    entries(menu);
    model.lock();
    EXPECT_TRUE(menu.actions().empty());
    EXPECT_FALSE(menu.menuAction()->isEnabled());
}

} // namespace
} // namespace wrenly
