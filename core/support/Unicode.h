#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

/// Text as people see it. Texts are UTF-8; a "character" is an extended grapheme cluster. Safe on any thread.
namespace wrenly::unicode {

bool isValidUtf8(std::string_view bytes);

/// The characters of `text`, as views into it.
std::vector<std::string_view> characters(std::string_view text);
std::size_t characterCount(std::string_view text);

/// The first `count` characters.
std::string_view prefix(std::string_view text, std::size_t count);

/// Tab and the space separators.
bool isWhitespace(char32_t codePoint);

/// LF, VT, FF, CR, NEL and the line and paragraph separators.
bool isNewline(char32_t codePoint);

/// All that stands before the first newline.
std::string_view firstLine(std::string_view text);

std::string_view trimWhitespace(std::string_view text);
std::string_view trimWhitespaceAndNewlines(std::string_view text);

/// Canonical equivalence: a composed letter equals its decomposed form.
bool equivalent(std::string_view a, std::string_view b);

/// The one spelling that all canonically equivalent texts share, so that a hash can agree with `equivalent`.
std::string composed(std::string_view text);

/// The order of a file browser: letter case is ignored and runs of digits count by their value.
std::weak_ordering compareNaturally(std::string_view a, std::string_view b);

/// Finds one text in many, ignoring letter case but not accents. May be shared between threads.
class TextSearch {
public:
    explicit TextSearch(std::string_view query);

    bool occursIn(std::string_view text) const;

private:
    std::string query_;
};

} // namespace wrenly::unicode
