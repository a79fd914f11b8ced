/*
 * Writes items for a new key pair into an inbox folder, reads them back, and changes or forges
 * their bytes to see how reading fails. An item starts with 64 bytes of fixed layout: a mark in
 * the first 4, the key's ID in the next 8, a point in bytes 12 to 43, and the header's length in
 * the last 4. The sealed header and chunks follow. A reader looks up the secret by the key's ID,
 * so a wrong mark, an unknown key and damaged contents fail in different ways.
 */
#include "core/attachments/InboxFormat.h"
#include "core/support/Json.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ForgedItem.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VaultMatchers.h"

namespace wrenly::InboxCrypto {
namespace {

using namespace std::chrono_literals;
using namespace testing;

auto failsWith(Failure::Kind kind) {
    return Throws<Failure>(Property(&Failure::kind, kind));
}

// The header drops the 999 ms, so its date equals sampleDate and survives the JSON, which holds
// whole seconds.
Header fileHeader(std::int64_t size, const Uuid& id = sampleID(1)) {
    return {id, Header::fileKind, "a.bin", "a/b", size, sampleDate + 999ms, std::nullopt};
}

struct InboxCryptoTest : Test {
    Reader open(const Path& item) const {
        return {item, [&](const Bytes& id) {
                    return id == keyID(keys.publicKey) ? std::optional(keys.secret) : std::nullopt;
                }};
    }

    std::vector<Bytes> chunksOf(const Path& item) const {
        std::vector<Bytes> chunks;
        open(item).readChunks([&](ByteView chunk) { chunks.push_back(toBytes(chunk)); });
        return chunks;
    }

    /// A function that reads these bytes as an item.
    auto reading(const std::string& bytes) const {
        // The file is written now but read when the returned function runs, and the next call
        // overwrites it, so run each function before making another.
        putFile(folder / "item", bytes);
        return [this] { chunksOf(folder / "item"); };
    }

