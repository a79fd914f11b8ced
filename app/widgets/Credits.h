#pragma once

#include "app/widgets/Buttons.h"

namespace wrenly {

/// Who made the program, and which version this is. The build sets the addresses and the numbers.
namespace Credits {

QString shortVersion();

/// Such as "v1.2.0", with the build in parentheses when it says more.
QString versionString();

} // namespace Credits

/// The maker's line, with a link to their site.
class ArdlowCredit : public QWidget {
    Q_OBJECT

public:
    explicit ArdlowCredit(bool showVersion, QWidget* parent = nullptr);
};

/// A link that credits the picture behind the locked screens.
class ArtworkCredit : public LinkButton {
    Q_OBJECT

public:
    explicit ArtworkCredit(QWidget* parent = nullptr);
};

} // namespace wrenly
