/*
 * Holds the stripping of photo metadata to two standards. Real photos must come out byte for byte
 * like prepared bare copies, with exiftool finding none of the tags it is asked for. Tiny
 * hand-built JPEG and PNG strings then show how segments and chunks are walked, and which
 * malformed input gives no result instead of a partial one.
 */
#include "core/attachments/PhotoMetadata.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace wrenly {
namespace {

using namespace std::string_literals;

std::optional<std::string> strip(std::string_view image, std::string_view type) {
    const std::optional<Bytes> stripped = PhotoMetadata::strip(asBytes(image), type);
    return stripped ? std::optional<std::string>(asText(*stripped)) : std::nullopt;
}

// With -s3 exiftool prints bare values, one to a line, and nothing for a tag that is absent, so a
// stripped image yields an empty string.
std::string tagsSeenByExiftool(const std::string& image) {
    const TemporaryFolder folder;
    putFile(folder / "image", image);
    const std::string command =
        "cd '" + folder.path().string() + "' && exiftool -s3 -n -GPSLatitude -Make -Model -City -Comment image > tags";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return contentsOf(folder / "tags");
}

TEST(PhotoMetadata, TurnsATaggedPhotoBackIntoTheBareImage) {
    for (const auto& [extension, type] : {std::pair(".jpg"s, "image/jpeg"), {".png", "image/png"}}) {
        const std::string photo = contentsOf(fixturePath("photos/photo" + extension));
        const std::string bare = contentsOf(fixturePath("photos/bare" + extension));
        EXPECT_EQ(tagsSeenByExiftool(photo), "48.8584\nArdlow\nPinhole\nParis\nHoliday\n");

        const std::string stripped = strip(photo, type).value();
        EXPECT_EQ(tagsSeenByExiftool(stripped), "");
        EXPECT_EQ(stripped, bare); // The same bytes, and so the same pixels.
        EXPECT_EQ(strip(bare, type), bare);
    }
}

TEST(PhotoMetadata, WalksJpegSegmentsUpToTheScan) {
    const std::string start = "\xFF\xD8";
    // The length 3 counts its own two bytes and the '!'. The s suffix keeps the zero byte, at
    // which a plain literal would end.
    const std::string comment = "\xFF\xFE\0\3!"s;
    const std::string scan = "\xFF\xDA\0\2"s;
    EXPECT_EQ(strip(start + comment + scan + comment, "image/jpeg"), start + scan + comment);
    // Length 1 is less than the length field itself takes. Length 7 wants five bytes after that
    // field, where the scan leaves four.
    for (const std::string& broken : {""s, start, start + comment, start + "\xFF\xE0\0\1"s + scan,
                                      start + "\xFF\xE0\0\7"s + scan, start + '!' + scan, start + "\xFF\xDA"})
        EXPECT_EQ(strip(broken, "image/jpeg"), std::nullopt) << testing::PrintToString(broken);
}

TEST(PhotoMetadata, WalksPngChunksUpToTheEnd) {
    const std::string start = "\x89PNG\r\n\x1A\n";
    const auto chunk = [](const std::string& type) { return "\0\0\0\0"s + type + "sum."; };
    // The second type is tEXt with the top bit of its last byte set, so it has to stay: only an
    // exact type is dropped.
    EXPECT_EQ(strip(start + chunk("zTXt") + chunk("tEX\xF4") + chunk("IEND") + "more", "image/png"),
              start + chunk("tEX\xF4") + chunk("IEND"));
    // Cutting at 11 loses the last of the chunk's 12 bytes. A length of FFFFFFFF would wrap round
    // to 11 if 12 were added in 32 bits.
    for (const std::string& broken : {start, start + chunk("IDAT"), start + chunk("IEND").substr(0, 11),
                                      start + "\xFF\xFF\xFF\xFFIDATsum." + chunk("IEND")})
        EXPECT_EQ(strip(broken, "image/png"), std::nullopt) << testing::PrintToString(broken);
}

TEST(PhotoMetadata, KnowsOnlyTheTwoExactTypes) {
    for (const char* type : {"image/jpg", "IMAGE/JPEG", "image/heic"}) {
        EXPECT_FALSE(PhotoMetadata::canStrip(type));
        EXPECT_EQ(strip(contentsOf(fixturePath("photos/photo.jpg")), type), std::nullopt);
    }
}

} // namespace
} // namespace wrenly
