#pragma once

#include <QColor>
#include <QFont>

namespace wrenly {

/// Colours by their role. Ask for one when painting and do not keep it: every widget repaints when the theme changes.
enum class Ink {
    // Text and symbols, from strong to faint.
    primary,
    secondary,
    tertiary,
    quaternary,

    accent,
    onAccent,
    red,
    orange,
    yellow,
    green,

    // Surfaces.
    window,
    content, ///< Behind a note.
    sidebar,
    bar,
    raised,    ///< Menus, popovers and the groups of a form.
    field,     ///< Inside a text field.
    control,   ///< The face of a button.
    well,      ///< Laid over another surface: code, cards.
    hover,     ///< Laid over what the pointer is on.
    selection, ///< Behind selected text.
    separator,
    outline, ///< Around a control.
};

QColor color(Ink ink);
QColor withOpacity(QColor color, double opacity);

enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, caption, caption2 };

QFont textFont(TextStyle style);
QFont textFont(TextStyle style, QFont::Weight weight);
QFont monospacedFont(int size);
QFont monospacedFont(TextStyle style);

namespace Theme {

/// Gives the application its style, font and icon. Call it once, before the first widget is made.
void install();

bool isDark();

/// Every widget learns of a change through `QEvent::PaletteChange`.
void setDark(bool dark);

} // namespace Theme

} // namespace wrenly
