#pragma once

#include <QDateTime>
#include <QString>

namespace wrenly {

/// Such as "now", "5 minutes ago", "yesterday" or "last month". Beyond a day it counts days of the calendar.
QString relativeDate(const QDateTime& date, const QDateTime& now);

} // namespace wrenly
