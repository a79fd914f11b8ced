#include "tests/support/TemporaryFolder.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);

    // No test sees or changes the settings of whoever runs it. The argument `-platform xcb` shows the windows.
    const wrenly::TemporaryFolder home;
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, home.path().c_str());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
