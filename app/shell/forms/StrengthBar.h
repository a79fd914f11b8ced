#pragma once

#include "core/text/PasswordTools.h"

#include <QWidget>

namespace wrenly {

class Label;

/// Four segments that fill as a password gets stronger, and a caption.
class StrengthBar : public QWidget {
    Q_OBJECT

public:
    explicit StrengthBar(QWidget* parent = nullptr);

    void setStrength(PasswordTools::Strength strength, bool tooShort);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PasswordTools::Strength strength_ = PasswordTools::Strength::weak;
    Label* caption_;
};

} // namespace wrenly
