#pragma once

#include "core/attachments/AttachmentMeta.h"
#include "core/support/Files.h"

#include <QWidget>

class QBoxLayout;
class QMenu;

namespace wrenly {

class AppModel;

/// One attachment in place: a picture, a PDF, a player or a card, over a row with its name, its size and its menu.
/// A view stands for one id for as long as it lives, so it never shows what belongs to another.
class AttachmentView : public QWidget {
    Q_OBJECT

public:
    static constexpr int largestWidth = 680;

    /// The height that an attachment takes up while nothing is known about it.
    static constexpr int initialHeight = 60;

    /// `name` is the text of the link.
    AttachmentView(AppModel& model, const Uuid& id, QString name, QWidget* parent = nullptr);
    ~AttachmentView() override;

    bool shows(const Uuid& id, const QString& name) const { return id == id_ && name == name_; }

    bool isLoading() const;

    /// Whether the user would miss it: it has the keyboard, or its player is under way.
    bool isInUse() const;

signals:
    void heightDidChange();

private:
    enum class ExportKind { file, clipboard };

    /// The stamps of the attachment's files, none for one that is missing.
    using FileStamps = std::vector<std::optional<FileStatus>>;
    FileStamps fileStamps() const;

    /// Shows what cannot be read of the files, as they were when reading began, and reads them again once they change.
    void showUnreadable(const QString& message, FileStamps seen);
    void watchFiles();
    void stopWatching();
    void loadIfChanged();

    void load();
    void loadData(const FileStamps& seen);
    void showPicture(const QByteArray& data);
    void openSource(const FileStamps& seen);
    void showFileCard();
    void showFailure(const QString& message);
    void setContent(QWidget* content);
    void putContentBeforeInfoRow();

    QWidget* cardRow(const QString& symbol, const QString& detail) const;
    QWidget* infoRow();
    QMenu* exportMenu();
    void confirmExport(ExportKind kind);
    void runExport(ExportKind kind);

    AppModel& model_;
    const Uuid id_;
    const QString name_;
    AttachmentMeta meta_;
    QBoxLayout* layout_;
    QWidget* content_ = nullptr;
    QWidget* menuButton_ = nullptr;
    std::optional<FileStamps> unreadable_;
    QStringList watched_; ///< Held in the watcher that every view shares.
};

/// The symbol on the card of a file that is not shown or played.
QString fileSymbolName(const QString& mimeType);

} // namespace wrenly
