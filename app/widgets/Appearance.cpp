/*
 * Keeps the light or dark setting in the user defaults and carries it over to the Theme.
 * ThemeToggle only stores a choice; the connection made by follow sees the defaults change and
 * applies it. The button then renews its symbol when its palette changes.
 */
#include "app/widgets/Appearance.h"

#include "app/model/DefaultsKeys.h"
#include "app/platform/Platform.h"
#include "app/platform/SystemAppearance.h"
#include "app/platform/UserDefaults.h"
#include "app/widgets/PlainText.h"

#include <QEvent>

namespace wrenly {

QString AppAppearance::rawValue(Kind kind) {
    // The position in the array must match the enum: dark is 2 and gives the third string.
    return std::array{"system", "light", "dark"}.at(kind);
}

QString AppAppearance::label(Kind kind) {
    return std::array{"Same as macOS", "Light", "Dark"}.at(kind);
}

AppAppearance::Kind AppAppearance::stored() {
    const QString value = Platform::current().defaults().value(DefaultsKeys::appearance).toString();
    for (const Kind kind : allCases) {
        if (rawValue(kind) == value)
            return kind;
    }
    // A missing or unknown value counts as system.
    return system;
}

void AppAppearance::store(Kind kind) {
    Platform::current().defaults().setValue(DefaultsKeys::appearance, rawValue(kind));
}

void AppAppearance::apply(Kind kind) {
    // Only system asks the desktop; light and dark ignore it.
    Theme::setDark(kind == system ? Platform::current().appearance().isDark() : kind == dark);
}

void AppAppearance::follow(QObject* context) {
    const auto applyStored = [] { apply(stored()); };
    QObject::connect(&Platform::current().defaults(), &UserDefaults::didChange, context, applyStored);
    QObject::connect(&Platform::current().appearance(), &SystemAppearance::didChange, context, applyStored);
    applyStored();
}

ThemeToggle::ThemeToggle(QWidget* parent) : SymbolButton({}, {}, parent) {
    setSymbolSize(14);
    setFixedSize(22, 22);
    showAppearance();
    // Replaces a stored system setting too: on a dark desktop, the first click stores light.
    connect(this, &QAbstractButton::clicked, this,
            [] { AppAppearance::store(Theme::isDark() ? AppAppearance::light : AppAppearance::dark); });
}

void ThemeToggle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        showAppearance();
    SymbolButton::changeEvent(event);
}

void ThemeToggle::showAppearance() {
    setSymbol(Theme::isDark() ? "sun.max" : "moon");
    setHelp(this, Theme::isDark() ? "Switch to light mode" : "Switch to dark mode");
}

} // namespace wrenly
