#pragma once

#include <QTextCursor>

// Text goes into a `QTextDocument` and comes out again unit for unit, so that positions there are offsets in the note.
// A document would turn CR, U+2029, U+FDD0 and U+FDD1 into line breaks. Each is held as a stand-in of one unit, whose
// character format remembers the original.
namespace wrenly {

/// Replaces the cursor's selection, as one undo step.
void insertExactText(QTextCursor& cursor, const QString& text);

QString exactText(const QTextDocument& document, int from, int to);

/// The length of the whole text.
int exactLength(const QTextDocument& document);

} // namespace wrenly
