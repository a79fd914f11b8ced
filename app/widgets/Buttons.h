#pragma once

#include "app/widgets/Theme.h"

#include <QPushButton>

namespace wrenly {

class Spinner;

enum class ControlSize { small, regular, large };

int controlHeight(ControlSize size);

/// An ordinary button. The default button of a window or a form is drawn in the accent colour.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(const QString& title, ControlSize size = ControlSize::regular, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setDestructive(bool destructive);

    /// Shows a spinner in place of the title.
    void setBusy(bool busy);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ControlSize size_;
    QString symbol_;
    bool destructive_ = false;
    Spinner* spinner_ = nullptr;
};

/// A button without a bezel: a symbol, and a title after it if it is given one with `setText`.
/// It takes the focus from the Tab key only, so that a click leaves the caret where it is.
class SymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    SymbolButton(QString symbol, const QString& help, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setSymbolSize(int size);

    /// Makes a click open `menu` under the button.
    void setMenu(QMenu* menu);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int symbolSize_ = 16;
};

/// A button that looks like a link.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& title, TextStyle style = TextStyle::callout, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace wrenly
