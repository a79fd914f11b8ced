#pragma once

#include "app/widgets/Label.h"

class QBoxLayout;
class QScrollArea;

namespace wrenly {

/// The frame of the screens shown while no vault is open: a narrow column under the application's icon, in front of
/// the backdrop. The column scrolls when the window is too low for it.
class LockedScreen : public QWidget {
    Q_OBJECT

protected:
    static constexpr int columnWidth = 316;

    explicit LockedScreen(QWidget* parent);

    QBoxLayout& column() const { return *column_; }

    /// Adds the screen's heading to the column.
    Label* addTitle(const QString& title);

    /// Scrolls to an element that has just appeared.
    void reveal(QWidget* element);

    /// What Return does, wherever the focus is.
    virtual void performDefaultAction() = 0;

    /// Where the focus goes when the screen is given it.
    virtual QWidget& firstField() const = 0;

    bool eventFilter(QObject* elements, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void fitColumn();

    QScrollArea* scroller_;
    QWidget* elements_;
    QBoxLayout* column_;
    QWidget* themeToggle_;
    QWidget* credit_;
    bool isChained_ = false;
};

} // namespace wrenly
