#pragma once

#include "app/widgets/TextField.h"

namespace wrenly {

/// A field for a master password. What it holds never reaches the primary selection or an input method's dictionary,
/// not even while it is revealed.
class PasswordField : public ThinFocusField {
    Q_OBJECT

public:
    explicit PasswordField(const QString& title, ControlSize size = ControlSize::regular, QWidget* parent = nullptr);

    bool isRevealed() const { return echoMode() == Normal; }
    void setRevealed(bool revealed);

    /// Unlike `clear()`, this leaves nothing to undo.
    void forget();

protected:
    bool event(QEvent* event) override;

private:
    void withdrawSelection();
};

} // namespace wrenly
