/*
 * Walks through a first day in one long test: creating a vault, writing notes, sorting one into a
 * folder, searching, locking, quitting and starting again. The steps build on each other, so their
 * order matters. Actions go through the screen, while a second handle on the same vault shows what
 * has been saved.
 */
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

using testing::ElementsAre;

/// What a new user does on the first day, with nothing prepared.
class Journey : public DesktopFixture {
protected:
    void createVault() {
        screen.waitFor("Welcome to WrenlyNotes");
        desktop.type(Program::password);
        click("Confirm password");
        desktop.type(Program::password);
        click("I understand there is no way to recover a forgotten password. Lose it and the notes are gone.");
        desktop.press("Return");
        waitUntilUnlocked();
        // The folder exists only once the program has made the vault. Setting `vault` here also
        // keeps the later `startUnlocked()` from adding another one.
        vault = Vault::unlock(desktop.home() / ".local/share/wrenlynotes/Vaults/My Notes", Program::password);
    }

    void writeNotes() {
        typeNewNote("Groceries\nmilk");
        // The caret is at the end of "milk", so the selection covers the last line only and the
        // title stays plain.
        desktop.press("shift+Home ctrl+b");
        waitFor("the formatting", [&] { return focusedText() == "Groceries\n**milk**"; });
        typeNewNote("Diary");
    }

    void dragIntoNewFolder(const std::string& title) {
        desktop.press("ctrl+shift+n");
        screen.waitFor("Cancel");
        desktop.type("Errands\n");
        // "Cancel" belongs to the dialog for the name, which has to be gone before the mouse can
        // drag between the rows.
        waitFor("the folder", [&] { return row("Errands") && !shows("Cancel"); });
        desktop.drag(row(title).value().frame.center(), row("Errands").value().frame.center());

        const Uuid folder = vault->loadFolders().at(0).id;
        waitFor("the note to move", [&] {
            return std::ranges::any_of(
                vault->loadNotes(), [&](const NoteMeta& note) { return note.title == title && note.folder == folder; });
        });
    }

    // The role may be that of a list, tree or other item. The name is compared by its start, since
    // a row may read out more than its title.
    std::optional<Element> row(const std::string& title) {
        for (const Element& element : screen.elements()) {
            if (element.role.ends_with(" item") && element.name.starts_with(title))
                return element;
        }
        return std::nullopt;
    }
};

TEST_F(Journey, FromTheFirstStartToTheSecond) {
    program.start();
    createVault();
    writeNotes();
    dragIntoNewFolder("Groceries");

    click("Search", "text");
    desktop.type("groc");
    waitFor("the search", [&] { return row("Groceries") && !row("Diary"); });

    desktop.press("ctrl+l");
    waitUntilLocked();
    // A locked window must not leave the titles readable on the screen.
    EXPECT_FALSE(row("Groceries"));
    desktop.type("not the password\n");
    screen.waitFor("Wrong master password.");
    unlock();

    desktop.press("ctrl+q");
    ASSERT_EQ(program.process()->wait(), 0);
    startUnlocked();

    waitFor("the notes", [&] { return row("Errands") && row("Groceries") && row("Diary"); });
    desktop.click(row("Groceries").value().frame.center());
    // The note opens from the list in its preview, and these keys switch to the editor.
    desktop.press("ctrl+e");
    click("Note text");
    waitFor("the note in the editor", [&] { return focusedText() == "Groceries\n**milk**"; });
    EXPECT_THAT(noteTexts(*vault), ElementsAre("Diary", "Groceries\n**milk**"));
}

} // namespace
} // namespace wrenly
