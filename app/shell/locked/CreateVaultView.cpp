/*
 * Lays out the screen that creates a vault and passes what is entered to the model. The name, the
 * destination and the shared setting are held here, while the password form enforces its own rules
 * and calls `createVault` once they hold. Nothing is returned from that call: progress and errors
 * come back as the model's signals, which set the form's busy state and the error text.
 */
#include "app/shell/locked/CreateVaultView.h"

#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/platform/Workspace.h"
#include "app/shell/forms/ErrorText.h"
#include "app/shell/forms/NewPasswordForm.h"
#include "app/shell/forms/SharedInfoButton.h"
#include "app/shell/locked/VaultLocationLabel.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Surface.h"
#include "app/widgets/TextField.h"

#include <QCheckBox>

namespace wrenly {

namespace {

constexpr QLatin1String defaultName("My Notes");

} // namespace

CreateVaultView::CreateVaultView(AppModel& model, QWidget* parent)
    : LockedScreen(parent), model_(model), title_(addTitle({})), name_(new ThinFocusField("Vault name")),
      location_(new Label({}, TextStyle::caption, Ink::secondary)),
      useDefault_(new LinkButton("Default", TextStyle::caption)), shared_(new QCheckBox("Shared")),
      form_(new NewPasswordForm("Create Vault", std::bind_front(&CreateVaultView::createVault, this))),
      error_(new ErrorText), cancel_(new LinkButton("Cancel")) {
    // These calls add to the same column, so their order is the order on the screen.
    addSettings();
    column().addWidget(new Divider);
    addPasswordForm();
    addLinks();

    connect(&model, &AppModel::registryDidChange, this, &CreateVaultView::showRegistry);
    connect(&model, &AppModel::errorMessageDidChange, this, &CreateVaultView::showError);
    connect(&model, &AppModel::isBusyDidChange, this, [this] { form_->setBusy(model_.isBusy()); });

    // The signals tell only of changes, so the current state is fetched once here. An error or a
    // running operation from before this screen was made is shown too.
    setDestination({});
    showRegistry();
    showError();
    form_->setBusy(model.isBusy());
}

void CreateVaultView::addSettings() {
    QBoxLayout* settings = verticalStack(10);
    column().addLayout(settings);
    name_->setText(defaultName);
    settings->addWidget(name_);
    addDestination(*settings);

    QBoxLayout* sharedRow = horizontalStack(6);
    settings->addLayout(sharedRow);
    sharedRow->addWidget(shared_);
    sharedRow->addWidget(new SharedInfoButton);
    sharedRow->addStretch();
}

void CreateVaultView::addDestination(QBoxLayout& settings) {
    QBoxLayout* block = verticalStack(4);
    settings.addLayout(block);
    auto* heading = new Label("Destination folder", TextStyle::caption);
    heading->setWeight(QFont::Medium);
    block->addWidget(heading);

    QBoxLayout* row = horizontalStack(8);
    block->addLayout(row);
    location_->setElideMode(Qt::ElideMiddle);
    row->addWidget(location_, 1);
    row->addWidget(useDefault_);
    auto* choose = new PushButton("Choose Destination Folder…", ControlSize::small);
    row->addWidget(choose);

    // An empty destination stands for the default folder.
    connect(useDefault_, &LinkButton::clicked, this, [this] { setDestination({}); });
    connect(choose, &PushButton::clicked, this, &CreateVaultView::chooseDestination);
}

void CreateVaultView::addPasswordForm() {
    auto* advice =
        new Label("Choose a master password. Every note is encrypted with it.", TextStyle::callout, Ink::secondary);
    advice->setWrapping(Qt::AlignHCenter);
    column().addWidget(advice);
    column().addWidget(form_);
    column().addWidget(error_);
}

void CreateVaultView::addLinks() {
    // The divider gets a layout of its own only for the margins of 4 above and below it.
    QBoxLayout* paddedDivider = verticalStack(0);
    column().addLayout(paddedDivider);
    paddedDivider->setContentsMargins(0, 4, 0, 4);
    paddedDivider->addWidget(new Divider);

    QBoxLayout* links = horizontalStack(16);
    column().addLayout(links);
    auto* addExisting = new LinkButton("Add existing vault…");
    links->addStretch();
    links->addWidget(addExisting);
    links->addWidget(cancel_);
    links->addStretch();

    connect(addExisting, &LinkButton::clicked, &model_, &AppModel::addExistingVault);
    connect(cancel_, &LinkButton::clicked, this, [this] {
        // The message belongs to the model and would outlive this screen, so it is cleared before
        // leaving.
        model_.clearErrorMessage();
        model_.setCreatingVault(false);
    });
}

// Without any vault there is nothing to cancel to: RootView would want this same screen again. A
// registry that changes while the screen is up updates both the title and the link.
void CreateVaultView::showRegistry() {
    const bool isFirstVault = model_.registry().entries().empty();
    title_->setText(isFirstVault ? "Welcome to WrenlyNotes" : "New vault");
    cancel_->setVisible(!isFirstVault);
}

void CreateVaultView::showError() {
    error_->setMessage(model_.errorMessage());
    reveal(error_);
}

// The default folder is asked for on each call and not stored, so the registry's current answer is
// used.
Path CreateVaultView::parentFolder() const {
    return destination_.value_or(model_.registry().defaultVaultsFolder());
}

// The screen may have been replaced by the time a folder is chosen. The guarded pointer is null
// then, and the choice is dropped.
void CreateVaultView::chooseDestination() {
    model_.chooseVaultLocation([screen = QPointer(this)](const Path& folder) {
        if (screen)
            screen->setDestination(folder);
    });
}

// `destination_` is set first because `parentFolder`, which supplies the help, reads it. The label
// shortens the path and may elide its middle, so the help gives it in full, for the default folder
// too. "Default" shows only when there is a choice to undo.
void CreateVaultView::setDestination(const std::optional<Path>& destination) {
    destination_ = destination;
    location_->setText(destination ? abbreviatedPath(*destination, model_.platform().workspace().homeFolder())
                                   : "WrenlyNotes folder on this Mac (default)");
    setHelp(location_, pathToQString(parentFolder()));
    useDefault_->setVisible(destination.has_value());
}

QWidget& CreateVaultView::firstField() const {
    return form_->firstField();
}

// Goes through the form's `submit`, so it does nothing while a rule is broken or the model is
// busy.
void CreateVaultView::performDefaultAction() {
    form_->submit();
}

// Trimming serves only to tell whether the name is blank: "   " becomes "My Notes", while a name
// with text in it is passed on as typed. The folder's name is derived from it for this parent, so
// the two are passed separately and may differ.
void CreateVaultView::createVault(const QString& password, const QString& hint) {
    const QString name = name_->text().trimmed().isEmpty() ? defaultName : name_->text();
    const Path parent = parentFolder();
    const Path folder = parent / toPath(VaultRegistry::uniqueFolderName(name, parent));
    model_.createVault(folder, name, password, hint, shared_->isChecked());
}

} // namespace wrenly
