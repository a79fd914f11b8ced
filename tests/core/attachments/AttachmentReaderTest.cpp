/*
 * Reads attachments back from a copied fixture vault, then rewrites the file of one of them and
 * checks what its reader makes of it. A file is a 16-byte header and the sealed chunks. Header
 * numbers that cannot be right fail at opening, as corrupted; chunks that do not fit their header
 * or place fail when read, as authenticationFailed. The tests cut and change bytes at fixed
 * offsets, so they depend on the sample's exact layout.
 */
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/AttachmentWriter.h"
#include "tests/support/Fixtures.h"
#include "tests/support/MemoryLimit.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VaultMatchers.h"

#include <cerrno>
#include <thread>

namespace wrenly {
namespace {

using testing::Property;
using testing::Throws;

// Takes the tail of a longer pattern: pattern(8, 6) is bytes 8 to 13 of patternBytes(14), which a
// read of 6 bytes at offset 8 must return.
Bytes pattern(std::size_t offset, std::size_t length) {
    return toBytes(ByteView(patternBytes(offset + length)).last(length));
}

/// Works on the sample attachment of 25 bytes, whose chunks take 50, 50 and 45 bytes of its file.
struct AttachmentReaderTest : testing::Test {
    std::unique_ptr<AttachmentReader> openAs(const std::string& contents) {
        putFile(file, contents);
        return vault->openAttachment(sampleID(22));
    }

    // Puts a new header before chunks that stay as they were sealed, under chunk size 10 and size
    // 25.
    std::string withHeader(std::int64_t chunkSize, std::int64_t size) const {
        return std::string(asText(AttachmentFormat::header(chunkSize, size))) + original.substr(16);
    }

