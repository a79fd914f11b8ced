/*
 * Tracks the desktop's colour scheme in isDark_: a call reads the present value and a signal
 * brings later ones, both by way of setColorScheme.
 */
#include "app/platform/linux/PortalAppearance.h"

#include "app/platform/linux/Bus.h"

#include <QDBusVariant>

#include <utility>

namespace wrenly {
namespace {

constexpr QLatin1String settingGroup("org.freedesktop.appearance");
constexpr QLatin1String settingName("color-scheme");
constexpr uint prefersDark = 1;

} // namespace

PortalAppearance::PortalAppearance() {
    const BusObject settings{QDBusConnection::sessionBus(), "org.freedesktop.portal.Desktop",
                             "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings"};
    // Listening starts before the question is sent, so that no change falls between the two.
    settings.listen("SettingChanged", this, [this](const QDBusMessage& signal) {
        if (argument<QString>(signal, 0) == settingGroup && argument<QString>(signal, 1) == settingName)
            setColorScheme(signal.arguments().value(2));
    });
    settings.call("Read", {settingGroup, settingName}, this, [this](const QDBusMessage& reply) {
        if (!isError(reply))
            setColorScheme(reply.arguments().value(0));
    });
}

void PortalAppearance::setColorScheme(QVariant scheme) {
    // The reply wraps the value twice, the signal once.
    while (scheme.metaType() == QMetaType::fromType<QDBusVariant>())
        scheme = scheme.value<QDBusVariant>().variant();

    // Other numbers, and values that are no number, count as light.
    const bool dark = scheme.toUInt() == prefersDark;
    // The new value is stored before the signal, so a receiver that asks isDark() gets it, and a
    // repeated value emits nothing.
    if (std::exchange(isDark_, dark) != dark)
        emit didChange();
}

} // namespace wrenly
