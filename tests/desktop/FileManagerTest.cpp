/*
 * Puts a mock file manager on the bus and checks that the menu command asks it to show the vault.
 */
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

using FileManager = DesktopFixture;

TEST_F(FileManager, IsAskedToShowTheVault) {
    const std::string name = "org.freedesktop.FileManager1";
    const BusClient::Object fileManager{name, "/org/freedesktop/FileManager1"};
    desktop.startService(name, {"/usr/bin/python3", "-m", "dbusmock", name, fileManager.path, name});
    // The mock takes a list of strings and a string, and returns nothing.
    desktop.bus().call(fileManager, "org.freedesktop.DBus.Mock.AddMethod", "('', 'ShowItems', 'ass', '', '')");
    const auto calls = [&] {
        return desktop.bus().call(fileManager, "org.freedesktop.DBus.Mock.GetMethodCalls", "('ShowItems',)")[0].items;
    };
    startUnlocked();

    click("WrenlyNotes", "menu item");
    click("Show Vault in Finder");

    ASSERT_TRUE(eventually([&] { return !calls().empty(); }));
    // From the first recorded call this takes the arguments, of those the list, and of that the
    // first URI.
    EXPECT_EQ(calls().at(0)[1][0][0].text, "file://" + vault->url().string());
}

} // namespace
} // namespace wrenly
