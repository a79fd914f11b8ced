/*
 * Lays out the icon, the name with its version and the credits as one centred block.
 */
#include "app/shell/settings/AboutSettings.h"

#include "app/widgets/Credits.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Symbol.h"

namespace wrenly {

AboutSettings::AboutSettings(QWidget* parent) : QWidget(parent) {
    auto* name = verticalStack(2);
    name->addWidget(new Label("WrenlyNotes " + Credits::versionString(), TextStyle::headline), 0, Qt::AlignHCenter);
    name->addWidget(new ArdlowCredit(false), 0, Qt::AlignHCenter);

    auto* column = verticalStack(6, this);
    // This stretch and the one at the end share the spare height equally, which keeps the block in
    // the middle at any window height.
    column->addStretch();
    column->addWidget(new IconView(applicationIcon(), 72), 0, Qt::AlignHCenter);
    column->addLayout(name);
    column->addSpacing(14);
    column->addWidget(new ArtworkCredit, 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace wrenly
