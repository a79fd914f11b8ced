#pragma once

#include "app/widgets/Buttons.h"

#include <QLineEdit>
#include <QVariantAnimation>

namespace wrenly {

/// A thin outline in the accent colour, laid over a field, that fades in and out with the focus.
class ThinFocusBorder : public QWidget {
    Q_OBJECT

public:
    explicit ThinFocusBorder(QWidget* field);

protected:
    bool eventFilter(QObject* field, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fadeTo(double opacity);

    QVariantAnimation fade_;
};

/// A one-line field with a `ThinFocusBorder`. Its title is the placeholder and the accessible name.
class ThinFocusField : public QLineEdit {
    Q_OBJECT

public:
    explicit ThinFocusField(const QString& title, ControlSize size = ControlSize::regular, QWidget* parent = nullptr);

    /// Makes it a search field: a magnifier before the text, and a button that clears it, as Escape does.
    void setSearchStyle();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool clearsOnEscape(const QKeyEvent& event) const;
    void clearAsTheUser();

    bool isSearch_ = false;
};

} // namespace wrenly
