#pragma once

#include <QDialog>

#include <functional>

class QBoxLayout;

namespace wrenly {

class Label;
class PushButton;

/// A question or a message over a window. Show it with `open()`, never `exec()`, so that it holds up no lock. It is
/// deleted when it closes or its parent goes away; keep it in a `QPointer`. `finished` reports any dismissal.
class Alert : public QDialog {
    Q_OBJECT

public:
    enum class Role {
        confirm,     ///< Return presses it.
        destructive, ///< Drawn in red; Return does not press it.
        cancel,      ///< Does what Escape does.
    };

    Alert(const QString& title, const QString& message, QWidget* parent);

    void setMessage(const QString& message);

    /// Puts a field or another control under the message.
    void addContent(QWidget* content);

    /// The button closes the alert. `action` runs before `finished` is sent, and may destroy the alert's parent.
    PushButton* addButton(const QString& title, Role role, std::function<void()> action = {});

    void setVisible(bool visible) override;

private:
    void fitContents();
    void chainInLayoutOrder();

    Label* message_;
    QBoxLayout* content_;
    QBoxLayout* buttons_;
    PushButton* defaultButton_ = nullptr;
};

} // namespace wrenly
