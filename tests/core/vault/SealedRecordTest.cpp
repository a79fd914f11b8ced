/*
 * Seals short texts and opens them again, to show that a record yields its content only under the
 * same key and label and with every byte unchanged. Failures come in two kinds: corrupted for what
 * does not have the form of a record, and authenticationFailed for what has the form but does not
 * prove genuine.
 */
#include "core/support/Crypto.h"
#include "core/vault/SealedRecord.h"
#include "tests/support/VaultMatchers.h"

namespace wrenly {
namespace {

TEST(SealedRecord, OpensOnlyUnchangedUnderItsKeyAndLabel) {
    const SecretBytes key = crypto::randomKey();
    const Bytes record = sealRecord(asBytes("words"), key, "label");
    EXPECT_EQ(asText(openRecord(record, key, "label")), "words");
    // The same words, key and label give different bytes at each sealing, so records cannot be
    // compared to see whether their contents match.
    EXPECT_NE(sealRecord(asBytes("words"), key, "label"), record);

    EXPECT_THAT([&] { openRecord(record, key, "other"); }, raises(VaultError::authenticationFailed));
    EXPECT_THAT([&] { openRecord(record, crypto::randomKey(), "label"); }, raises(VaultError::authenticationFailed));
    // One flipped bit is tried in every byte. A change in the first four is noticed as a wrong
    // form; from the fifth byte on, authentication catches it.
    for (std::size_t i = 0; i < record.size(); ++i) {
        Bytes changed = record;
        changed[i] ^= 1U;
        EXPECT_THAT([&] { openRecord(changed, key, "label"); },
                    raises(i < 4 ? VaultError::corrupted : VaultError::authenticationFailed));
    }
}

TEST(SealedRecord, AnEmptyOneIsTheShortestAndStillAuthenticated) {
    const SecretBytes key = crypto::randomKey();
    const Bytes record = sealRecord({}, key, "label");
    // An empty content leaves just the 32 bytes that sealing adds, so 31 bytes are refused as
    // corrupted without regard to the key.
    ASSERT_EQ(record.size(), 32U);
    EXPECT_TRUE(openRecord(record, key, "label").empty());
    EXPECT_THAT([&] { openRecord(record, key, "other"); }, raises(VaultError::authenticationFailed));
    EXPECT_THAT([&] { openRecord(ByteView(record).first(31), key, "label"); }, raises(VaultError::corrupted));
}

} // namespace
} // namespace wrenly
