/*
 * Checks the arithmetic and the text forms of attachments: chunk counts, Markdown links, and the
 * references found in a text.
 */
#include "core/attachments/AttachmentFormat.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace wrenly {
namespace {

TEST(AttachmentFormat, CountsChunksWithoutOverflow) {
    // No bytes still take one chunk.
    EXPECT_EQ(AttachmentFormat::chunkCount(0, 65'536), 1);
    EXPECT_EQ(AttachmentFormat::chunkCount(131'072, 65'536), 2);
    EXPECT_EQ(AttachmentFormat::chunkCount(131'073, 65'536), 3);
    // Adding 65,535 before dividing would overflow here. 2^63 - 1 over 2^16, rounded up, is 2^47.
    EXPECT_EQ(AttachmentFormat::chunkCount(INT64_MAX, 65'536), std::int64_t{1} << 47);
}

TEST(AttachmentFormat, LinksImagesAsImagesAndKeepsBracketsOutOfTheName) {
    EXPECT_EQ(AttachmentFormat::markdown({sampleID(21), "a [1].png", "image/png"}),
              "![a (1).png](wrenlynotes:attachment/ABCDEF00-0000-4000-8000-000000000021)");
    EXPECT_EQ(AttachmentFormat::markdown({sampleID(22), "b.pdf", "application/pdf"}),
              "[b.pdf](wrenlynotes:attachment/ABCDEF00-0000-4000-8000-000000000022)");
}

TEST(AttachmentFormat, FindsReferencesAnywhereInTheText) {
    const std::string prefix = "wrenlynotes:attachment/";
    // IDs 1 to 3 count: in upper case, in lower case with more hex digits behind it, and after a
    // doubled prefix. ID 4 follows a capital W, and ID 5 lacks its last character.
    const std::string text = "[a](" + prefix + sampleID(1).upper() + ") `" + prefix + sampleID(2).lower() + "ff` " +
                             prefix + prefix + sampleID(3).upper() + " Wrenlynotes:attachment/" + sampleID(4).upper() +
                             prefix + sampleID(5).upper().substr(0, 35);
    EXPECT_EQ(AttachmentFormat::references(text), (UuidSet{sampleID(1), sampleID(2), sampleID(3)}));
}

} // namespace
} // namespace wrenly
