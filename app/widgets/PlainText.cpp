/*
 * Turns text into forms that Qt shows literally or that a screen reader can speak, and formats
 * file sizes. The help text that setHelp gets goes through plainToolTip for the eye and through
 * spokenKeys for the ear. plainTitle doubles ampersands, and withoutMnemonic undoes that.
 */
#include "app/widgets/PlainText.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace wrenly {

void setHelp(QWidget* widget, const QString& text) {
    widget->setToolTip(plainToolTip(text));

    // Without a description of its own, a widget would be described by its tool tip, signs and all, and a change of
    // the tip is told to no one. Setting it tells assistive tools of each change.
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    // A label or a titled button already says what it is, so it keeps its name and gets only the
    // description.
    const bool hasOwnText = qobject_cast<QLabel*>(widget) || (button && !button->text().isEmpty());
    if (!hasOwnText)
        widget->setAccessibleName(spokenKeys(text));
    widget->setAccessibleDescription(spokenKeys(text));
}

QString spokenKeys(const QString& text) {
    // In the order in which Qt names them in menus.
    static const std::array<std::pair<QChar, QString>, 4> modifiers{
        {{u'⌘', "Ctrl"}, {u'⌥', "Alt"}, {u'⇧', "Shift"}, {u'⌃', "Super"}}};
    static const QHash<QString, QString> keys{{"⌫", "Backspace"}, {"↩", "Return"}, {"⇥", "Tab"}, {"←", "Left"},
                                              {"→", "Right"},     {"↓", "Down"},   {"↑", "Up"}};
    // A key counts only after a modifier sign, so a lone "⌫" stays as it is. The F keys and Space
    // come before the single character, or "⌘F5" would match as "⌘F" and leave the 5 behind.
    static const QRegularExpression shortcut("([⌃⌥⇧⌘]+)(F\\d{1,2}|Space|.)");

    QString spoken;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : shortcut.globalMatch(text)) {
        QStringList names;
        // Going through the table and not the text fixes the order: "⇧⌘N" and "⌘⇧N" both give
        // "Ctrl+Shift+N".
        for (const auto& [sign, name] : modifiers) {
            if (match.captured(1).contains(sign))
                names << name;
        }
        names << keys.value(match.captured(2), match.captured(2));
        spoken += text.mid(done, match.capturedStart() - done) + names.join('+');
        done = match.capturedEnd();
    }
    return spoken + text.mid(done);
}

QString plainToolTip(const QString& text) {
    // Qt wraps a tip only when it is rich text, so a long one becomes a paragraph even without
    // markup signs.
    const bool wraps = text.size() > 80;
    if (!wraps && !text.contains('<') && !text.contains('&'))
        return text;
    return QString("<p style='white-space:%1'>%2</p>").arg(wraps ? "pre-wrap" : "pre", text.toHtmlEscaped());
}

QString plainTitle(const QString& text) {
    static const QRegularExpression breaks("[\\t\\v]");
    return QString(text).replace('&', "&&").replace(breaks, " ");
}

QString withoutMnemonic(const QString& title) {
    QString text;
    for (qsizetype index = 0; index < title.size(); ++index) {
        // Skipping the sign and adding what follows turns "&&" into "&" and "&Open" into "Open". A
        // sign at the very end stays.
        if (title[index] == '&' && index + 1 < title.size())
            ++index;
        text += title[index];
    }
    return text;
}

QString formatByteCount(std::int64_t bytes) {
    if (bytes == 0)
        return "Zero KB";
    if (bytes < 1000)
        return bytes == 1 ? "1 byte" : QString::number(bytes) + " bytes";

    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

    auto value = static_cast<double>(bytes);
    for (const Unit& unit : units) {
        value /= 1000;
        const double steps = std::pow(10, unit.decimals);
        // Rounding comes before the test, so that 999,950 bytes, which round to 1000 KB, move on
        // and read "1 MB".
        const double rounded = std::round(value * steps) / steps;
        if (rounded < 1000)
            return QLocale().toString(rounded, 'f', QLocale::FloatingPointShortest) + ' ' + unit.name;
    }
    // The largest 64-bit count is about 9.22 EB, so the last unit always returns.
    Q_UNREACHABLE();
}

} // namespace wrenly
