/*
 * Stores and loads a key behind a fake Touch ID prompt, and checks what happens to the key and to
 * the setting when a step fails. load() and save() start the operation, and answer() replies to
 * the prompt, lets the scheduler settle and hands back what the callback left in result_. One
 * string thus stands for either success or the error shown.
 */
#include "app/model/BiometricKeyStore.h"
#include "app/model/DefaultsKeys.h"
#include "app/platform/Conversions.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace wrenly {
namespace {

class BiometricKeyStoreTest : public testing::Test {
protected:
    /// Answers the prompt if one comes. Both return the key as text, or the error's message.
    QString load(const Outcome<Biometrics::Reply>& reply = Biometrics::Reply::matched) {
        store.loadKey("test", [this](Outcome<SecretBytes> key) {
            result_ = key ? toQString(asText(key.value())) : key.errorMessage();
        });
        return answer(reply);
    }

    QString save(const char* key, const Outcome<Biometrics::Reply>& reply = Biometrics::Reply::matched) {
        store.storeKey(toSecret(asBytes(std::string_view(key))),
                       [this, key](const Outcome<>& stored) { result_ = stored ? key : stored.errorMessage(); });
        return answer(reply);
    }

    bool isOn() { return platform.defaults().boolean(DefaultsKeys::touchIDEnabled, false); }

    // Declared before the store, which is built on it, so that it is also destroyed after it.
    FakePlatform platform;
    BiometricKeyStore store{platform};

private:
    QString answer(const Outcome<Biometrics::Reply>& reply) {
        // An operation that fails before it prompts has nothing to answer, so the reply is then
        // left unused.
        if (platform.biometrics().isPrompting())
            platform.biometrics().answer(reply);
        platform.scheduler().settle();
        // Emptying result_ keeps an old result from passing for that of a later call whose
        // callback never runs.
        return std::exchange(result_, {});
    }

    QString result_;
};

TEST_F(BiometricKeyStoreTest, WithoutAMatchTheKeyIsNeitherReadNorReplaced) {
    ASSERT_EQ(save("first"), "first");

    EXPECT_EQ(load(Biometrics::Reply::cancelled), "Cancelled.");
    EXPECT_EQ(load(std::make_exception_ptr(ShownError("No match."))), "No match.");
    EXPECT_EQ(save("second", Biometrics::Reply::cancelled), "Cancelled.");
    platform.biometrics().available = false;
    EXPECT_EQ(load(), "Touch ID isn't available on this Mac.");
    EXPECT_EQ(save("second"), "Touch ID isn't available on this Mac.");

    platform.biometrics().available = true;
    // The first key is still there after the cancelled save and the one made while Touch ID was
    // unavailable.
    EXPECT_EQ(load(), "first");
    EXPECT_EQ(save("second"), "second");
    EXPECT_EQ(load(), "second");
}

TEST_F(BiometricKeyStoreTest, OnlyAMissingKeySwitchesItOffAndThenNothingPrompts) {
    ASSERT_EQ(save("first"), "first");
    platform.keychain().failure = -7;
    EXPECT_EQ(load(), "Keychain error -7.");
    EXPECT_EQ(save("second"), "Keychain error -7.");
    // A keychain error is not taken for a missing key, so the setting stays on.
    EXPECT_TRUE(isOn());

    platform.keychain().failure.reset();
    // With the error gone, the lookup itself works and finds no key, and this is what turns the
    // setting off.
    EXPECT_TRUE(load().startsWith("No Touch ID key is stored."));
    EXPECT_FALSE(isOn());

    platform.biometrics().reasons.clear();
    EXPECT_TRUE(load().startsWith("No Touch ID key is stored."));
    // Each prompt would have left its reason here, so an empty list shows that the load failed
    // without asking.
    EXPECT_TRUE(platform.biometrics().reasons.isEmpty());
}

} // namespace
} // namespace wrenly
