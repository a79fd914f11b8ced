#include "app/notes/editor/ExactText.h"

#include <QTextBlock>
#include <QTextDocument>

#include <optional>

namespace wrenly {

namespace {

constexpr int originalProperty = QTextFormat::UserProperty;

constexpr char16_t invisible = u'\ufeff';
constexpr char16_t lineBreak = u'\u2028';
constexpr char16_t unknown = u'\ufffd';

// The CR of a CR LF becomes invisible, as its LF already makes the line break; a lone CR has to
// show one itself.
std::optional<char16_t> standInAt(const QString& text, qsizetype index) {
    switch (text[index].unicode()) {
    case u'\r':
        return QStringView(text).sliced(index + 1).startsWith(u'\n') ? invisible : lineBreak;
    case u'\u2029':
        return lineBreak;
    case 0xfdd0:
    case 0xfdd1:
        return unknown;
    default:
        return std::nullopt;
    }
}

// Only a hint: the note may hold these characters in their own right, and then `exactText` finds
// no original in their format and leaves them.
bool mayBeStandIn(QChar unit) {
    return unit == invisible || unit == lineBreak || unit == unknown;
}

} // namespace

void insertExactText(QTextCursor& cursor, const QString& text) {
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype runStart = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (const auto standIn = standInAt(text, index)) {
            QTextCharFormat format;
            format.setProperty(originalProperty, int{text[index].unicode()});
            cursor.insertText(text.sliced(runStart, index - runStart), {});
            cursor.insertText(QChar(*standIn), format);
            runStart = index + 1;
        }
    }
    cursor.insertText(text.sliced(runStart), {});
    cursor.endEditBlock();
}

QString exactText(const QTextDocument& document, int from, int to) {
    QTextCursor cursor(document.firstBlock());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    for (int index = 0; index < text.size(); ++index) {
        if (text[index] == QChar::ParagraphSeparator) {
            text[index] = u'\n';
        } else if (mayBeStandIn(text[index])) {
            // `charFormat` describes the character before the cursor, hence the 1: with `from` 10
            // and index 3, position 14 tells about the unit at 13. This needs `from` to be no
            // greater than `to`.
            cursor.setPosition(from + index + 1);
            if (const int original = cursor.charFormat().intProperty(originalProperty))
                text[index] = QChar(original);
        }
    }
    return text;
}

int exactLength(const QTextDocument& document) {
    // Qt counts the closing paragraph separator too, so an empty document has a count of 1 and a
    // length of 0.
    return document.characterCount() - 1;
}

} // namespace wrenly
