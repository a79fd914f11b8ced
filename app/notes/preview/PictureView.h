#pragma once

#include <QWidget>

namespace wrenly {

/// A picture with rounded corners, as large as fits, at the leading edge.
class PictureView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize largestSize{680, 560};

    explicit PictureView(QImage picture, QWidget* parent = nullptr);
    ~PictureView() override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize shownSize(int width) const;

    /// Both are wiped when they go.
    QImage picture_;
    QImage scaled_;
};

} // namespace wrenly
