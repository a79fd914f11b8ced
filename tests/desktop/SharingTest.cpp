/*
 * Runs the program as a separate process, mostly with `--save`, and checks its exit status, its
 * error text and what reaches the vault. The tests differ in what the new process finds: an
 * unlocked instance, a locked one, none, or a bus name that nobody answers for. What is shared
 * with a locked vault waits in the inbox on disk, where `waitingItems` counts it, and unlocking
 * turns it into notes.
 */
#include "core/attachments/AttachmentMeta.h"
#include "tests/desktop/DesktopFixture.h"

#include <QBuffer>

#include <fstream>

namespace wrenly {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::StartsWith;
using testing::UnorderedElementsAre;

class Sharing : public DesktopFixture {
protected:
    // Dereferences `vault`, so a test has to add one before it counts.
    std::size_t waitingItems() const { return Vault::inboxItems({vault->inboxURL()}).size(); }

    // The stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before another process gets the path.
    std::string makeFile(const std::string& name) const {
        const Path file = desktop.home() / name;
        std::ofstream(file) << "contents";
        return file;
    }

    // Looks for `message` anywhere in the errors, so a path or other detail may stand around it. A
    // failed save ends with 1, while wrong usage ends with 2.
    void expectFailure(const Command& arguments, std::string_view input, const std::string& message) {
        const Desktop::Result result = program.run(arguments, input);
        EXPECT_EQ(result.status, 1) << message;
        EXPECT_THAT(result.errors, HasSubstr(message));
    }
};

TEST_F(Sharing, HelpVersionAndUsageNeedNoDisplay) {
    // Has to come before the runs, as a process is given the environment as it is when it starts.
    desktop.environment()["DISPLAY"] = ":nothing";
    const Desktop::Result help = program.run({"--help"});
    const Desktop::Result version = program.run({"--version"});
    const Desktop::Result unknown = program.run({"--frobnicate"});

    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, StartsWith("Usage: wrenlynotes"));
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.output, testing::MatchesRegex("WrenlyNotes [0-9.]+\n"));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.errors, HasSubstr(help.output));
}

TEST_F(Sharing, StartingAgainBringsTheWindowBack) {
    startUnlocked();
    desktop.closeWindow(Program::windowTitle);

    // This second process ends with 0 instead of staying, so the window that comes back belongs to
    // the first.
    EXPECT_EQ(program.run({}).status, 0);

    waitUntilLocked();
    unlock();
}

TEST_F(Sharing, SaveStartsAnInstanceAndReturnsWithTheItemOnDisk) {
    vault = program.addVault();

    // No instance has been started yet, so this run has to bring one up, and its window then
    // reports the waiting item.
    const Desktop::Result result = program.run({"--save", "-"}, "shared while locked");

    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(waitingItems(), 1U);
    screen.waitFor("1 shared item waits in the inbox.");
    unlock();
    // The note ends in a line break that the input did not have.
    EXPECT_THAT(noteTexts(*vault), ElementsAre("shared while locked\n"));
}

TEST_F(Sharing, FilesAddressesAndPicturesReachTheOpenVault) {
    startUnlocked();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QBuffer png;
    picture.save(&png, "PNG");

    // Four kinds of source in one call: a path with characters that mean something in a URL, a web
    // address, a file URL, and `-` for standard input, which carries the PNG.
    const Desktop::Result result = program.run(
        {"--save", makeFile("100% #1?.txt"), "https://example.org/page", "file://" + makeFile("b.pdf"), "-"},
        png.data().toStdString());

    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_THAT(noteTexts(*vault), Contains("https://example.org/page\n"));
    const auto named = [](const char* name) { return Field(&AttachmentMeta::name, name); };
    // The web address became a note, so three attachments remain of the four items. The picture
    // came without a name and is listed as `Image.png`.
    EXPECT_THAT(vault->loadAttachments(),
                UnorderedElementsAre(named("100% #1?.txt"), named("b.pdf"), named("Image.png")));
}

TEST_F(Sharing, TheSenderHearsOfEveryFailure) {
    vault = program.addVault();
    program.start();

    expectFailure({"--save", "-"}, " \n", "Nothing WrenlyNotes can save was shared.");
    expectFailure({"--save", desktop.home() / "missing.txt"}, {}, "Couldn't save what you shared: ");
    EXPECT_EQ(waitingItems(), 0U);

    // One bad item fails the run but does not hold back the others: the status is 1, yet `a.txt`
    // raises the count from 0 to 1.
    expectFailure({"--save", desktop.home(), makeFile("a.txt")}, {}, "is a folder and wasn't saved.");
    EXPECT_EQ(waitingItems(), 1U);

    remove_all(vault->url());
    expectFailure({"--save", "-"}, "text", VaultError(VaultError::notAVault).what());
    // A failed save must not create the vault's folder anew.
    EXPECT_FALSE(exists(vault->url()));
}

TEST_F(Sharing, SaveDoesWithoutAnInstanceThatIsQuitting) {
    // To its last moment, an instance has its name but takes no requests.
    vault = program.addVault();
    desktop.bus().takeName(Program::busName);

    const Desktop::Result result = program.run({"--save", "-"}, "text");

    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(waitingItems(), 1U);
}

TEST_F(Sharing, SaysInItsOwnWordsThatWhatWasSharedIsMoreThanMemoryHolds) {
    vault = program.addVault();
    // `ulimit -v` counts in KiB, so the program may use 614,400,000 bytes of address space while
    // `head` sends it 734,003,200. A pipeline ends with the status of its last command, so the
    // status checked is the program's.
    const std::string limited = "ulimit -v 600000; head -c 700M /dev/zero | exec " + Program::path() + " --save -";
    const Desktop::Result result = desktop.run({"sh", "-c", limited}, {});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.errors, HasSubstr(unexpectedFailure));
    EXPECT_EQ(waitingItems(), 0U);
}

TEST_F(Sharing, SaveNeedsNoDisplay) {
    vault = program.addVault();
    // Covers an empty display name and one that cannot be opened. `env` sets it for the one run
    // and leaves the desktop's environment alone.
    for (const char* display : {"", ":nothing"}) {
        const Desktop::Result result =
            desktop.run({"env", std::string("DISPLAY=") + display, Program::path(), "--save", "-"}, "text");
        EXPECT_EQ(result.status, 0) << result.errors;
    }
    EXPECT_EQ(waitingItems(), 2U);
}

} // namespace
} // namespace wrenly
