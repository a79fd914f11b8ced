/*
 * Tests the settings window against the model, the stored defaults, the vault's header and the
 * platform's hot keys. Controls are found by the name a user or screen reader would go by, and the
 * password sheet is searched through the same view, being its child. Password tests open the
 * sheet, fill in the form and submit it, then use settle() to let the change finish. Recorder
 * tests compare the grabbed hot keys during and after a recording, so the fixture registers them
 * before showing the window.
 */
#include "app/model/GlobalHotKeys.h"
#include "app/shell/forms/ErrorText.h"
#include "app/shell/forms/NewPasswordForm.h"
#include "app/shell/settings/ChangePasswordSheet.h"
#include "app/shell/settings/SettingsWindow.h"
#include "app/shell/settings/ShortcutRecorder.h"
#include "app/widgets/Switch.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/ModelFixture.h"

#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace wrenly {
namespace {

using Action = GlobalHotKeys::Action;
using testing::ElementsAre;

class Settings : public ModelFixture {
protected:
    Settings() {
        hotKeys.registerAll();
        view.show();
    }

    /// The control with this accessible name or title.
    template <typename Control>
    Control& control(const QString& name) {
        // Hidden controls are searched too, and the first match wins. A control without a text
        // property yields an invalid value, which matches no name.
        for (Control* each : view.findChildren<Control*>()) {
            if (each->accessibleName() == name || each->property("text") == name)
                return *each;
        }
        // A reference can't be null, so a missing control ends the test with an exception that
        // carries its name.
        throw std::runtime_error("No control is called " + name.toStdString());
    }

    ShortcutRecorder& record(Action action) {
        // The recorders are told apart by position: the first is for a new note, the second for
        // the other action.
        ShortcutRecorder* recorder = view.findChildren<ShortcutRecorder*>().at(action == Action::newNote ? 0 : 1);
        // A click on the recorder that is already recording ends the recording, which one test
        // uses as a way out.
        recorder->findChild<QPushButton*>()->click();
        return *recorder;
    }

    // The sheet may be destroyed during a test. A QPointer then turns null, where a plain pointer
    // would dangle.
    QPointer<ChangePasswordSheet> openSheet() {
        view.showTab(SettingsView::vault);
        control<QPushButton>("Change…").click();
        auto* sheet = view.findChild<ChangePasswordSheet*>();
        // Keys go to the window that is active.
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        return sheet;
    }

