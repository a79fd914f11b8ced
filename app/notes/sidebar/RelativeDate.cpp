/*
 * Puts the distance between two moments into words. The two are first sorted by time, so that one
 * set of thresholds serves both past and future. Minutes and hours come from elapsed seconds,
 * longer spans from local calendar dates.
 */
#include "app/notes/sidebar/RelativeDate.h"

namespace wrenly {

namespace {

QString counted(qint64 count, const QString& unit, bool past) {
    const QString amount = QString::number(count) + " " + unit + (count == 1 ? "" : "s");
    return past ? amount + " ago" : "in " + amount;
}

QString named(qint64 count, const QString& unit, bool past) {
    if (count > 1)
        return counted(count, unit, past);
    if (unit == "day")
        return past ? "yesterday" : "tomorrow";
    return (past ? "last " : "next ") + unit;
}

// Counts a month only once its day is reached: 31 January to 28 February gives 1 - 1 = 0, and to 1
// March 2 - 1 = 1.
int wholeMonths(QDate from, QDate to) {
    return (to.year() - from.year()) * 12 + to.month() - from.month() - (to.day() < from.day() ? 1 : 0);
}

} // namespace

QString relativeDate(const QDateTime& date, const QDateTime& now) {
    const bool past = date <= now;
    const QDateTime earlier = (past ? date : now).toLocalTime();
    const QDateTime later = (past ? now : date).toLocalTime();

    const qint64 minutes = earlier.secsTo(later) / 60;
    if (minutes < 1)
        return "now";
    if (minutes < 60)
        return counted(minutes, "minute", past);
    if (minutes / 60 < 24)
        return counted(minutes / 60, "hour", past);

    // This counts midnights passed: Monday 23:00 to Wednesday 01:00 is 26 hours, yet 2 days.
    const qint64 days = earlier.daysTo(later);
    const int months = wholeMonths(earlier.date(), later.date());
    if (days < 7)
        return named(days, "day", past);
    if (months < 1)
        return named(days / 7, "week", past);
    return months < 12 ? named(months, "month", past) : named(months / 12, "year", past);
}

} // namespace wrenly
