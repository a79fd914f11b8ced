#pragma once

#include "app/platform/SystemAppearance.h"

namespace wrenly {

/// The colour scheme that the desktop portal reports; light until it has answered, or if there is none.
class PortalAppearance : public SystemAppearance {
public:
    PortalAppearance();

    bool isDark() const override { return isDark_; }

private:
    void setColorScheme(QVariant scheme);

    bool isDark_ = false;
};

} // namespace wrenly
