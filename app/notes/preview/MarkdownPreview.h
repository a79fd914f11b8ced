#pragma once

#include <QTextBrowser>

namespace wrenly {

class AppModel;

/// A note's markdown, rendered for reading, with its attachments in place. It loads nothing that the note points at.
class MarkdownPreview : public QTextBrowser {
    Q_OBJECT

public:
    explicit MarkdownPreview(AppModel& model, QWidget* parent = nullptr);

    /// An empty text stops playback and drops everything that was decrypted for display.
    void setText(const QString& text);

signals:
    void doubleClicked();
};

} // namespace wrenly
