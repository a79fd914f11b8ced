/*
 * Holds the light and dark colours and the text sizes, and hands them to the application. Painting
 * code asks color() for an ink each time, while Qt's own drawing gets the same inks through a
 * palette. Both depend on one flag, so a switch of theme sets the flag first and then rebuilds the
 * palette. A colour kept by a caller does not follow the switch.
 */
#include "app/widgets/Theme.h"

#include "app/widgets/Style.h"
#include "app/widgets/Symbol.h"

#include <QApplication>
#include <QToolTip>

namespace wrenly {
namespace {

// Shared by the whole program without a lock, so read and change it on the GUI thread. It starts
// out light.
bool darkTheme = false;

struct Shades {
    QRgb light;
    QRgb dark;
};

// The values are written as alpha, red, green, blue. An alpha of 0x1f is 31 of 255, about 12
// percent, so that ink lets the surface below show through. A new ink needs a case here, since
// running past the switch is undefined behaviour.
Shades shades(Ink ink) {
    // clang-format off
    switch (ink) {
    case Ink::primary:    return {0xff22211f, 0xffecebe8};
    case Ink::secondary:  return {0xff6a6863, 0xffa3a29d};
    case Ink::tertiary:   return {0xff9d9a94, 0xff73726e};
    case Ink::quaternary: return {0x1f22211f, 0x26ffffff};
    case Ink::accent:     return {0xff17786b, 0xff55c2ae};
    case Ink::onAccent:   return {0xffffffff, 0xff0a211d};
    case Ink::red:        return {0xffcb3229, 0xffff7469};
    case Ink::orange:     return {0xffbf6400, 0xffffa63d};
    case Ink::yellow:     return {0xffe0b000, 0xfff5d047};
    case Ink::green:      return {0xff2f9e49, 0xff56cc6e};
    case Ink::window:     return {0xfff6f5f2, 0xff232425};
    case Ink::content:    return {0xfffefefd, 0xff1b1c1d};
    case Ink::sidebar:    return {0xfff0efeb, 0xff262728};
    case Ink::bar:        return {0xfff6f5f2, 0xff232425};
    case Ink::raised:     return {0xfffefefd, 0xff2e2f31};
    case Ink::field:      return {0xffffffff, 0xff191a1b};
    case Ink::control:    return {0xffffffff, 0xff424446};
    case Ink::well:       return {0x1022211f, 0x13ffffff};
    case Ink::hover:      return {0x1222211f, 0x16ffffff};
    case Ink::selection:  return {0xffbfe0da, 0xff2b5a53};
    case Ink::separator:  return {0x1c22211f, 0x1cffffff};
    case Ink::outline:    return {0x3322211f, 0x29ffffff};
    }
    // clang-format on
    Q_UNREACHABLE();
}

// Sizes are in pixels, not points, so the font's size does not depend on the screen's DPI setting.
int fontSize(TextStyle style) {
    // clang-format off
    switch (style) {
    case TextStyle::largeTitle:  return 26;
    case TextStyle::title:       return 22;
    case TextStyle::title2:      return 17;
    case TextStyle::title3:      return 15;
    case TextStyle::headline:
    case TextStyle::body:        return 13;
    case TextStyle::callout:     return 12;
    case TextStyle::subheadline:
    case TextStyle::caption:     return 11;
    case TextStyle::caption2:    return 10;
    }
    // clang-format on
    Q_UNREACHABLE();
}

/// For what Qt draws by itself: the text of editors, selections, the file panels.
QPalette themePalette() {
    // Qt derives the remaining roles, such as the bevel shades, from these two colours; the lines
    // below replace those that the theme decides.
    QPalette palette(color(Ink::control), color(Ink::window));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                            QPalette::HighlightedText}) {
        palette.setColor(role, color(Ink::primary));
        // Must come after the line above, which sets the role for all colour groups and would
        // overwrite the disabled colour.
        palette.setColor(QPalette::Disabled, role, color(Ink::tertiary));
    }
    palette.setColor(QPalette::Base, color(Ink::field));
    palette.setColor(QPalette::AlternateBase, color(Ink::window));
    palette.setColor(QPalette::ToolTipBase, color(Ink::raised));
    palette.setColor(QPalette::PlaceholderText, color(Ink::tertiary));
    palette.setColor(QPalette::Link, color(Ink::accent));
    palette.setColor(QPalette::LinkVisited, color(Ink::accent));
    palette.setColor(QPalette::Highlight, color(Ink::selection));
    return palette;
}

void applyPalette() {
    const QPalette palette = themePalette();
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own, so it is set separately.
    QToolTip::setPalette(palette);
}

} // namespace

QColor color(Ink ink) {
    // fromRgba keeps the alpha; building a QColor straight from a QRgb would make the translucent
    // inks opaque.
    return QColor::fromRgba(darkTheme ? shades(ink).dark : shades(ink).light);
}

QColor withOpacity(QColor color, double opacity) {
    // The opacity multiplies the alpha the colour already has: an ink at 0.2 with an opacity of
    // 0.5 ends at 0.1. Keep it between 0 and 1.
    color.setAlphaF(color.alphaF() * static_cast<float>(opacity));
    return color;
}

QFont textFont(TextStyle style) {
    return textFont(style, style == TextStyle::headline ? QFont::Bold : QFont::Normal);
}

QFont textFont(TextStyle style, QFont::Weight weight) {
    QFont font("Inter");
    // The hint steers Qt to a similar family if the named one is not installed.
    font.setStyleHint(QFont::SansSerif, QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setPixelSize(fontSize(style));
    font.setWeight(weight);
    return font;
}

QFont monospacedFont(int size) {
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace, QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setPixelSize(size);
    return font;
}

QFont monospacedFont(TextStyle style) {
    return monospacedFont(fontSize(style));
}

// Needs the QApplication to exist. The application takes ownership of the style, and the palette
// goes last so that the theme's colours stand over those the new style brings.
void Theme::install() {
    QApplication::setStyle(new Style);
    QApplication::setFont(textFont(TextStyle::body));
    QToolTip::setFont(textFont(TextStyle::callout));
    QApplication::setWindowIcon(applicationIcon());
    applyPalette();
}

bool Theme::isDark() {
    return darkTheme;
}

void Theme::setDark(bool dark) {
    // exchange stores the new value before the palette is built from it, and returns the old one.
    // Setting the same theme again therefore does nothing, which spares the widgets a needless
    // palette change.
    if (std::exchange(darkTheme, dark) != dark)
        applyPalette();
}

} // namespace wrenly
