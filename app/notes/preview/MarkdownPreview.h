#pragma once

#include <QTextBrowser>
#include <QTimer>

#include <map>
#include <memory>

namespace wrenly {

class AppModel;
class AttachmentView;
class PreviewDocument;

/// A note's markdown, rendered for reading, with its attachments in place. It loads nothing that the note points at.
class MarkdownPreview : public QTextBrowser {
    Q_OBJECT

public:
    explicit MarkdownPreview(AppModel& model, QWidget* parent = nullptr);
    ~MarkdownPreview() override;

    /// An empty text stops playback and drops everything that was decrypted for display.
    void setText(const QString& text);

signals:
    void doubleClicked();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void startAfresh();
    void scrollTo(int offset);
    QRect visibleArea() const;
    std::pair<std::size_t, std::size_t> rowsWithin(int distance) const;

    void dropStaleAttachments();
    void dropDistantAttachments();
    bool makeNearbyAttachment(); ///< False if none was missing.
    void updateAttachments();
    void placeAttachments();
    void chainAttachments();
    void revealFocused(QWidget* focused);

    AppModel& model_;
    QString text_;
    PreviewDocument* document_ = nullptr;

    /// By the index of their row. Only those near the screen or in use have a view.
    std::map<std::size_t, std::unique_ptr<AttachmentView>> attachments_;
    QTimer placement_;
};

} // namespace wrenly
