/*
 * Builds the About window when it is first asked for and keeps at most one. Closing it deletes the
 * dialog, which clears the static QPointer, so the next call builds a new one, while a call before
 * that brings the open one forward.
 */
#include "app/shell/AboutPanel.h"

#include "app/widgets/Credits.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Symbol.h"
#include "app/widgets/Windows.h"

#include <QDialog>
#include <QPointer>

namespace wrenly {
namespace {

QWidget* makeAboutPanel() {
    auto* panel = new QDialog;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowTitle("About WrenlyNotes");

    auto* name = new Label("WrenlyNotes", TextStyle::title3);
    name->setWeight(QFont::Bold);

    auto* column = verticalStack(4, panel);
    column->setContentsMargins(32, 24, 32, 24);
    // Ties the window to the size its contents ask for, so the user can't resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    const auto add = [column](QWidget* line, int spaceAfter) {
        column->addWidget(line, 0, Qt::AlignHCenter);
        column->addSpacing(spaceAfter);
    };
    add(new IconView(applicationIcon(), 72), 6);
    add(name, 0);
    add(new Label(Credits::versionString(), TextStyle::caption, Ink::secondary), 12);
    add(new ArdlowCredit(false), 10);
    add(new ArtworkCredit, 0);
    return panel;
}

} // namespace

void showAboutPanel() {
    static QPointer<QWidget> panel;
    if (!panel)
        panel = makeAboutPanel();
    bringForward(*panel);
}

} // namespace wrenly
