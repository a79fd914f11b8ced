#pragma once

#include "app/widgets/Theme.h"

#include <QLabel>

namespace wrenly {

/// A label that never reads its text as markup, and whose colour follows the theme. Use it in place of `QLabel`.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& text = {}, TextStyle style = TextStyle::body, Ink ink = Ink::primary,
                   QWidget* parent = nullptr);

    void setInk(Ink ink);
    void setWeight(QFont::Weight weight);

    /// Keeps the text on one line, shortened at this place when it does not fit.
    void setElideMode(Qt::TextElideMode mode);

    /// Breaks the text into as many lines as it needs, within a word if it must.
    void setWrapping(Qt::Alignment alignment = Qt::AlignLeft);

    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsItself() const;

    Ink ink_;
    Qt::TextElideMode elideMode_ = Qt::ElideNone;
};

/// A symbol with a text after it.
class SymbolLabel : public QWidget {
    Q_OBJECT

public:
    SymbolLabel(const QString& symbol, const QString& text, TextStyle style, Ink symbolInk, Ink textInk,
                QWidget* parent = nullptr);

    Label& label() const { return *label_; }

private:
    Label* label_;
};

} // namespace wrenly
