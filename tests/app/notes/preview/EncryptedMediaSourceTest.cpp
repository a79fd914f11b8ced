/*
 * Feeds loading requests to a media source that reads an encrypted attachment of 5 MiB from a test
 * vault. open() stores the content and wraps it, and requestFor() builds a request whose callback
 * compares each piece with the content. The requests are answered within the call to answer(), so
 * the tests read sizes, errors and descriptions straight after it.
 */
#include "app/notes/preview/EncryptedMediaSource.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace wrenly {
namespace {

constexpr std::int64_t mebibyte = 1'048'576;
using Sizes = std::vector<std::int64_t>;

class EncryptedMediaSourceTest : public testing::Test {
protected:
    EncryptedMediaSource open(const std::string& type = "video/mp4") {
        // The id is the same on each call, so a test that opens twice has to delete the attachment
        // in between.
        vault->addAttachment(content, "film", type, id, sampleDate);
        return EncryptedMediaSource(vault->openAttachment(id));
    }

    /// Checks each response against the content, and notes its size.
    LoadingRequest requestFor(LoadingRequest::Data data) {
        sizes.clear();
        // A request that is partly answered resumes at its current offset. The callback moves its
        // own offset by the size of each piece, so a gap or a repeat shows as a mismatch.
        data.respond = [this, offset = std::max(data.requestedOffset, data.currentOffset)](ByteView bytes) mutable {
            EXPECT_TRUE(std::ranges::equal(bytes, ByteView(content).subspan(offset, bytes.size())));
            offset += sizes.emplace_back(std::ssize(bytes));
        };
        return {.dataRequest = std::move(data)};
    }

    const TemporaryFolder folder;
    const std::shared_ptr<Vault> vault = createTestVault(folder / "vault");
    const Uuid id = Uuid::random();
    const Bytes content = patternBytes(5 * mebibyte);
    Sizes sizes;
};

TEST_F(EncryptedMediaSourceTest, DescribesTheContent) {
    const std::tuple<std::string, QString, std::string> cases[] = {{"video/mp4", "video/mp4", ".mp4"},
                                                                   {"audio/mp3", "audio/mpeg", ".mp3"},
                                                                   {"video/x-unheard-of", "public.movie", ".bin"}};
    for (const auto& [type, contentType, extension] : cases) {
        EncryptedMediaSource source = open(type);
        EXPECT_EQ(source.url().toStdString(), "wrenlynotes-media://" + id.upper() + extension);

        LoadingRequest request;
        const auto& information = request.contentInformationRequest.emplace(LoadingRequest::ContentInformation{});
        source.answer(request);
        EXPECT_EQ(information.contentType, contentType);
        EXPECT_EQ(information.contentLength, 5 * mebibyte);
        EXPECT_TRUE(information.isByteRangeAccessSupported);
        vault->deleteAttachment(id);
    }
}

TEST_F(EncryptedMediaSourceTest, AnswersExactlyTheRangeInPieces) {
    // The fields are offset, length and current offset. From 5'000'000 without a length, 5'242'880
    // - 5'000'000 = 242'880 bytes are left. A huge length is cut at the end of the content, and a
    // request that starts there gets nothing, without an error.
    const std::pair<LoadingRequest::Data, Sizes> cases[] = {
        {{0, 3 * mebibyte}, {mebibyte, mebibyte, mebibyte}},
        {{5'000'000, std::nullopt}, {242'880}},
        {{0, 131'072, 65'536}, {65'536}},
        {{5 * mebibyte - 10, INT64_MAX}, {10}},
        {{5 * mebibyte, 10}, {}},
    };
    EncryptedMediaSource source = open();
    for (const auto& [data, expected] : cases) {
        LoadingRequest request = requestFor(data);
        source.answer(request);
        EXPECT_EQ(sizes, expected);
        EXPECT_FALSE(request.error);
    }
}

TEST_F(EncryptedMediaSourceTest, ACancelledOrFailedRequestEndsAloneAndAtOnce) {
    FailingFileSystem disk;
    EncryptedMediaSource source = open();

    disk.fail(FailingFileSystem::reading);
    LoadingRequest failed = requestFor({});
    source.answer(failed);
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(sizes, Sizes{});

    disk.heal();
    LoadingRequest cancelled = requestFor({});
    // Asks to stop once a piece has arrived, so 1 of the 5 MiB is delivered. The source is the one
    // that has just failed, which shows that an error does not outlast its request.
    cancelled.isCancelled = [this] { return !sizes.empty(); };
    source.answer(cancelled);
    EXPECT_FALSE(cancelled.error);
    EXPECT_EQ(sizes, Sizes{mebibyte});
}

} // namespace
} // namespace wrenly
