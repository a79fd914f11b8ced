/*
 * Checks how a date is put into words relative to a fixed present, noon on 15 June 2025, with many
 * of the dates set close to a change of unit.
 */
#include "app/notes/sidebar/RelativeDate.h"

#include <gtest/gtest.h>

namespace wrenly {
namespace {

TEST(RelativeDateTest, NamesTheLargestWholeUnit) {
    const auto local = [](const char* text) { return QDateTime::fromString(text, Qt::ISODate); };
    // Days go by the calendar and not by 24 hours: 14 June at 00:00 is 36 hours back and is
    // "yesterday", while 13 June at 23:00, only one hour earlier, is "2 days ago".
    const std::pair<const char*, const char*> cases[] = {
        {"2025-06-15T11:59:01", "now"},           {"2025-06-15T12:00:30", "now"},
        {"2025-06-15T11:59:00", "1 minute ago"},  {"2025-06-15T11:00:01", "59 minutes ago"},
        {"2025-06-14T12:00:01", "23 hours ago"},  {"2025-06-14T00:00:00", "yesterday"},
        {"2025-06-13T23:00:00", "2 days ago"},    {"2025-06-08T12:00:00", "last week"},
        {"2025-05-16T12:00:00", "4 weeks ago"},   {"2025-05-15T12:00:00", "last month"},
        {"2024-06-16T12:00:00", "11 months ago"}, {"2024-06-15T12:00:00", "last year"},
        {"2015-01-01T12:00:00", "10 years ago"},  {"2025-06-15T14:00:00", "in 2 hours"},
        {"2025-06-16T13:00:00", "tomorrow"},      {"2025-07-20T12:00:00", "next month"},
    };
    for (const auto& [date, expected] : cases)
        EXPECT_EQ(relativeDate(local(date), local("2025-06-15T12:00:00")).toStdString(), expected) << date;
}

} // namespace
} // namespace wrenly
