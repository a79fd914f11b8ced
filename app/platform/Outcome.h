#pragma once

#include "core/support/ShownError.h"

#include <QString>

#include <exception>
#include <functional>
#include <variant>

namespace wrenly {

/// What the user is shown for an error: the sentence of a `ShownError`, and a plain one of the program's own for any
/// other exception, whose text was never meant for the user.
QString messageOf(const std::exception_ptr& error);

/// How an operation that ended elsewhere or later went: its value, or the exception that it threw.
template <typename T = std::monostate>
class Outcome {
public:
    Outcome(T value = {}) : state_(std::move(value)) {}
    Outcome(std::exception_ptr error) : state_(std::move(error)) {}

    /// Runs `work` and keeps what comes of it.
    template <typename Work>
    static Outcome of(Work&& work) {
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
                work();
                return {};
            } else {
                return T(work());
            }
        } catch (const std::exception&) {
            return std::current_exception();
        }
    }

    explicit operator bool() const { return state_.index() == 0; }

    /// Throws the error if there is one.
    T& value() {
        if (!*this)
            std::rethrow_exception(error());
        return std::get<0>(state_);
    }

    /// For a failure only, as is `errorMessage()`.
    std::exception_ptr error() const { return std::get<1>(state_); }

    QString errorMessage() const { return messageOf(error()); }

private:
    std::variant<T, std::exception_ptr> state_;
};

/// Called once, on the main thread, when an asynchronous operation has ended.
template <typename T = std::monostate>
using Completion = std::function<void(Outcome<T>)>;

} // namespace wrenly
