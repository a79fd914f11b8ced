/*
 * Shortens a path by putting a tilde for the home folder, and shows a vault's containing folder
 * that way on one line, with the stored path as help.
 */
#include "app/shell/locked/VaultLocationLabel.h"

#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/platform/Workspace.h"
#include "app/widgets/PlainText.h"

#include <QDir>
#include <QRegularExpression>

namespace wrenly {

QString abbreviatedPath(const Path& path, const Path& home) {
    QString text = pathToQString(path);
    // An empty home or the bare root has no name to shorten.
    if (!home.has_relative_path())
        return text;
    // Whole names only: /home/anna is not inside /home/ann.
    const QString homeText = QDir::cleanPath(pathToQString(home));
    // With the home /home/ann, /home/ann/Notes becomes ~/Notes.
    return text.replace(QRegularExpression(QRegularExpression::escape(homeText) + "(?=/|$)"), "~");
}

VaultLocationLabel::VaultLocationLabel(AppModel& model, QWidget* parent)
    : Label({}, TextStyle::caption2, Ink::secondary, parent), model_(model) {
    setAlignment(Qt::AlignCenter);
    setElideMode(Qt::ElideMiddle);
}

void VaultLocationLabel::setEntry(const VaultEntry& entry) {
    // A vault at /home/ann/Notes/Work is shown as ~/Notes.
    const Path container = model_.registry().resolvedURL(entry).parent_path();
    setText(abbreviatedPath(container, model_.platform().workspace().homeFolder()));
    setHelp(this, entry.path);
}

} // namespace wrenly
