#pragma once

#include <stdexcept>
#include <string_view>

namespace wrenly {

/// An error of this program whose `what()` is a sentence for the user. Every error that the program shows derives from
/// it. Any other exception, a library's or that of memory running out, was worded for programmers, if at all.
class ShownError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the user sees in place of an exception that is not a `ShownError`.
inline constexpr std::string_view unexpectedFailure = "An unexpected error occurred.";

} // namespace wrenly
