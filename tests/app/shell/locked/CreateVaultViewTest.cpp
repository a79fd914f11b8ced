/*
 * Drives the vault creation screen through its visible controls, then checks the model, the texts
 * on screen and the vault that results. The fixture puts the model into creating a vault before a
 * test body runs, and create() fills in the form and submits it. Folder choices take two steps: a
 * click asks the platform for a panel, and confirm() answers it. The destination has to be chosen
 * before create(), which leaves it as it stands.
 */
#include "app/platform/Conversions.h"
#include "app/shell/locked/UnlockView.h"
#include "app/widgets/Label.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Popover.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Fixtures.h"

namespace wrenly {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::Gt;
using testing::Le;
using testing::Not;

/// The number of rows of the widget's picture from the first that holds any ink to the last.
int inkHeight(QWidget& widget) {
    // The rows counted are those of the grabbed image, so they compare with font metrics only at a
    // device pixel ratio of 1.
    const QImage picture = widget.grab().toImage();
    int first = -1;
    int last = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The top left pixel stands for the background, so the widget must draw nothing in
            // that corner.
            if (picture.pixel(x, y) != picture.pixel(0, 0)) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    // A blank picture gives 0. Ink from row 3 to row 14 gives 14 - 3 + 1 = 12, with blank rows in
    // between counted too.
    return first < 0 ? 0 : last - first + 1;
}

class CreateVaultViewTest : public ShellFixture {
protected:
    // The base class is built first, so the model exists by the time the flag is set.
    CreateVaultViewTest() { model.setCreatingVault(true); }

    // The path is passed on unchecked, which lets a test choose a plain file as the destination.
    void chooseDestination(const Path& folder) {
        click(window, "Choose Destination Folder…");
        platform.panels().confirm({folder});
    }

