/*
 * Tracks background work whose result belongs in a note, and delivers it even if another note or
 * vault has been opened meanwhile. A job holds the vault and note it was started for, and
 * callbacks share it with jobs_, so moveJobs can redirect it while the work runs. insertLinks then
 * goes through the editor if that note is still open, and otherwise edits the stored text and
 * metadata.
 */
#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"

#include <algorithm>

namespace wrenly {
namespace {

/// None if the note has been deleted.
std::optional<QString> storedText(const Vault& vault, const Uuid& note) {
    try {
        return toQString(vault.readNote(note).body);
    } catch (const FileError& error) {
        // If the vault itself has gone, a missing file does not mean that the note was deleted, so
        // the error goes on to the caller.
        if (error.isMissing() && Vault::exists(vault.url()))
            return std::nullopt;
        throw;
    }
}

} // namespace

std::shared_ptr<AppModel::NoteJob> AppModel::beginJob() {
    return jobs_.emplace_back(std::make_shared<NoteJob>(NoteJob{vault_, selectedID_.value()}));
}

std::shared_ptr<AppModel::NoteJob> AppModel::beginJobWithProgress() {
    attachCancel_ = std::make_shared<CancelToken>();
    setAttachProgress(0.0);
    return beginJob();
}

void AppModel::endJob(const std::shared_ptr<NoteJob>& job) {
    std::erase(jobs_, job);
}

void AppModel::setAttachProgress(const std::optional<double>& progress) {
    assign(attachProgress_, progress, &AppModel::attachProgressDidChange);
}

bool AppModel::hasJob(const Uuid& note) const {
    return std::ranges::any_of(jobs_, [&](const auto& job) { return job->note == note; });
}

void AppModel::moveJobs(const Uuid& from, const Uuid& to) {
    for (const auto& job : jobs_) {
        if (job->note == from && isOpen(*job->vault))
            job->note = to;
    }
}

bool AppModel::isOpen(const Vault& vault) const {
    return vault_ && vault_->url() == vault.url();
}

bool AppModel::isOpen(const NoteJob& job) const {
    return isOpen(*job.vault) && selectedID_ == job.note;
}

void AppModel::insertLinks(const NoteJob& job, const QString& links) {
    if (isOpen(job))
        insertAtCursor(links);
    else
        appendToClosedNote(job, links);
}

void AppModel::appendToClosedNote(const NoteJob& job, const QString& text) {
    // The addition starts on its own line: "a" gets a newline first, while "a\n" and an empty text
    // do not.
    editClosedNote(
        job, [&](const QString& body) { return body + (body.isEmpty() || body.endsWith('\n') ? "" : "\n") + text; });
}

void AppModel::editClosedNote(const NoteJob& job, const std::function<QString(const QString&)>& edit) {
    attempt("Couldn't save: ", [&] {
        const auto before = storedText(*job.vault, job.note);
        if (!before)
            return;
        const QString after = edit(*before);
        // An edit that changes nothing must not give the note a new modification date.
        if (after == *before)
            return;
        const std::string body = after.toStdString();
        job.vault->writeNote(job.note, body);

        NoteMeta meta = job.vault->readMeta(job.note);
        meta.title = NoteMeta::titleFrom(body);
        meta.modified = platform_.scheduler().now();
        job.vault->saveMeta(meta);
        // The job's vault may no longer be the open one, and then its note must not enter this
        // list.
        if (isOpen(*job.vault)) {
            putNotes({meta});
            updateContentMatches();
        }
    });
}

void AppModel::reportNaming(const Vault& vault, const QString& message, const QString& nameless) {
    report(isOpen(vault) ? message : nameless, nameless);
}

} // namespace wrenly
