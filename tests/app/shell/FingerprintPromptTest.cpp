/*
 * Runs one fingerprint request to its end and starts a second, which must outlive the first and
 * end with its own dialog.
 */
#include "tests/app/shell/ShellFixture.h"

#include <QDialog>

namespace wrenly {
namespace {

using FingerprintPromptTest = ShellFixture;

TEST_F(FingerprintPromptTest, GoingAwayCancelsItsOwnRequestAndNoLaterOne) {
    FakeBiometrics& reader = platform.biometrics();
    const auto request = [&] {
        openWindow();
        reader.evaluate("test", [](const auto&) {});
        emit reader.promptDidBegin("test");
    };

    request();
    reader.answer(Biometrics::Reply::matched);
    emit reader.promptDidEnd();
    request();
    // Deletions left over from the first request run here, while the second is prompting.
    runPendingEvents();
    EXPECT_TRUE(reader.isPrompting());

    delete shown<QDialog>(window);
    EXPECT_FALSE(reader.isPrompting());
}

} // namespace
} // namespace wrenly
