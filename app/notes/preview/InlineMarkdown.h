#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace wrenly {

struct InlineStyle {
    bool emphasis = false;
    bool strong = false;
    bool strikethrough = false;
    bool code = false;
    std::optional<QString> link; ///< The destination as it was written.

    bool operator==(const InlineStyle&) const = default;
};

struct InlineRun {
    QString text;
    InlineStyle style;

    bool operator==(const InlineRun&) const = default;
};

/// Styles emphasis, code spans and links. White space, block syntax and HTML stay as they are, and an image becomes
/// its description. Text that cannot be parsed comes back as one plain run.
std::vector<InlineRun> inlineText(const QString& markdown);

} // namespace wrenly
