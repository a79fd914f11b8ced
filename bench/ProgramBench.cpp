#include "app/widgets/Theme.h"
#include "bench/Bench.h"
#include "bench/LargeVault.h"
#include "bench/Screen.h"
#include "tests/support/TemporaryFolder.h"

#include <sodium.h>

#include <array>

namespace wrenly::bench {
namespace {

constexpr QPoint screenCentre(640, 400);

/// Places in the main window.
constexpr QPoint inUnlockButton(350, 460);
constexpr QPoint inSidebar(3, 300);

QRgb pixelOf(Ink ink) {
    return color(ink).rgb() & RGB_MASK;
}

/// A user whose one vault is a copy of the large one, in the place where the program finds it unasked.
class User {
public:
    User() {
        std::filesystem::create_directory(home_ / "wrenlynotes");
        std::filesystem::create_directory_symlink(vault_.path(), home_ / "wrenlynotes/Vault");
        for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            qputenv(name, home_.path().c_str());
    }

private:
    TemporaryFolder home_;
    largeVault::Copy vault_;
};

/// Qt puts a window's first frame on the screen whole, so one pixel stands for all.
void waitForWindow(const Screen& screen, bool shown) {
    Screen::waitUntil([&] { return (screen.pixel(screenCentre) != 0) == shown; });
}

Round launch(const Screen& screen, const char* program) {
    return [&screen, program] {
        waitForWindow(screen, false);
        std::optional<Child> running;
        return milliseconds([&] {
            running.emplace(program, QStringList());
            waitForWindow(screen, true);
        });
    };
}

void deriveKey() {
    std::array<unsigned char, 32> key{};
    const std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
    if (sodium_init() < 0 || crypto_pwhash(key.data(), key.size(), largeVault::password.data(),
                                           largeVault::password.size(), salt.data(), crypto_pwhash_OPSLIMIT_MODERATE,
                                           crypto_pwhash_MEMLIMIT_MODERATE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("Argon2id failed.");
}

const Case start("start", [] {
    const User user;
    const Screen screen;
    compare("start", 41, launch(screen, WRENLY_PROGRAM), launch(screen, WRENLY_BARE_WINDOW), 2);
});

const Case unlock("unlock", [] {
    const User user;
    Screen screen;
    std::vector<double> residentSizes;

    const Round ours = [&] {
        waitForWindow(screen, false);
        const Child program(WRENLY_PROGRAM, {});
        waitForWindow(screen, true);
        const QPoint origin = screen.focusWindowAt(screenCentre);
        screen.type(largeVault::password);
        Screen::waitUntil([&] { return screen.pixel(origin + inUnlockButton) == pixelOf(Ink::accent); });

        // Until the sidebar has its full colour, and so with the whole of the fade.
        const double time = milliseconds([&] {
            screen.type("\n");
            Screen::waitUntil([&] { return screen.pixel(origin + inSidebar) == pixelOf(Ink::sidebar); });
        });
        residentSizes.push_back(memoryStatus("VmRSS", program.processId()));
        return time;
    };
    compare("unlock", 9, ours, timed(deriveKey), 1.5);
    reportMemory("unlock-memory", median(residentSizes), 100e6 / (1 << 20));
});

} // namespace
} // namespace wrenly::bench
