/*
 * Keeps settings in an INI file in the user's configuration folder and announces each change after
 * syncing it.
 */
#include "app/platform/linux/LinuxDefaults.h"

#include <QStandardPaths>

namespace wrenly {

LinuxDefaults::LinuxDefaults()
    : settings_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    "/wrenlynotes/wrenlynotes.conf",
                QSettings::IniFormat) {}

QVariant LinuxDefaults::value(const QString& key) const {
    return settings_.value(key);
}

void LinuxDefaults::setValue(const QString& key, const QVariant& value) {
    settings_.setValue(key, value);
    commit(key);
}

void LinuxDefaults::remove(const QString& key) {
    settings_.remove(key);
    commit(key);
}

void LinuxDefaults::commit(const QString& key) {
    // Left alone, QSettings would write later, from the event loop, and a crash before that would
    // lose the change.
    settings_.sync();
    emit didChange(key);
}

} // namespace wrenly
