/*
 * Checks that the theme follows both the desktop and the stored setting, and that a toggle in one
 * window reaches the others. AppAppearance::follow() has to be called first, as it ties the theme
 * to the model.
 */
#include "app/widgets/Appearance.h"
#include "app/widgets/Label.h"
#include "tests/support/ModelFixture.h"

#include <QCoreApplication>

namespace wrenly {
namespace {

using Appearance = LockedModelFixture;

TEST_F(Appearance, FollowsTheDesktopUnlessTheSettingSaysOtherwise) {
    AppAppearance::follow(&model);
    for (const bool desktopIsDark : {true, false}) {
        platform.appearance().setDark(desktopIsDark);
        EXPECT_EQ(Theme::isDark(), desktopIsDark);

        // Values are matched exactly: "Dark" with a capital isn't known and follows the desktop,
        // as "system" does. That comes last, so the second round starts with the desktop in
        // charge.
        const std::pair<const char*, bool> cases[] = {
            {"dark", true}, {"Dark", desktopIsDark}, {"light", false}, {"system", desktopIsDark}};
        for (const auto& [stored, dark] : cases) {
            platform.defaults().setValue("appearance", stored);
            EXPECT_EQ(Theme::isDark(), dark) << stored;
        }
    }
}

TEST_F(Appearance, TheToggleStoresTheOppositeOfWhatIsShownAndEveryWindowFollows) {
    platform.appearance().setDark(true);
    AppAppearance::follow(&model);
    ThemeToggle toggle;
    QWidget otherWindow;
    const ThemeToggle other(&otherWindow);
    const Label label("text", TextStyle::body, Ink::secondary, &otherWindow);
    otherWindow.show();
    EXPECT_EQ(other.accessibleName(), "Switch to light mode");

    toggle.click();
    // Other widgets may take up the change through events, which have to run before they are
    // checked.
    QCoreApplication::processEvents();

    EXPECT_EQ(platform.defaults().value("appearance").toString(), "light");
    EXPECT_EQ(other.accessibleName(), "Switch to dark mode");
    // The expected colour is looked up after the switch, so a label that kept its old one would
    // fail.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), color(Ink::secondary));
}

} // namespace
} // namespace wrenly
