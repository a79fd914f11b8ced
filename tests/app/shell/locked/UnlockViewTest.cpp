/*
 * Exercises the unlock screen: password entry, the hint, the vault picker with its commands, the
 * notices shown while locked, and Touch ID. Tests act on the widgets or on the platform objects
 * behind them, then read the window's texts and the model. Several rely on the vault added last
 * being the selected one, and on a return to the application to make the screen look again at the
 * disk or prompt for a fingerprint. The last test checks path abbreviation without a window.
 */
#include "app/shell/locked/CreateVaultView.h"
#include "app/shell/locked/VaultLocationLabel.h"
#include "app/shell/locked/VaultPicker.h"
#include "app/widgets/Alert.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/AccessibleTree.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::Not;

class UnlockViewTest : public ShellFixture {
protected:
    QLineEdit& passwordField() const { return field(window, "Master password"); }
    // The result is dereferenced unchecked, so the unlock screen must be showing.
    VaultPicker& picker() const { return *shown<VaultPicker>(window); }

    QStringList pickerEntries() const {
        QStringList entries;
        for (int index = 0; index < picker().count(); ++index)
            entries << picker().itemText(index);
        return entries;
    }

    /// As the pop-up does, which reports the choice again when a screen reader listens.
    void pick(const QString& entry, int reports = 1) const {
        picker().showPopup();
        // The whole text has to match, marks included, and the first of two equal entries is
        // taken.
        const int index = picker().findText(entry);
        ASSERT_GE(index, 0);
        picker().hidePopup();
        for (int report = 0; report < reports; ++report) {
            // Setting the index doesn't emit activated(), which Qt keeps for choices by the user,
            // so the signal is sent by hand. Two reports repeat both steps for the same entry.
            picker().setCurrentIndex(index);
            emit picker().activated(index);
        }
    }

    // Makes the vault on disk before listing it. The name may be nested, as in "Old/Notes", and
    // the new vault ends up selected.
    Path addOtherVault(const Path& name, VaultStorage storage = VaultStorage::local) {
        Path folder = platform.workspace().homeFolder() / name;
        makeVault(folder, storage);
        addVault(folder);
        return folder;
    }

    void leaveAndComeBack() {
        // Going inactive first makes the second call a real change of state.
        platform.session().setApplicationActive(false);
        platform.session().setApplicationActive(true);
    }
};

TEST_F(UnlockViewTest, AWrongPasswordIsReportedAndForgottenAndTheRightOneOpens) {
    press(Qt::Key_Return);
    EXPECT_FALSE(model.isBusy());
    EXPECT_FALSE(button(window, "Unlock").isEnabled());

    // Holding the scheduler keeps the attempt unfinished, so that the disabled field and button
    // can be seen before release() lets it end.
    platform.scheduler().hold();
    QTest::keyClicks(&passwordField(), "wrong");
    press(Qt::Key_Return);
    EXPECT_FALSE(passwordField().isEnabled());
    EXPECT_FALSE(button(window, "Unlock").isEnabled());
    platform.scheduler().release();

    EXPECT_THAT(texts(), Contains("Wrong master password."));
    EXPECT_TRUE(passwordField().hasFocus());
    // An emptied field could still give the wrong password back through undo.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(passwordField().text(), "");

    QTest::keyClicks(&passwordField(), password);
    press(Qt::Key_Return);
    settle();
    EXPECT_TRUE(model.vault());
}

TEST_F(UnlockViewTest, AnotherVaultHidesTheHintAndEmptiesTheField) {
    addOtherVault("Work");
    click(window, "Show password hint");
    EXPECT_THAT(texts(), Contains("Hint: a stable"));
    passwordField().setText("half typed");
    // The focus is moved away first, as otherwise the last check would pass without the picker
    // doing anything.
    picker().setFocus();

    pick("Notes");

    EXPECT_EQ(model.selectedVaultID(), entryID);
    EXPECT_THAT(texts(), Not(Contains("Hint: a stable")));
    EXPECT_EQ(passwordField().text(), "");
    EXPECT_TRUE(passwordField().hasFocus());
}

TEST_F(UnlockViewTest, TheHintTakesTheFocusWhenTheKeyboardShowsIt) {
    // Shown by click(), the hint must leave the focus where it was, in the password field.
    passwordField().setFocus();
    click(window, "Show password hint");
    EXPECT_TRUE(passwordField().hasFocus());
    click(window, "Hide password hint");

    QAbstractButton& hintButton = button(window, "Show password hint");
    // The button is reached as if by Tab and pressed with Space, so the hint is shown by the
    // keyboard alone. The focus then moves to the hint, where a screen reader reads it.
    hintButton.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&hintButton, Qt::Key_Space);
    const auto* hint = qobject_cast<QLabel*>(QApplication::focusWidget());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), "Hint: a stable");
}

TEST_F(UnlockViewTest, VaultsAreMarkedAsTheyAreOnDisk) {
    const QString warning = "This vault isn't reachable. Is the drive connected?";
    addOtherVault("Team", VaultStorage::shared);
    const Path drive = addOtherVault("Drive");
    EXPECT_THAT(texts(), Not(Contains(warning)));

    // The folder vanishes without the model being told, so the marks are expected only after the
    // application becomes active again.
    std::filesystem::remove_all(drive);
    leaveAndComeBack();

    // The empty text is the separator, which QComboBox counts as an item. The last command names
    // Drive because that is the selected vault.
    EXPECT_EQ(pickerEntries(), QStringList({"Notes", "Team  (shared)", "Drive  (unavailable)", "", "New vault…",
                                            "Add existing vault…", "Remove “Drive” from list…"}));
    EXPECT_THAT(texts(), Contains(warning));
    EXPECT_THAT(texts(), Not(Contains("Show password hint")));
}

