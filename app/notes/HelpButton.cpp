/*
 * Toggles a popover with the help on a click, and opens it on the help command if the button is
 * visible. The content is made anew at each opening.
 */
#include "app/notes/HelpButton.h"

#include "app/notes/HelpContent.h"
#include "app/widgets/Commands.h"
#include "app/widgets/Popover.h"

namespace wrenly {

HelpButton::HelpButton(GlobalHotKeys& hotKeys, QWidget* parent)
    : SymbolButton("questionmark.circle", "Help and keyboard shortcuts (⌘?)", parent), hotKeys_(hotKeys) {
    connect(this, &QAbstractButton::clicked, this, [this] { setShowing(!showing()); });
    observeCommand(Commands::showHelp, this, [this] { setShowing(isVisible()); });
}

bool HelpButton::showing() const {
    return popover_ && popover_->isVisible();
}

void HelpButton::setShowing(bool show) {
    // Past this check, hiding implies that showing() was true, so popover_ is not null at close().
    if (show == showing())
        return;
    if (show)
        popover_ = Popover::open(new HelpContent(hotKeys_), this, Qt::TopEdge);
    else
        popover_->close();
}

} // namespace wrenly
