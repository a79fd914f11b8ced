/*
 * Checks that JSON is written in one fixed form and read back strictly, through a Reader whose
 * typed getters throw Error rather than convert. Most cases are built by the two helpers below,
 * which turn text into a Reader for one object.
 */
#include "core/support/Json.h"
#include "tests/support/Fixtures.h"

#include <gmock/gmock.h>

namespace wrenly::json {
namespace {

using namespace testing;

Reader parse(const std::string& text) {
    return Reader::parse(asBytes(text));
}

// The value is spliced in as raw JSON, so a string has to bring its own quotes.
Reader withValue(const std::string& value) {
    return parse(R"({"v":)" + value + "}");
}

TEST(Json, WritesSortedKeysInTheAgreedForms) {
    Writer fields;
    // Fields are added out of order and come out sorted by key. The absent UUID leaves no key, the
    // invalid byte 0xFF becomes U+FFFD, and the 999 milliseconds added next are dropped.
    fields.uuid("id", sampleID(1)).uuid("none", {}).bytes("b", Bytes{0xFB, 0xFF}).text("a", "é\n\xFF");
    fields.date("c", sampleDate + std::chrono::milliseconds(999));
    EXPECT_EQ(fields.compact(),
              R"({"a":"é\n)"
              "\uFFFD"
              R"(","b":"+/8=","c":"2025-03-01T09:30:00Z","id":"ABCDEF00-0000-4000-8000-000000000001"})");
}

TEST(Json, ConvertsNoValueToAnotherType) {
    EXPECT_EQ(withValue("-9223372036854775808").integer("v"), INT64_MIN);
    for (const char* value :
         {"9223372036854775808", "-9223372036854775809", "1.5", "1e30", "\"1\"", "true", "null", "[1]"})
        EXPECT_THROW(withValue(value).integer("v"), Error) << value;
    EXPECT_THROW(withValue("1").boolean("v"), Error);
    EXPECT_THROW(withValue("[{}]").object("v"), Error);
    // Base64 needs its padding: "+/8=" would be two bytes.
    EXPECT_THROW(withValue(R"("+/8")").bytes("v"), Error);
    for (const char* id :
         {R"("abcdef00-0000-4000-8000-00000000000g")", R"("abcdef00+0000-4000-8000-000000000001")", R"("")"})
        EXPECT_THROW(withValue(id).optionalUuid("v"), Error) << id;
    EXPECT_EQ(withValue("null").optionalUuid("v"), std::nullopt);
}

TEST(Json, DatesNeedWholeSecondsAndAZone) {
    // All three are the same instant: 11:00 less 1:30 is 09:30, and 23:30 plus 10 hours is 09:30
    // on the next day, March 1.
    for (const char* text : {"2025-03-01T09:30:00Z", "2025-03-01T11:00:00+01:30", "2025-02-28T23:30:00-1000"})
        EXPECT_EQ(fromIso8601(text), sampleDate) << text;
    for (const char* text : {"", "2025-03-01T09:30:00", "2025-03-01T09:30:00.5Z", "2025-02-29T09:30:00Z",
                             "2025-03-01T25:30:00Z", "2025-03-01T09:30:00+1", "2025-03-01T09:30:00Zz"})
        EXPECT_EQ(fromIso8601(text), std::nullopt) << text;
    // Only requires that the written form of either extreme can be parsed, not that it gives the
    // same date.
    for (const Date extreme : {distantPast, Date::max()})
        EXPECT_TRUE(fromIso8601(toIso8601(extreme))) << toIso8601(extreme);
}

TEST(Json, NestedFieldsNeverPassForOuterOnes) {
    const Reader fields = parse(R"({"list":[{"v":1},[{"v":2}]],"inner":{"deeper":{"v":3},"list":[4],"v":5},"v":6})");
    EXPECT_EQ(fields.integer("v"), 6);
    EXPECT_EQ(fields.object("inner").integer("v"), 5);
}

TEST(Json, SurvivesAnyDepth) {
    // Deep enough that recursion once per level, in parsing or in clean-up, would be likely to
    // exhaust the stack.
    constexpr std::size_t depth = 300'000;
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i)
        objects += R"({"v":)";
    EXPECT_TRUE(parse(objects + "1" + std::string(depth, '}')).has("v"));
    EXPECT_TRUE(withValue(std::string(depth, '[') + std::string(depth, ']')).has("v"));
    EXPECT_THROW(parse(objects), Error);
}

TEST(Json, RefusesOtherShapesWithoutQuotingThem) {
    // The word stands where a parser's message might quote its input: in a string, after the end,
    // or beside an invalid byte.
    for (const char* text :
         {"", "[]", "\"secret\"", "{\"secret", "{}secret", "{\"a\":\"secret\xFF\"}", "{\"a\":1e999}"})
        EXPECT_THAT([&] { parse(text); }, ThrowsMessage<Error>(Not(HasSubstr("secret")))) << text;
    for (const char* text : {"{}", "[1]", "[[]]", "[{},null]"})
        EXPECT_THROW(Reader::parseArray(asBytes(text)), Error) << text;
    EXPECT_THAT(Reader::parseArray(asBytes("[{},{}]")), SizeIs(2));
}

} // namespace
} // namespace wrenly::json
