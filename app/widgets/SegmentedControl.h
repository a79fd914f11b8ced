#pragma once

#include <QButtonGroup>
#include <QWidget>

namespace wrenly {

/// A row of symbols of which one is chosen.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    void addSegment(const QString& symbol, const QString& accessibleName);

    int currentIndex() const { return segments_.checkedId(); }
    void setCurrentIndex(int index);

signals:
    /// The user chose a segment.
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup segments_;
};

} // namespace wrenly
