#pragma once

#include <QImage>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace wrenly {

class Platform;

/// Hides what lies under it while the program is in the background, if the user wants that.
///
/// It is an opaque, blurred picture of its sibling `content`, so nothing that changes underneath can show through.
/// Clicks and drops pass through it.
class PrivacyBlur : public QWidget {
    Q_OBJECT

public:
    PrivacyBlur(Platform& platform, QWidget* content);

    /// Takes the picture again shortly, if it is on show.
    void contentDidChange();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool shouldHide() const;
    void follow();
    void setOpacity(double opacity);
    void takePicture();
    void drawHiddenNotice(QPainter& painter) const;

    Platform& platform_;
    QWidget* content_;
    bool hidden_;
    double opacity_ = 0;
    QImage picture_;
    QVariantAnimation fade_;
    QTimer retake_;
};

} // namespace wrenly
