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

    /// Gives every digit the same room, so that a number which counts up does not shake the text around it. The
    /// text then stays on one line, left to right and centred in height, and is never shortened.
    void setMonospacedDigits(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsItself() const;

    Ink ink_;
    Qt::TextElideMode elideMode_ = Qt::ElideNone;
    bool monospacedDigits_ = false;
};

/// One line of left-to-right text, centred in height, in which each digit takes the room of the widest one. Qt 6.4
/// cannot ask a font for its tabular figures, which would do the same.
int monospacedDigitsWidth(const QFontMetrics& metrics, const QString& text);
void drawMonospacedDigits(QPainter& painter, const QRect& box, Qt::Alignment alignment, const QString& text);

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
