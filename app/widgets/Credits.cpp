/*
 * Forms the version texts from macros set by the build, and assembles two credits whose links open
 * through the platform's workspace.
 */
#include "app/widgets/Credits.h"

#include "app/platform/Platform.h"
#include "app/platform/Workspace.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"

namespace wrenly {
namespace {

void linkTo(QAbstractButton* link, const QUrl& address) {
    setAccessibleRole(*link, QAccessible::Link);
    // The address is captured by value, because the callers' QUrl is a local that is gone by the
    // time of a click.
    QObject::connect(link, &QAbstractButton::clicked, link,
                     [address] { Platform::current().workspace().open(address); });
}

} // namespace

QString Credits::shortVersion() {
    return WRENLY_VERSION;
}

QString Credits::versionString() {
    const QString build = WRENLY_BUILD_NUMBER;
    // The build appears only if it is set and differs: version 1.2.0 with build 45 gives "v1.2.0
    // (45)", with build 1.2.0 just "v1.2.0".
    return 'v' + shortVersion() + (build.isEmpty() || build == shortVersion() ? QString() : " (" + build + ')');
}

ArdlowCredit::ArdlowCredit(bool showVersion, QWidget* parent) : QWidget(parent) {
    const QUrl address(WRENLY_MAKER_URL);
    auto* maker = new LinkButton("Ardlow", TextStyle::caption);
    setHelp(maker, address.host());
    linkTo(maker, address);

    // The labels and the link read as one line, so the version joins the last label and needs no
    // widget of its own.
    const QString closing = "project © 2026" + (showVersion ? " · v" + Credits::shortVersion() : QString());
    auto* row = horizontalStack(4, this);
    row->addWidget(new Label("a", TextStyle::caption, Ink::secondary));
    row->addWidget(maker);
    row->addWidget(new Label(closing, TextStyle::caption, Ink::secondary));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ArtworkCredit::ArtworkCredit(QWidget* parent)
    : LinkButton("Artwork by the WrenlyNotes project, at Ardlow", TextStyle::caption, parent) {
    const QUrl address(WRENLY_ARTWORK_URL);
    setHelp(this, "The WrenlyNotes project on " + address.host());
    linkTo(this, address);
}

} // namespace wrenly
