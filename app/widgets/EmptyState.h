#pragma once

#include <QWidget>

class QBoxLayout;

namespace wrenly {

class Label;
class PushButton;

/// What a pane shows when it has nothing to list: a symbol and a title, with a description and buttons if wanted.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const QString& symbol, const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);

    /// Lines are separated by line feeds.
    void setDescription(const QString& description);

    PushButton* addButton(const QString& title);

    QSize minimumSizeHint() const override { return {}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* title_;
    Label* description_;
    QBoxLayout* buttons_;
};

} // namespace wrenly
