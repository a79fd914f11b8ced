/*
 * Rethrows the stored exception, which must not be null, because a catch clause can then sort it
 * by type.
 */
#include "app/platform/Outcome.h"

namespace wrenly {

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ShownError& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QString::fromUtf8(unexpectedFailure.data(), static_cast<qsizetype>(unexpectedFailure.size()));
    }
}

} // namespace wrenly