    /// Presses Return in the name field, which is outside the password form.
    void create(const QString& name) {
        // The name goes in untrimmed, so that tests can see what becomes of the blanks around it.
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
    // Having chosen another folder first gives this button something to undo, so the path checked
    // below is its doing.
    click(window, "Default");
    EXPECT_THAT(texts(), Contains("WrenlyNotes folder on this Mac (default)"));
    // Contains compares whole texts, so "(default)" in the line above is no match. The button
    // itself has to be gone once the default is in force.
    EXPECT_THAT(texts(), Not(Contains("Default")));

    create("  ");

    ASSERT_TRUE(model.vault()) << error().toStdString();
    EXPECT_EQ(model.vault()->url(), model.registry().defaultVaultsFolder() / "My Notes");
    EXPECT_EQ(model.selectedVault().value().name, "My Notes");
    EXPECT_FALSE(model.isSharedVault());
}

TEST_F(CreateVaultViewTest, TheLocationTakesOneLineAndItsHelpTheWholePath) {
    const Path deep = home / "A rather long folder name for my writing/Another deeply nested folder/Vault place";
    const struct {
        std::optional<Path> chosen;
        Path shownInFull;
    } cases[] = {{deep, deep}, {std::nullopt, model.registry().defaultVaultsFolder()}};
    // The chosen folder comes first, because the Default button is there to click only while
    // another folder is set.
    for (const auto& [chosen, shownInFull] : cases) {
        if (chosen)
            chooseDestination(*chosen);
        else
            click(window, "Default");
        // Qt lays widgets out again through posted events, and the widths and positions below
        // depend on that.
        runPendingEvents();
        const QString full = pathToQString(shownInFull);
        Label* location = nullptr;
        for (Label* label : window.findChildren<Label*>()) {
            // The label is found by its description, because its own text may be an abbreviated
            // path.
            if (label->isVisible() && label->accessibleDescription() == full)
                location = label;
        }
        ASSERT_NE(location, nullptr) << full.toStdString();

        // Wrapped text would cover more rows than one line is high, and a label that painted
        // nothing would give 0.
        EXPECT_THAT(inkHeight(*location), AllOf(Gt(0), Le(location->fontMetrics().height())))
            << location->text().toStdString();
        // A path that simply fits would pass the check above as well. The text has to be wider
        // than its room for that check to mean anything.
        ASSERT_GT(location->fontMetrics().horizontalAdvance(location->text()), location->contentsRect().width())
            << "Too short to show that it is shortened rather than wrapped: " << location->text().toStdString();
        EXPECT_EQ(location->toolTip(), plainToolTip(full));
        const QAbstractButton& choose = button(window, "Choose Destination Folder…");
        // Each corner is in its own widget's coordinates, so both are mapped to the window before
        // the label is required to end left of the button.
        EXPECT_LT(location->mapTo(&window, location->rect().topRight()).x(),
                  choose.mapTo(&window, choose.rect().topLeft()).x());
    }
}

TEST_F(CreateVaultViewTest, ASharedVaultGoesBesideWhatTheDestinationHolds) {
    chooseDestination(home);
    EXPECT_THAT(texts(), Contains("~"));
    click(window, "Shared");

    create(" Notes ");

    ASSERT_TRUE(model.vault()) << error().toStdString();
    // The fixture's vault already sits in Notes in the home folder, so the new one gets a number.
    // The folder name loses the blanks around it, while the vault's own name keeps them.
    EXPECT_EQ(model.vault()->url(), home / "Notes 2");
    EXPECT_EQ(model.vault()->header().hint, "clue");
    EXPECT_EQ(model.selectedVault().value().name, " Notes ");
    EXPECT_TRUE(model.isSharedVault());
}

TEST_F(CreateVaultViewTest, AFailureKeepsTheFormAndCancelClearsItsMessage) {
    // No folder can be made inside a plain file, so the form is filled in properly and the failure
    // comes from the disk.
    putFile(home / "file", "not a folder");
    chooseDestination(home / "file");

    create("Mine");

    ASSERT_NE(error(), "");
    EXPECT_THAT(texts(), Contains(error()));
    // An enabled button shows that the attempt is over and the form can be sent again.
    EXPECT_TRUE(button(window, "Create Vault").isEnabled());

    click(window, "Cancel");
    EXPECT_TRUE(shown<UnlockView>(window));
    EXPECT_EQ(error(), "");
}

TEST_F(CreateVaultViewTest, WithoutAVaultItWelcomesAndTakesAnExistingOne) {
    // This was the only entry, so there is no vault to go back to and no Cancel to offer.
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

    // The box was ticked beforehand, so the suggested password completes the form. A Return that
    // also reached the form would start creating a vault.
    pressReturnOn("Suggest a strong password");
    EXPECT_NE(field(window, "Master password").text(), "");
    EXPECT_TRUE(button(window, "Create Vault").isEnabled());

    pressReturnOn("Cancel");
    EXPECT_TRUE(shown<UnlockView>(window));
    // The form could be submitted by now, so no open vault and a single entry show that Return did
    // nothing but cancel.
    EXPECT_EQ(model.vault(), nullptr);
    EXPECT_EQ(model.registry().entries().size(), 1);
}

TEST_F(CreateVaultViewTest, TheSharedExplanationTakesTheFocusAndIsReadOut) {
    click(window, "What does Shared do?");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QAccessibleInterface& focused = accessible(*focus);
    EXPECT_EQ(focused.role(), QAccessible::Dialog);
    EXPECT_EQ(focused.text(QAccessible::Name), "What does Shared do?");
    // The description is compared line by line, and further lines are allowed.
    EXPECT_THAT(focused.text(QAccessible::Description).split('\n'),
                testing::IsSupersetOf({"Shared vault",
                                       "The setting is saved in the vault itself, so every Mac that opens it treats it "
                                       "as shared. You can change it later in Settings."}));
    // Having the focus isn't enough: the popover must also be reachable from the window's
    // accessible tree.
    EXPECT_THAT(accessibleDescendants(accessible(window)), Contains(&focused));
}

TEST_F(CreateVaultViewTest, APanelMayOutliveTheScreen) {
    click(window, "Choose Destination Folder…");
    click(window, "What does Shared do?");
    ASSERT_TRUE(shown<Popover>(window));

    captureAndShow(false);
    EXPECT_FALSE(shown<Popover>(window));
    // Whatever the change of screen has put off runs first, so that the panel's answer comes after
    // it.
    runPendingEvents();
    platform.panels().confirm({home});

    EXPECT_TRUE(shown<UnlockView>(window));
}

} // namespace
} // namespace wrenly
