#pragma once

#include <QCheckBox>
#include <QVariantAnimation>

namespace wrenly {

/// An on-off switch. Its name is for assistive technology; the form around it shows the title.
class Switch : public QCheckBox {
    Q_OBJECT

public:
    explicit Switch(const QString& name, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation slide_;
};

} // namespace wrenly
