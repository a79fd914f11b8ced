#pragma once

#include <QObject>
#include <QVariant>

namespace wrenly {

/// The user's settings on this machine. They are stored unencrypted.
class UserDefaults : public QObject {
    Q_OBJECT

public:
    /// Invalid when nothing is stored under the key.
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    bool boolean(const QString& key, bool fallback) const {
        const QVariant stored = value(key);
        return stored.isValid() ? stored.toBool() : fallback;
    }

signals:
    void didChange(const QString& key);
};

} // namespace wrenly
