#pragma once

#include "app/widgets/Buttons.h"

#include <array>

namespace wrenly {

/// The setting that makes all windows light or dark, or leaves that to the desktop.
struct AppAppearance {
    enum Kind { system, light, dark };
    static constexpr std::array allCases{system, light, dark};

    static QString rawValue(Kind kind);
    static QString label(Kind kind);

    static Kind stored();
    static void store(Kind kind);
    static void apply(Kind kind);

    /// Applies the stored appearance now, and again whenever the setting or the desktop changes while `context` lives.
    static void follow(QObject* context);
};

/// The sun or the moon. A click stores the opposite of the appearance on screen.
class ThemeToggle : public SymbolButton {
    Q_OBJECT

public:
    explicit ThemeToggle(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showAppearance();
};

} // namespace wrenly
