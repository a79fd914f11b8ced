#pragma once

#include <QObject>

namespace wrenly {

/// Whether the desktop asks programs to be light or dark.
class SystemAppearance : public QObject {
    Q_OBJECT

public:
    virtual bool isDark() const = 0;

signals:
    void didChange();
};

} // namespace wrenly
