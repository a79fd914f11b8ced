#pragma once

#include "app/platform/UserDefaults.h"

#include <QSettings>

namespace wrenly {

/// The file wrenlynotes/wrenlynotes.conf in the user's configuration folder. A change is on disk when it returns.
class LinuxDefaults : public UserDefaults {
public:
    LinuxDefaults();

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    void commit(const QString& key);

    QSettings settings_;
};

} // namespace wrenly