    // Declared before the view, which is built with it, so that the view is also destroyed first.
    GlobalHotKeys hotKeys{platform};
    SettingsView view{model, hotKeys};
};

TEST_F(Settings, PickersAndSwitchesStoreAtOnceAndShowWhatIsStored) {
    EXPECT_EQ(control<QComboBox>("Lock after idle").currentText(), "5 minutes");
    // One step down goes from 5 to 10 minutes, and End below picks the last entry, which is stored
    // as dark.
    QTest::keyClick(&control<QComboBox>("Lock after idle"), Qt::Key_Down);
    QTest::keyClick(&control<QComboBox>("Appearance"), Qt::Key_End);
    control<Switch>("Blur notes when WrenlyNotes is in the background").click();
    view.showTab(SettingsView::shortcuts);
    control<Switch>("Show WrenlyNotes in the menu bar").click();

    EXPECT_EQ(platform.defaults().value("autoLockMinutes"), 10);
    EXPECT_EQ(platform.defaults().value("appearance"), "dark");
    EXPECT_EQ(platform.defaults().value("blurWhenInactive"), false);
    EXPECT_EQ(platform.defaults().value("showMenuBarIcon"), false);

    view.showTab(SettingsView::general);
    EXPECT_EQ(control<QComboBox>("Lock after idle").currentText(), "10 minutes");
    // The value is changed behind the window's back, and the picker must follow it without being
    // reopened.
    platform.defaults().setValue("appearance", "light");
    EXPECT_EQ(control<QComboBox>("Appearance").currentText(), "Light");
}

TEST_F(Settings, AssistiveToolsAreToldOfAWindowOfPageTabsAndOfLinks) {
    QAccessibleInterface& window = accessible(view);
    EXPECT_EQ(window.role(), QAccessible::Window);
    EXPECT_EQ(window.text(QAccessible::Name), "Settings");

    // Collects the tabs afresh at each call and writes their states into the names. A tab that
    // also reported itself checkable would show up as "About (checkable)" and fail the comparison.
    const auto tabs = [&] {
        QStringList found;
        for (QAccessibleInterface* each : accessibleDescendants(window)) {
            if (each->role() != QAccessible::PageTab)
                continue;
            EXPECT_EQ(each->parent()->role(), QAccessible::PageTabList);
            EXPECT_EQ(each->parent()->text(QAccessible::Name), "Settings sections");
            found << each->text(QAccessible::Name) + (each->state().selected ? " (selected)" : "") +
                         (each->state().checkable ? " (checkable)" : "");
        }
        return found;
    };
    EXPECT_THAT(tabs(), ElementsAre("General (selected)", "Vault", "Shortcuts", "About"));

    // The tab is pressed through its accessible action, as an assistive tool would do it, not with
    // a click.
    findAccessible(window, QAccessible::PageTab, "About")
        .actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_THAT(tabs(), ElementsAre("General", "Vault", "Shortcuts", "About (selected)"));
    EXPECT_NO_THROW(findAccessible(window, QAccessible::Link, "Ardlow"));
    EXPECT_NO_THROW(findAccessible(window, QAccessible::Link, "Artwork by the WrenlyNotes project, at Ardlow"));
}

TEST_F(Settings, TouchIDShowsAsOnOnlyOnceTheKeyIsStored) {
    auto& touchID = control<Switch>("Unlock with Touch ID");
    for (const auto reply : {Biometrics::Reply::cancelled, Biometrics::Reply::matched}) {
        touchID.click();
        settle();
        // The switch has to stay off while the prompt is open. It then turns on for a match and
        // stays off for a cancelled prompt, which is tried first.
        EXPECT_FALSE(touchID.isChecked());
        platform.biometrics().answer(reply);
        settle();
        EXPECT_EQ(touchID.isChecked(), reply == Biometrics::Reply::matched);
    }

    // Switching off needs no answer to a prompt, and the stored key must go with it.
    touchID.click();
    settle();
    EXPECT_FALSE(touchID.isChecked());
    EXPECT_TRUE(platform.keychain().items.empty());

    // The vault has to be open for this switch to be shown.
    model.lock();
    EXPECT_FALSE(touchID.isVisible());
}

TEST_F(Settings, ANameOfTwoWordsCanBeTyped) {
    view.showTab(SettingsView::vault);
    auto& name = control<QLineEdit>("Name");
    name.selectAll();

    // The name is stored as it is typed, without its trailing blank. If the field were refilled
    // from the model after "Field ", the blank would be lost and the result would read
    // "Fieldnotes".
    QTest::keyClicks(&name, "Field notes ");

    EXPECT_EQ(name.text(), "Field notes ");
    EXPECT_EQ(model.selectedVault()->name, "Field notes");
}

TEST_F(Settings, AVaultSwitchSpringsBackWhenTheHeaderCannotBeWritten) {
    view.showTab(SettingsView::vault);
    control<Switch>("Remove photo metadata when attaching").click();
    EXPECT_EQ(Vault::readHeader(vaultFolder).stripMetadata, true);

    // With the folder gone the header can't be written, so the next switch must return to what is
    // stored and report an error. The switch before it shows that writing worked until then.
    std::filesystem::remove_all(vaultFolder);
    control<Switch>("Shared").click();

    EXPECT_FALSE(control<Switch>("Shared").isChecked());
    EXPECT_TRUE(model.errorMessage());
}

TEST_F(Settings, TheSheetStaysOpenOnAWrongPasswordAndGoesWithALock) {
    const QPointer sheet = openSheet();
    auto* form = sheet->findChild<NewPasswordForm*>();
    control<QLineEdit>("Current password").setText("wrong");
    form->suggestPassword();
    // The box is the last thing the form needs, after the current password and the suggested one.
    form->findChild<QCheckBox*>()->setChecked(true);

    form->submit();
    // A form that was complete a moment ago refuses to submit while a change is under way.
    EXPECT_FALSE(form->canSubmit());
    settle();
    EXPECT_EQ(sheet->findChild<ErrorText*>()->text(), "Wrong master password.");

    // This second change is still running when the model locks. The sheet must go, and settle()
    // shows that the unfinished work doesn't need it.
    form->submit();
    model.lock();
    settle();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_FALSE(control<QAbstractButton>("Vault").isVisible());
}

TEST_F(Settings, ReturnInAnyFieldSubmitsTheSheetAfterAFailedClick) {
    const QPointer sheet = openSheet();
    auto* form = sheet->findChild<NewPasswordForm*>();
    auto& current = control<QLineEdit>("Current password");
    current.setText("wrong");
    form->suggestPassword();
    form->findChild<QCheckBox*>()->setChecked(true);
    // The failed attempt is started with the mouse, because the click may move the focus and the
    // default button, on which Return depends.
    QTest::mouseClick(&control<QPushButton>("Change Password"), Qt::LeftButton);
    settle();
    ASSERT_EQ(sheet->findChild<ErrorText*>()->text(), "Wrong master password.");

    // The current password comes last and is then right, so that the change goes through.
    for (const QString name :
         {"Master password", "Confirm password", "Hint (optional, stored unencrypted)", "Current password"}) {
        auto& field = control<QLineEdit>(name);
        QTest::mouseClick(&field, Qt::LeftButton);
        ASSERT_TRUE(field.hasFocus());
        // Return in a line edit presses the dialog's default button, so this one must have that
        // role whichever field has the focus.
        EXPECT_TRUE(control<QPushButton>("Change Password").isDefault());
        if (&field == &current)
            current.setText(Machine::password);

        QTest::keyClick(&field, Qt::Key_Return);

        // The first three changes fail on the wrong password. settle() ends each of them, so that
        // the next field starts from a form that can be submitted again.
        EXPECT_FALSE(form->canSubmit()) << "Return in " << name.toStdString() << " started no change.";
        settle();
    }
    // After a successful change the sheet may be hidden or already destroyed, and either will do.
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
}

TEST_F(Settings, ReturnOnCancelClosesAFilledSheetAndChangesNothing) {
    const QPointer sheet = openSheet();
    auto* form = sheet->findChild<NewPasswordForm*>();
    form->suggestPassword();
    form->findChild<QCheckBox*>()->setChecked(true);
    // The form is complete, so a Return that reached the default button instead would start a
    // change.
    control<QPushButton>("Cancel").setFocus();

    QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);

    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(form->canSubmit()) << "A change is under way.";
}

