/*
 * Starts the program in one of several ways, chosen by the parsed command line: as the windowed
 * application, as a save command without a display, or just to print text. The windowed way first
 * claims the single instance, and a later start only asks the running one to show itself. Failures
 * go to standard error, and the exit status tells success, failure and wrong usage apart.
 */
#include "app/model/AppModel.h"
#include "app/model/GlobalHotKeys.h"
#include "app/platform/linux/Heap.h"
#include "app/platform/linux/LinuxPlatform.h"
#include "app/platform/linux/Process.h"
#include "app/platform/linux/SingleInstance.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/SaveCommand.h"
#include "app/widgets/Credits.h"
#include "app/widgets/Theme.h"
#include "app/widgets/Windows.h"

#include <QApplication>
#include <QFile>

#include <iostream>

using namespace wrenly;

namespace {

constexpr int wrongUsageStatus = 2;

// An empty list means success, so callers can pass on their result without checking it.
int reportFailures(const QStringList& messages) {
    for (const QString& message : messages)
        std::cerr << "wrenlynotes: " << message.toStdString() << '\n';
    return messages.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

void saveUnobserved() {
    // With the signals blocked, no window or other listener reacts to the save. They stay blocked
    // afterwards.
    AppModel::shared().blockSignals(true);
    AppModel::shared().save();
}

int runApplication(int argc, char** argv) {
    // A desktop's global menu would be sent the names of the vault's folders over the session bus.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    const QApplication application(argc, argv);
    activateFocusWindowAfterPopups();

    const auto instance = SingleInstance::claim();
    if (!instance) {
        const auto shown = Outcome<>::of(RunningInstance::show);
        return shown ? EXIT_SUCCESS : reportFailures({shown.errorMessage()});
    }

    // Installed by address before the shared model is first asked for here, and it stays in place
    // until the event loop has returned.
    LinuxPlatform platform;
    Platform::install(&platform);
    Theme::install();

    AppDelegate delegate(AppModel::shared(), GlobalHotKeys::shared());
    // Declared after the delegate it refers to, and so destroyed before it.
    const TerminationWatcher termination(
        {.prepare = [&delegate] { delegate.applicationWillTerminate(); }, .rescue = saveUnobserved});
    delegate.applicationDidFinishLaunching();
    instance->serve(
        {.show = showMainWindow, .save = std::bind_front(&ServicesProvider::saveToWrenlyNotes, &delegate.services())});
    showMainWindow();
    return QApplication::exec();
}

int runSave(char* program, const CommandLine& command) {
    // It shows nothing, and must work without a display. Set in the environment, this would pass to an instance that
    // the command starts.
    std::array<std::string, 4> options{"-platform", "offscreen", "-platformtheme", "none"};
    // QApplication goes on using argc and argv, so they and the strings behind them are declared
    // before it and outlive it. The array has five entries: the program and four options.
    std::array argv{program, options[0].data(), options[1].data(), options[2].data(), options[3].data()};
    int argc = argv.size();
    const QApplication application(argc, argv.data());
    return reportFailures(saveItems(command));
}

} // namespace

int main(int argc, char** argv) {
    disableCoreDumps();
    returnLargeBlocksWhenFreed();

    QApplication::setApplicationName("wrenlynotes");
    QApplication::setApplicationVersion(Credits::shortVersion());
    QApplication::setDesktopFileName("wrenlynotes");

    QStringList arguments;
    // Starts at 1 to skip the program's name.
    for (int index = 1; index < argc; ++index)
        arguments.append(QFile::decodeName(argv[index]));
    const CommandLine command = CommandLine::parse(arguments);

    switch (command.request) {
    case CommandLine::Request::open:
        return runApplication(argc, argv);
    case CommandLine::Request::save:
        return runSave(argv[0], command);
    case CommandLine::Request::help:
        std::cout << CommandLine::usage().toStdString();
        return EXIT_SUCCESS;
    case CommandLine::Request::version:
        std::cout << "WrenlyNotes " << Credits::shortVersion().toStdString() << '\n';
        return EXIT_SUCCESS;
    case CommandLine::Request::invalid:
        break;
    }
    // Only an invalid request gets here. Its usage text goes to standard error with status 2,
    // while a request for help prints the same text to standard output and succeeds.
    reportFailures({command.complaint});
    std::cerr << CommandLine::usage().toStdString();
    return wrongUsageStatus;
}
