#pragma once

#include <QPoint>
#include <QProcess>
#include <QRgb>

#include <xcb/xcb.h>

#include <functional>

namespace wrenly::bench {

/// A process that is ended when the object goes away.
class Child : public QProcess {
public:
    Child(const QString& program, const QStringList& arguments);
    ~Child() override;

    /// Waits for the line in which a server says where it listens.
    QByteArray firstLine();
};

/// A black X screen without a window manager, and a session bus, for the programs that this process starts. It looks
/// at them from outside, so what it sees is what a person would.
class Screen {
public:
    Screen();
    ~Screen();

    QRgb pixel(QPoint position) const;

    /// Returns as soon as the condition holds. Throws if that takes a minute.
    static void waitUntil(const std::function<bool()>& condition);

    /// Gives the keyboard to the window at `position`, and returns that window's origin.
    QPoint focusWindowAt(QPoint position);

    /// For the keys of small letters, the space and, as a line feed, Return.
    void type(std::string_view text) const;

private:
    Child server_;
    Child bus_;
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_window_t focus_ = XCB_NONE;
};

} // namespace wrenly::bench