TEST_F(Settings, TheRecorderWaitsForAWholeCombinationWithTheHotKeysOff) {
    view.showTab(SettingsView::shortcuts);
    const ShortcutRecorder& recorder = record(Action::newNote);
    // Shift with a letter is no whole combination, so the recorder goes on waiting. The hot keys
    // are off meanwhile, so that typing one in use doesn't set it off.
    QTest::keyClick(&view, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(recorder.recorderLabel(), "Type shortcut…");
    EXPECT_TRUE(platform.hotKeys().grabbed.empty());

    // Marks the combination typed next as held by another app, so that grabbing it fails. Only the
    // other action's hot key is then left grabbed.
    platform.hotKeys().taken.insert({40, HotKeyCenter::command | HotKeyCenter::option});
    QTest::keyClick(&view, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);

    EXPECT_EQ(recorder.recorderLabel(), "⌥⌘K");
    EXPECT_TRUE(control<QLabel>("Already used by another app. Pick another.").isVisible());
    EXPECT_EQ(platform.hotKeys().grabbed.size(), 1U);
}

TEST_F(Settings, EveryWayOutOfARecordingBringsTheHotKeysBack) {
    // The second way clicks the recorder that is recording. Closing comes last, because nothing
    // shows the window again.
    const std::function<void()> waysOut[] = {
        [&] { QTest::keyClick(&view, Qt::Key_Escape); },
        [&] { record(Action::newNote); },
        [&] { view.showTab(SettingsView::about); },
        [&] { view.close(); },
    };
    const auto before = hotKeys.combos();
    for (const auto& leave : waysOut) {
        view.showTab(SettingsView::shortcuts);
        // Starting the second recorder takes over from the first, so a single way out has to
        // restore both hot keys with their old combinations.
        record(Action::newNoteFromClipboard);
        record(Action::newNote);
        leave();
        EXPECT_EQ(platform.hotKeys().grabbed.size(), 2U);
        EXPECT_EQ(hotKeys.combos(), before);
    }
}

} // namespace
} // namespace wrenly