    TemporaryFolder folder;
    Path inbox = folder / "inbox";
    KeyPair keys = newKeyPair();
};

TEST_F(InboxCryptoTest, WritesTheHeaderAsCompactSortedJson) {
    EXPECT_EQ(fileHeader(5).created, sampleDate);
    EXPECT_EQ(encodeHeader(fileHeader(5)), R"({"created":"2025-03-01T09:30:00Z",)"
                                           R"("id":"ABCDEF00-0000-4000-8000-000000000001",)"
                                           R"("kind":"file","name":"a.bin","size":5,"type":"a/b"})");
}

TEST_F(InboxCryptoTest, ATextTravelsInTheHeader) {
    const Path item = write("Grüße\n\"🌿\"", "Shared text", keys.publicKey, inbox);
    const Header header = open(item).header();
    EXPECT_EQ(header, Header(header.id, "text", "Shared text", "text/plain", 0, header.created, "Grüße\n\"🌿\""));
    EXPECT_THAT(chunksOf(item), IsEmpty());
    EXPECT_EQ(keyIDOfItem(item), keyID(keys.publicKey));
    EXPECT_THAT(filesUnder(inbox), ElementsAre(Pair(header.id.lower() + ".wri", Not(HasSubstr("Shared text")))));
}

TEST_F(InboxCryptoTest, BytesAndFilesTravelInChunks) {
    const Bytes full = patternBytes(65'536);
    // No bytes still make one empty chunk, exactly 65,536 make one full chunk with no empty one
    // behind it, and one byte more makes a second chunk, here of the value 25.
    const std::map<std::size_t, std::vector<Bytes>> cases{{0, {{}}}, {65'536, {full}}, {65'537, {full, {25}}}};
    for (const auto& [size, chunks] : cases) {
        putFile(folder / "scan.bin", asText(patternBytes(size)));
        for (const Path& item : {write(patternBytes(size), "scan.bin", "a/b", keys.publicKey, inbox),
                                 write(folder / "scan.bin", std::nullopt, "a/b", keys.publicKey, inbox)}) {
            EXPECT_EQ(open(item).header().name, "scan.bin");
            EXPECT_EQ(chunksOf(item), chunks);
        }
    }
}

TEST_F(InboxCryptoTest, TheWriterHoldsToItsHeader) {
    Writer tooFew(keys.publicKey, fileHeader(65'537), inbox);
    tooFew.append(patternBytes(65'536));
    EXPECT_THAT(Vault::inboxItems({inbox}), IsEmpty());
    EXPECT_THAT([&] { tooFew.finish(); }, failsWith(Failure::sizeMismatch));

    Writer tooShort(keys.publicKey, fileHeader(3), inbox);
    // Two bytes and one add up to the 3 promised, but a chunk must be filled before the next one,
    // so the second append fails, and so does finish after it.
    tooShort.append(patternBytes(2));
    EXPECT_THAT([&] { tooShort.append(patternBytes(1)); }, failsWith(Failure::sizeMismatch));
    EXPECT_THAT([&] { tooShort.finish(); }, failsWith(Failure::sizeMismatch));
    EXPECT_THAT(filesUnder(inbox), IsEmpty());
}

TEST_F(InboxCryptoTest, WritesTheLongestTextThatCanBeReadAndNoLonger) {
    // An x takes one byte in the JSON and needs no escape, so the text fills exactly what the rest
    // of the header and the tag leave of 16,777,215 bytes. One more is refused and adds no file.
    const std::size_t framing = encodeHeader({Uuid(), "text", "", "text/plain", 0, sampleDate, ""}).size() + tagSize;
    std::string text(16'777'215 - framing, 'x');
    EXPECT_TRUE(open(write(text, "", keys.publicKey, inbox)).header().text == text);
    text += 'x';
    EXPECT_THAT([&] { write(text, "", keys.publicKey, inbox); }, failsWith(Failure::sizeMismatch));
    EXPECT_EQ(filesUnder(inbox).size(), 1);
}

TEST_F(InboxCryptoTest, AFailedWriteLeavesNothing) {
    createFolder(inbox);
    for (const auto operation : {FailingFileSystem::writing, FailingFileSystem::syncing, FailingFileSystem::closing,
                                 FailingFileSystem::renaming}) {
        FailingFileSystem disk;
        disk.fail(operation);
        EXPECT_THROW(write("text", "name", keys.publicKey, inbox), FileError);
        EXPECT_THAT(filesUnder(inbox), IsEmpty());
    }
}

TEST_F(InboxCryptoTest, DoesNotMakeUpAVaultFolder) {
    // The other tests write to an inbox that does not exist yet, and it is created; its parent
    // must not be.
    EXPECT_THAT([&] { write("text", "name", keys.publicKey, folder / "gone/inbox"); }, raises(VaultError::notAVault));
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

TEST_F(InboxCryptoTest, RefusesEveryChangedByteAndEveryCut) {
    const std::string item = contentsOf(write(patternBytes(5), "a", "a/b", keys.publicKey, inbox));
    for (std::size_t i = 0; i < item.size(); ++i) {
        std::string changed = item;
        changed[i] ^= 1;
        const auto kind = i < 4 ? Failure::notAnItem : i < 12 ? Failure::unknownKey : Failure::corrupted;
        EXPECT_THAT(reading(changed), failsWith(kind)) << "byte " << i;
        // A cut within the first 64 bytes leaves no item at all, even where the mark is whole.
        // From 64 on it leaves a damaged one.
        EXPECT_THAT(reading(item.substr(0, i)), failsWith(i < 64 ? Failure::notAnItem : Failure::corrupted)) << i;
    }
    EXPECT_THAT(reading(item + '\0'), failsWith(Failure::corrupted));
    EXPECT_THAT(reading(item.substr(0, 60) + std::string("\0\0\0\x0F", 4) + item.substr(64)),
                failsWith(Failure::corrupted));
}

TEST_F(InboxCryptoTest, TakesTheLengthOfAHeaderOnlyForTheBytesThatArrive) {
    const std::string item = contentsOf(write("text", "name", keys.publicKey, inbox));
    const FailingFileSystem disk;
    // With the highest byte first, the length claims 16,777,215 bytes, of which the file holds
    // few. The reader must not ask the disk for that many at once.
    EXPECT_THAT(reading(item.substr(0, 60) + std::string("\0\xFF\xFF\xFF", 4) + item.substr(64)),
                failsWith(Failure::corrupted));
    EXPECT_LT(disk.largestRead(), chunkSize);
}

TEST_F(InboxCryptoTest, RefusesChunksInAnotherOrder) {
    std::string item = contentsOf(write(patternBytes(2 * chunkSize), "a", "a/b", keys.publicKey, inbox));
    const std::ptrdiff_t sealedChunk = chunkSize + tagSize;
    // Swaps the last two sealed chunks. Both are full, so the layout stays valid and only their
    // places are wrong.
    std::rotate(item.end() - 2 * sealedChunk, item.end() - sealedChunk, item.end());
    EXPECT_THAT(reading(item), failsWith(Failure::corrupted));
}

TEST_F(InboxCryptoTest, RefusesALowOrderPoint) {
    const std::string item = contentsOf(write("text", "name", keys.publicKey, inbox));
    for (const char first : {0, 1}) {
        // Makes 32 bytes. The reader meets the point inside an item, the writer as the public key
        // it is given, and both must refuse it.
        const std::string point = first + std::string(31, '\0');
        EXPECT_THAT(reading(item.substr(0, 12) + point + item.substr(44)), Throws<crypto::Error>());
        EXPECT_THROW(write("text", "name", asBytes(point), inbox), crypto::Error);
    }
}

TEST_F(InboxCryptoTest, RefusesAWellSealedHeaderThatLies) {
    const auto forged = [&](const Header& header) {
        return reading(forgeItem(keys.publicKey, sampleID(1), encodeHeader(header), "abc"));
    };
    // Shows that the forger makes items that open, so the failures below come from what each
    // header claims.
    EXPECT_NO_THROW(forged(fileHeader(3))());
    EXPECT_THAT(forged(fileHeader(3, sampleID(2))), failsWith(Failure::corrupted));
    for (const std::int64_t size : {INT64_MIN, -1L, 0L, 2L, 4L, INT64_MAX})
        EXPECT_THAT(forged(fileHeader(size)), failsWith(Failure::corrupted)) << size;
    EXPECT_THAT(forged({sampleID(1), "text", "", "", 3, sampleDate, "with a chunk"}), failsWith(Failure::corrupted));
    EXPECT_THAT(reading(forgeItem(keys.publicKey, sampleID(1), "{}")), Throws<json::Error>());
}

} // namespace
} // namespace wrenly::InboxCrypto
