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

    void dropStaleAttachments();
    void makeNearbyAttachments();
    void placeAttachments();

    AppModel& model_;
    QString text_;
    PreviewDocument* document_ = nullptr;

    /// By the index of their row. A view is made when its row first comes near the screen.
    std::map<std::size_t, std::unique_ptr<AttachmentView>> attachments_;
    QTimer placement_;
};

} // namespace wrenly