TEST_F(UnlockViewTest, ThePickerIsLabelledForAssistiveTools) {
    QStringList labels;
    // A label that merely stands beside the picker would not be listed here; the two have to be
    // related.
    for (const auto& [label, relation] : accessible(picker()).relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    EXPECT_THAT(labels, testing::ElementsAre("Vault"));
}

TEST_F(UnlockViewTest, VaultsOfTheSameNameAreToldApartByTheirFolders) {
    addOtherVault("Old/Notes");
    EXPECT_EQ(pickerEntries().mid(0, 2), QStringList({"Notes", "Notes"}));

    picker().showPopup();
    QStringList told;
    for (QAccessibleInterface* each : accessibleDescendants(accessible(*picker().view()))) {
        // The filter leaves out the commands, whose names differ.
        if (each->role() == QAccessible::ListItem && each->text(QAccessible::Name) == "Notes")
            told << each->text(QAccessible::Description);
    }
    picker().hidePopup();
    EXPECT_EQ(told, QStringList({"~/Notes", "~/Old/Notes"}));
    // Closed, the picker describes the selected vault, which is the one added last.
    EXPECT_EQ(accessible(picker()).text(QAccessible::Description), "~/Old/Notes");
}

TEST_F(UnlockViewTest, RemovingAVaultAsksFirstAndLeavesItsFiles) {
    // One choice reported twice must ask only once, hence the count of visible alerts below.
    pick("Remove “Notes” from list…", 2);
    // A command isn't a vault, so the picker goes back to showing the selected one.
    EXPECT_EQ(picker().currentText(), "Notes");
    EXPECT_EQ(std::ranges::count_if(window.findChildren<Alert*>(), &QWidget::isVisible), 1);
    EXPECT_THAT(texts(), Contains("Remove “Notes” from the list?"));
    click(*shown<Alert>(window), "Cancel");
    EXPECT_EQ(model.registry().entries().size(), 1U);

    pick("Remove “Notes” from list…");
    click(window, "Remove from List");
    // Notes was the only entry, so the screen for creating a vault takes over, while the files
    // stay on disk.
    EXPECT_TRUE(shown<CreateVaultView>(window));
    EXPECT_TRUE(Vault::exists(vaultFolder));
}

TEST_F(UnlockViewTest, NewVaultLeavesTheErrorBehind) {
    unlock("wrong");
    pick("New vault…");
    EXPECT_THAT(texts(), Contains("New vault"));
    EXPECT_EQ(error(), "");
}

TEST_F(UnlockViewTest, SharedItemsAreCountedAsTheyArrive) {
    unlock();
    model.lock();
    // The second item arrives with the notice already on screen, so the text has to change from
    // one item to two in place.
    for (const char* notice : {"1 shared item waits in the inbox.", "2 shared items wait in the inbox."}) {
        model.saveShared(QString("Shared"));
        settle();
        EXPECT_THAT(texts(), Contains(notice));
    }
}

TEST_F(UnlockViewTest, TouchIDIsOfferedOnComingBackAndWhileThereIsAReader) {
    unlock();
    model.enableTouchID();
    platform.biometrics().answer(Biometrics::Reply::matched);
    settle();
    model.lock();
    // A prompt put off by locking would show up here. Locking must not bring one by itself.
    runPendingEvents();
    EXPECT_FALSE(platform.biometrics().isPrompting());

    advance(3s);
    leaveAndComeBack();
    ASSERT_TRUE(platform.biometrics().isPrompting());
    platform.biometrics().answer(Biometrics::Reply::cancelled);
    settle();

    // A cancelled prompt leaves the button as the way to ask again.
    click(window, "Unlock with Touch ID");
    platform.biometrics().answer(Biometrics::Reply::matched);
    settle();
    EXPECT_TRUE(model.vault());

    model.lock();
    // This is a plain field, so the change has to be announced by hand.
    platform.biometrics().available = false;
    emit platform.biometrics().availabilityDidChange();
    EXPECT_THAT(texts(), Not(Contains("Unlock with Touch ID")));
}

TEST(VaultLocationLabelTest, TheHomeFolderBecomesATilde) {
    EXPECT_EQ(abbreviatedPath("/home/ann", "/home/ann"), "~");
    EXPECT_EQ(abbreviatedPath("/home/ann/Vaults", "/home/ann/"), "~/Vaults");
    EXPECT_EQ(abbreviatedPath("/backup/home/ann/Vaults", "/home/ann"), "/backup~/Vaults");
    // The folder anna begins with the same letters as ann but is a different one, so a match has
    // to end where a folder name ends.
    EXPECT_EQ(abbreviatedPath("/home/anna/Vaults", "/home/ann"), "/home/anna/Vaults");
    EXPECT_EQ(abbreviatedPath("/srv/Vaults", "/"), "/srv/Vaults");
}

} // namespace
} // namespace wrenly
