/*
 * Reads the pasteboards that a command line describes from standard input and saves them one after
 * another. `saveItems` offers each to the running instance. If there is none and none can be
 * started, or it doesn't take the pasteboard, `saveHere` builds a model in this process and saves
 * through that. Failures are gathered as messages, so one pasteboard that fails doesn't keep the
 * next from being tried.
 */
#include "app/shell/SaveCommand.h"

#include "app/model/AppModel.h"
#include "app/model/ServicesProvider.h"
#include "app/platform/linux/LinuxPlatform.h"
#include "app/platform/linux/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace wrenly {
namespace {

void saveHere(const QMimeData& pasteboard) {
    LinuxPlatform platform;
    AppModel model(platform);
    std::optional<Outcome<>> outcome;
    ServicesProvider(model).saveToWrenlyNotes(pasteboard, [&outcome](const Outcome<>& saved) { outcome = saved; });
    // The callback may run from the event loop, so events are processed until it has. Returning
    // sooner would destroy the model and the `outcome` that the callback writes to.
    while (!outcome)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Taking the value passes a failure on to `saveItems`, where `Outcome<>::of` makes a message
    // of it.
    outcome->value();
}

/// The model passes over folders in silence, but a script has to know that they were left out.
QStringList folderComplaints(const QMimeData& pasteboard) {
    QStringList complaints;
    for (const QUrl& url : pasteboard.urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
            complaints.append("“" + url.toLocalFile() + "” is a folder and wasn't saved.");
    }
    return complaints;
}

} // namespace

QStringList saveItems(const CommandLine& command) {
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    // Standard input may hold more than memory does.
    auto read = Outcome<decltype(command.pasteboards(input))>::of([&] { return command.pasteboards(input); });
    if (!read)
        return {read.errorMessage()};
    const auto pasteboards = std::move(read.value());
    // Settled once, before the first pasteboard. An instance is started only if none exists.
    const bool hasInstance = RunningInstance::exists() || RunningInstance::start();
    const auto save = [hasInstance](const QMimeData& pasteboard) {
        if (!hasInstance || !RunningInstance::save(pasteboard))
            saveHere(pasteboard);
    };

    QStringList failures;
    for (const auto& pasteboard : pasteboards) {
        failures += folderComplaints(*pasteboard);
        if (const auto saved = Outcome<>::of([&] { save(*pasteboard); }); !saved)
            failures.append(saved.errorMessage());
    }
    // A folder that is in two pasteboards is reported once.
    failures.removeDuplicates();
    return failures;
}

} // namespace wrenly
