#include "app/shell/locked/UnlockView.h"
#include "app/widgets/Popover.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/Fixtures.h"

namespace wrenly {
namespace {

using testing::Contains;
using testing::Not;

class CreateVaultViewTest : public ShellFixture {
protected:
    CreateVaultViewTest() { model.setCreatingVault(true); }

    void chooseDestination(const Path& folder) {
        click(window, "Choose Destination Folder…");
        platform.panels().confirm({folder});
    }

    /// Presses Return in the name field, which is outside the password form.
    void create(const QString& name) {
        field(window, "Vault name").setText(name);
        field(window, "Master password").setText(password);
        field(window, "Confirm password").setText(password);
        field(window, "Hint (optional, stored unencrypted)").setText("clue");
        click(window, "I understand there is no way to recover a forgotten password. Lose it and the notes are gone.");
        QTest::keyClick(&field(window, "Vault name"), Qt::Key_Return);
        settle();
    }

    const Path home = platform.workspace().homeFolder();
};

TEST_F(CreateVaultViewTest, ABlankNameMakesMyNotesInTheDefaultFolder) {
    chooseDestination(home);
    click(window, "Default");
    EXPECT_THAT(texts(), Contains("WrenlyNotes folder on this Mac (default)"));
    EXPECT_THAT(texts(), Not(Contains("Default")));

    create("  ");

    ASSERT_TRUE(model.vault()) << error().toStdString();
    EXPECT_EQ(model.vault()->url(), model.registry().defaultVaultsFolder() / "My Notes");
    EXPECT_EQ(model.selectedVault().value().name, "My Notes");
    EXPECT_FALSE(model.isSharedVault());
}

TEST_F(CreateVaultViewTest, ASharedVaultGoesBesideWhatTheDestinationHolds) {
    chooseDestination(home);
    EXPECT_THAT(texts(), Contains("~"));
    click(window, "Shared");

    create(" Notes ");

    ASSERT_TRUE(model.vault()) << error().toStdString();
    EXPECT_EQ(model.vault()->url(), home / "Notes 2");
    EXPECT_EQ(model.vault()->header().hint, "clue");
    EXPECT_EQ(model.selectedVault().value().name, " Notes ");
    EXPECT_TRUE(model.isSharedVault());
}

TEST_F(CreateVaultViewTest, AFailureKeepsTheFormAndCancelClearsItsMessage) {
    putFile(home / "file", "not a folder");
    chooseDestination(home / "file");

    create("Mine");

    ASSERT_NE(error(), "");
    EXPECT_THAT(texts(), Contains(error()));
    EXPECT_TRUE(button(window, "Create Vault").isEnabled());

    click(window, "Cancel");
    EXPECT_TRUE(shown<UnlockView>(window));
    EXPECT_EQ(error(), "");
}

TEST_F(CreateVaultViewTest, WithoutAVaultItWelcomesAndTakesAnExistingOne) {
    model.removeVault(entryID);
    EXPECT_THAT(texts(), Contains("Welcome to WrenlyNotes"));
    EXPECT_THAT(texts(), Not(Contains("Cancel")));

    click(window, "Add existing vault…");
    platform.panels().confirm({vaultFolder});
    EXPECT_TRUE(shown<UnlockView>(window));
}

TEST_F(CreateVaultViewTest, ReturnOnAFocusedButtonPressesThatButtonOnly) {
    click(window, "I understand there is no way to recover a forgotten password. Lose it and the notes are gone.");
    const auto pressReturnOn = [this](const QString& name) {
        QAbstractButton& target = button(window, name);
        target.setFocus();
        QTest::keyClick(&target, Qt::Key_Return);
        settle();
    };

    pressReturnOn("Suggest a strong password");
    EXPECT_NE(field(window, "Master password").text(), "");
    EXPECT_TRUE(button(window, "Create Vault").isEnabled());

    pressReturnOn("Cancel");
    EXPECT_TRUE(shown<UnlockView>(window));
    EXPECT_EQ(model.vault(), nullptr);
    EXPECT_EQ(model.registry().entries().size(), 1);
}

TEST_F(CreateVaultViewTest, APanelMayOutliveTheScreen) {
    click(window, "Choose Destination Folder…");
    click(window, "What does Shared do?");
    ASSERT_TRUE(shown<Popover>(window));

    captureAndShow(false);
    EXPECT_FALSE(shown<Popover>(window));
    runPendingEvents();
    platform.panels().confirm({home});

    EXPECT_TRUE(shown<UnlockView>(window));
}

} // namespace
} // namespace wrenly
