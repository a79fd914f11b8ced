#pragma once

#include <QString>

class QWidget;

// Qt reads markup in tool tips, and `&` and tabs in menus and buttons. These keep it from doing so.
namespace wrenly {

/// Sets the tool tip, and the accessible description with its keys named as `spokenKeys` does. A control without a
/// text of its own also takes that as its accessible name.
void setHelp(QWidget* widget, const QString& text);

/// The text with each shortcut named as this desktop names it, such as "New note (Ctrl+N)" for "New note (⌘N)". A
/// screen reader would read the signs as symbols.
QString spokenKeys(const QString& text);

/// For a tool tip that is not a widget's own, such as a row's.
QString plainToolTip(const QString& text);

/// For the title of a menu item or a button.
QString plainTitle(const QString& text);

/// A title as a menu or a button shows it: "&&" stands for "&", and a lone "&" marks the mnemonic.
QString withoutMnemonic(const QString& title);

/// A file size in decimal units, such as "1.5 MB".
QString formatByteCount(std::int64_t bytes);

} // namespace wrenly
