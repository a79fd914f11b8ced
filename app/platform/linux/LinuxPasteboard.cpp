#include "app/platform/linux/LinuxPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace wrenly {

const QMimeData& LinuxPasteboard::contents() const {
    const QMimeData* contents = QGuiApplication::clipboard()->mimeData();
    return contents ? *contents : nothing_;
}

void LinuxPasteboard::setContents(std::unique_ptr<QMimeData> contents) {
    // Empty contents, unlike `QClipboard::clear()`, also displace what another program owns.
    QGuiApplication::clipboard()->setMimeData(contents ? contents.release() : new QMimeData);
}

} // namespace wrenly