    TemporaryFolder folder;
    std::shared_ptr<Vault> vault = Vault::unlock(copyFixture("vaults/current", folder / "vault"), samplePassword);
    Path file = vault->url() / "attachments" / (sampleID(22).lower() + ".att");
    std::string original = contentsOf(file);
};

TEST_F(AttachmentReaderTest, ReadsTheSampleVault) {
    for (const auto& [number, name, size] :
         {std::tuple(21, "data.bin", 65'537), {22, "small-chunks.bin", 25}, {23, "empty.txt", 0}}) {
        const auto reader = vault->openAttachment(sampleID(number));
        EXPECT_EQ(reader->meta().name, name);
        EXPECT_EQ(reader->meta().created, sampleDate);
        EXPECT_EQ(reader->size(), size);
        EXPECT_EQ(reader->readAll(), patternBytes(size));
    }
}

TEST_F(AttachmentReaderTest, ReadsEveryRangeAndCutsItAtTheEnd) {
    const auto reader = openAs(original);
    for (int offset = 0; offset <= 26; ++offset) {
        // At offset 20 the rest is 5, so a read of 26 bytes gives 5. At 25 and 26 nothing is left,
        // and the read is empty rather than an error.
        const int rest = std::max(25 - offset, 0);
        for (int length = 0; length <= 26; ++length)
            ASSERT_EQ(reader->read(offset, length), pattern(offset, std::min(length, rest))) << offset << '+' << length;
        // Adding a positive offset to this length would overflow.
        EXPECT_EQ(reader->read(offset, INT64_MAX), pattern(offset, rest));
    }
}

TEST_F(AttachmentReaderTest, ServesSeveralThreadsAtOnce) {
    const auto reader = openAs(original);
    // Declared after the reader, so the threads are joined before it is destroyed.
    std::vector<std::jthread> threads;
    // Six bytes from 8 span the first two chunks, and six from 19 the last two.
    for (const int offset : {0, 8, 19}) {
        threads.emplace_back([&, offset] {
            for (int i = 0; i < 2000; ++i)
                ASSERT_EQ(reader->read(offset, 6), pattern(offset, 6));
        });
    }
}

TEST_F(AttachmentReaderTest, RefusesAnUnsoundHeader) {
    // In the last case the size itself fits, but with chunks of one byte the overhead of 40 bytes
    // for each does not. A chunk size of 0 would leave nothing to divide by.
    const std::map<std::string, std::string> files{
        {"short", original.substr(0, 15)},
        {"other magic", "WRA2" + original.substr(4)},
        {"no chunk size", withHeader(0, 25)},
        {"huge chunks", withHeader(16'777'217, 25)},
        {"top bit", withHeader(10, INT64_MIN)},
        {"size overflows", withHeader(65'536, INT64_MAX)},
        {"overhead overflows", withHeader(1, INT64_MAX / 20)},
    };
    for (const auto& entry : files)
        EXPECT_THAT([&] { openAs(entry.second); }, raises(VaultError::corrupted)) << entry.first;
}

TEST_F(AttachmentReaderTest, NoticesTampering) {
    std::string flipped = original;
    flipped[100] ^= 1;
    // Dropping the last chunk leaves two untouched chunks and a header whose size of 20 fits them
    // exactly, so the length of the file cannot give it away.
    const std::map<std::string, std::string> files{
        {"flipped", flipped},
        {"swapped", original.substr(0, 16) + original.substr(66, 50) + original.substr(16, 50) + original.substr(116)},
        {"last chunk dropped", withHeader(10, 20).substr(0, 116)},
        {"emptied", withHeader(10, 0)},
        {"other chunk size", withHeader(11, 25)},
        {"more than memory holds", withHeader(65'536, std::int64_t{1} << 60)},
    };
    for (const auto& entry : files) {
        const auto reader = openAs(entry.second);
        EXPECT_THAT([&] { reader->readAll(); }, raises(VaultError::authenticationFailed)) << entry.first;
        // With size 0 a range is cut to nothing, so only readAll is held to notice the change.
        if (reader->size() > 0) {
            EXPECT_THAT([&] { reader->read(0, INT64_MAX); }, raises(VaultError::authenticationFailed)) << entry.first;
        }
    }
}

TEST_F(AttachmentReaderTest, ASparseFileCostsNoMoreThanTheChunksThatOpen) {
    // Header and length both claim a terabyte, which the file holds as nothing but zeros, after a first chunk that is
    // forged or sound.
    constexpr std::int64_t size = std::int64_t{1} << 40;
    const auto length = static_cast<std::uintmax_t>(
        AttachmentFormat::headerSize + size + AttachmentFormat::chunkCount(size, 65'536) * AttachmentFormat::overhead);
    AttachmentMeta meta = vault->attachmentMeta(sampleID(22));
    meta.size = size;
    for (const bool isFirstChunkSound : {false, true}) {
        if (isFirstChunkSound) {
            AttachmentWriter writer(meta, file);
            writer.append(patternBytes(65'536));
            writer.commit();
        } else {
            putFile(file, withHeader(65'536, size));
        }
        std::filesystem::resize_file(file, length);

        const auto reader = vault->openAttachment(sampleID(22));
        EXPECT_EQ(reader->size(), size);
        EXPECT_THAT([&] { reader->readAll(); }, raises(VaultError::authenticationFailed)) << isFirstChunkSound;
        EXPECT_THAT([&] { reader->read(0, INT64_MAX); }, raises(VaultError::authenticationFailed)) << isFirstChunkSound;
        if (isFirstChunkSound) {
            // These bytes end exactly where the first chunk does, so the zeros behind it are not
            // needed.
            EXPECT_EQ(reader->read(65'530, 6), pattern(65'530, 6));
        }
    }
}

TEST_F(AttachmentReaderTest, WhatMemoryCannotHoldIsTheFilesError) {
#ifdef WRENLY_ADDRESS_SANITIZER
    GTEST_SKIP() << "The sanitizer's allocator ends the program where memory runs out.";
#endif
    constexpr std::size_t size = std::size_t{64} << 20;
    const Uuid id = vault->addAttachment(patternBytes(size), "large", "a/b", Uuid::random(), sampleDate).id;
    const auto reader = vault->openAttachment(id);
    const auto tooLarge = Throws<FileError>(Property(&FileError::code, EFBIG));

    // Set after the attachment is stored and opened, so that only the reads run short.
    const MemoryLimit limit(size / 2);
    EXPECT_THAT([&] { reader->readAll(); }, tooLarge);
    EXPECT_THAT([&] { reader->read(0, size); }, tooLarge);
}

TEST_F(AttachmentReaderTest, StillReadsTheSoundChunksOfADamagedFile) {
    // The missing last byte spoils the third chunk, which holds offsets 20 to 24, and the flipped
    // one the second, with 10 to 19. The second round reads the first chunk again after a failure.
    std::string damaged = original.substr(0, original.size() - 1);
    damaged[100] ^= 1;
    const auto reader = openAs(damaged);
    for (const int offset : {10, 24}) {
        EXPECT_EQ(reader->read(0, 10), pattern(0, 10));
        EXPECT_THAT([&] { reader->read(offset, 1); }, raises(VaultError::authenticationFailed));
    }
}

} // namespace
} // namespace wrenly
