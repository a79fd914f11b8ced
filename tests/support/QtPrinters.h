#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// How GoogleTest shows Qt's texts when an expectation fails.

inline void PrintTo(const QString& text, std::ostream* out) { // NOLINT(readability-identifier-naming)
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) { // NOLINT(readability-identifier-naming)
    *out << bytes.size() << " bytes: " << bytes.left(64).toPercentEncoding(" ").toStdString();
}
