/*
 * Checks which errors keep their own message and which are replaced by one general sentence, for
 * exceptions made directly and for ones that are really thrown.
 */
#include "app/platform/Outcome.h"
#include "core/support/Files.h"
#include "core/support/Json.h"
#include "core/vault/VaultError.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <system_error>

namespace wrenly {
namespace {

std::exception_ptr thrownBy(const std::function<void()>& work) {
    // Outcome catches what the work throws, which gives the exception just as a failed task would
    // hold it.
    return Outcome<>::of(work).error();
}

TEST(Outcome, OnlyTheProgramsOwnErrorsSpeakToTheUser) {
    const QString unexpected = "An unexpected error occurred.";
    // The first three are errors the program words itself. The others come from the standard
    // library or the JSON parser, whose texts may hold a path, such as that of the diary, or a
    // piece of the data, and so may not be shown.
    const std::vector<std::pair<std::exception_ptr, QString>> cases{
        {std::make_exception_ptr(FileError("read", "notes/a.wrn", EIO)), "Couldn't read “a.wrn”: Input/output error."},
        {std::make_exception_ptr(VaultError(VaultError::wrongPassword)), "Wrong master password."},
        {thrownBy([] { json::Reader::parse(asBytes(std::string_view("[1]"))); }),
         "The data couldn't be read because it isn't in the expected format."},
        {std::make_exception_ptr(std::bad_alloc()), unexpected},
        {thrownBy([] { Bytes().reserve(SIZE_MAX); }), unexpected},
        {std::make_exception_ptr(std::system_error(EACCES, std::generic_category(), "/home/someone/diary")),
         unexpected},
        {thrownBy([] { return nlohmann::json::parse("{\"secret\": ").is_null(); }), unexpected},
        {std::make_exception_ptr(std::runtime_error("basic_string::_M_create")), unexpected},
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(Outcome<>(error).errorMessage(), message);
        EXPECT_EQ(messageOf(error), message);
    }
}

} // namespace
} // namespace wrenly
