#pragma once

#include "app/platform/Conversions.h"
#include "core/support/Unicode.h"

namespace wrenly {

/// Without the white space and line breaks at either end, by the same rule as the core's.
inline QString trimmed(const QString& text) {
    return toQString(unicode::trimWhitespaceAndNewlines(text.toStdString()));
}

inline bool isBlank(const QString& text) {
    return unicode::trimWhitespaceAndNewlines(text.toStdString()).empty();
}

} // namespace wrenly
