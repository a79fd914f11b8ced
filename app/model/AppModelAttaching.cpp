/*
 * Turns chosen files into encrypted attachments of the open vault and puts Markdown links to them
 * into a note. A request first loses its folders, and waits in `pendingLargeAttach_` if its total
 * size is above the limit. Otherwise a job bound to the open note, or to a new one if none is
 * open, hands `AttachWork` to the scheduler. Progress is posted back while that runs, and the
 * completion inserts the links, reports a failure and ends the job.
 */
#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/platform/MimeTypes.h"
#include "app/platform/Panels.h"
#include "app/platform/Platform.h"
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/PhotoMetadata.h"
#include "core/support/CancellationError.h"

namespace wrenly {
namespace {

/// The least progress worth waking the main thread for.
constexpr double progressStep = 1.0 / 512;

struct Attached {
    QStringList links;
    // Each failure replaces the one before, so a batch with several reports just the last.
    std::optional<QString> lastFailure;
};

// Counts a file whose status cannot be read as 0 bytes.
std::int64_t sizeOf(const Path& file) {
    return fileStatus(file).value_or(FileStatus()).size;
}

/// None for a file that has to be attached as it is.
std::optional<Bytes> withoutMetadata(const Path& file, const std::string& type) {
    // The size is checked before reading, so that a huge photo is never loaded into memory.
    if (!PhotoMetadata::canStrip(type) || sizeOf(file) > PhotoMetadata::maxSize)
        return std::nullopt;
    try {
        const std::optional<Bytes> photo = readFile(file, static_cast<std::size_t>(PhotoMetadata::maxSize));
        return photo ? PhotoMetadata::strip(*photo, type) : std::nullopt;
    } catch (const FileError&) {
        // An unreadable photo is no failure here: `store` goes on to attach it by its path.
        return std::nullopt;
    }
}

/// Encrypts files into a vault, one after another, away from the main thread.
struct AttachWork {
    std::shared_ptr<Vault> vault;
    std::vector<Path> files;
    bool strip;
    std::shared_ptr<const CancelToken> token;
    std::function<void(double)> showProgress;
    // The progress last sent, which later reports are measured against.
    double shown = 0;

    Attached operator()() {
        Attached attached;
        for (std::size_t index = 0; index < files.size(); ++index) {
            try {
                attached.links.append(toQString(AttachmentFormat::markdown(store(index))));
            } catch (const CancellationError&) {
                // Cancelling ends the batch but keeps the links of the files already stored,
                // whereas any other failure skips just its own file.
                break;
            } catch (const std::exception&) {
                attached.lastFailure = "Couldn't attach “" + pathToQString(files[index].filename()) +
                                       "”: " + messageOf(std::current_exception());
            }
        }
        return attached;
    }

    AttachmentMeta store(std::size_t index) {
        const Path& file = files[index];
        const std::string type = MimeTypes::forFileName(pathToQString(file.filename())).toStdString();
        if (const auto stripped = strip ? withoutMetadata(file, type) : std::nullopt)
            return vault->addAttachment(*stripped, file.filename().string(), type, Uuid::random(), currentDate());

        return vault->addAttachment(file, std::nullopt, type, [&](double fraction) {
            // Each file has an equal share, whatever its size: halfway through the second of four
            // files, this is (1 + 0.5) / 4 = 0.375.
            const double progress = (static_cast<double>(index) + fraction) / static_cast<double>(files.size());
            if (progress - shown >= progressStep) {
                shown = progress;
                showProgress(progress);
            }
            return !token->cancelled();
        });
    }
};

} // namespace

void AppModel::removeFolders(std::vector<Path>& paths) {
    std::erase_if(paths, [](const Path& path) {
        // A path that ends in a separator has no file name, and so goes as well.
        return !path.has_filename() || fileStatus(path).value_or(FileStatus()).isFolder;
    });
}

void AppModel::clearPendingLargeAttach() {
    assign(pendingLargeAttach_, std::nullopt, &AppModel::pendingLargeAttachDidChange);
}

void AppModel::chooseAttachments() {
    platform_.panels().chooseFiles(
        {"Attach", "The files are encrypted into the vault. The originals stay where they are."},
        [model = QPointer(this)](std::vector<Path> files) {
            if (model)
                model->attach(std::move(files));
        });
}

void AppModel::attach(std::vector<Path> files) {
    removeFolders(files);
    if (!vault_ || files.empty() || attachProgress_)
        return;
    std::int64_t total = 0;
    // Each size is capped just above the limit, which keeps the sum from overflowing while one
    // oversized file still exceeds it.
    for (const Path& file : files)
        total += std::min(sizeOf(file), AttachmentFormat::confirmAbove + 1);
    if (total <= AttachmentFormat::confirmAbove)
        startAttaching(std::move(files));
    else
        assign(pendingLargeAttach_, std::move(files), &AppModel::pendingLargeAttachDidChange);
}

void AppModel::startAttaching(std::vector<Path> files) {
    if (!vault_)
        return;
    const Update update(*this);
    clearPendingLargeAttach();
    // Checked here too, since this can be called without going through `attach`.
    if (attachProgress_)
        return;
    if (!selectedID_)
        newNote(currentFolderID());
    // The new note may not have opened, and a job needs an open note.
    if (!selectedID_)
        return;

    const auto job = beginJobWithProgress();
    Scheduler& scheduler = platform_.scheduler();
    const auto showProgress = [&scheduler, model = QPointer(this), token = attachCancel_](double progress) {
        // A report can arrive after its run has ended. It must neither bring the progress back nor
        // show in a run that has another token.
        scheduler.post([model, token, progress] {
            if (model && model->attachProgress_ && model->attachCancel_ == token)
                model->setAttachProgress(progress);
        });
    };
    // The work shares ownership of the vault, so a lock meanwhile does not destroy it under the
    // thread.
    AttachWork work{vault_, std::move(files), stripsMetadata(), attachCancel_, showProgress};
    scheduler.run<Attached>(this, std::move(work), [this, job](Outcome<Attached> outcome) {
        const Update finish(*this);
        // If the work as a whole failed, its error stands in as the failure, with no links.
        const Attached attached = outcome ? outcome.value() : Attached{{}, outcome.errorMessage()};
        if (attached.lastFailure)
            reportNaming(*job->vault, *attached.lastFailure, "Couldn't attach a file.");
        if (!attached.links.isEmpty())
            insertLinks(*job, attached.links.join('\n'));
        endJob(job);
        setAttachProgress(std::nullopt);
    });
}

} // namespace wrenly
