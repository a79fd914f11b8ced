#pragma once

#include "app/notes/FolderPrompt.h"
#include "core/vault/NoteMeta.h"

#include <QObject>
#include <QPointer>

namespace wrenly {

class Alert;
class AppModel;

/// The alerts of the notes window, at most one of each kind. The error alert and the question about large attachments
/// follow the model; the other two are asked for.
class NotesDialogs : public QObject {
    Q_OBJECT

public:
    NotesDialogs(AppModel& model, QWidget* window);

    /// Asks whether to delete the note.
    void setPendingDelete(const NoteMeta& note);
    void setFolderPrompt(const FolderPrompt& prompt);

    /// Prompts for a new folder inside the current one.
    void promptForNewFolder();

    /// Takes every alert away unanswered, so that an error stays in the model for the locked screen.
    void withdrawAll();

private:
    using NameAction = std::function<void(const QString& name)>;

    void askForName(const QString& title, const QString& message, const QString& name, const QString& confirmTitle,
                    const NameAction& confirm);
    void showLargeAttachQuestion();
    void showErrorMessage();
    QString pendingAttachSize() const;
    void withdraw(QPointer<Alert>& alert);

    AppModel& model_;
    QWidget* window_;
    QPointer<Alert> deleteConfirmation_;
    QPointer<Alert> folderPrompt_;
    QPointer<Alert> largeAttachQuestion_;
    QPointer<Alert> errorAlert_;
};

} // namespace wrenly
