#pragma once

#include "app/shell/locked/LockedScreen.h"
#include "core/support/Files.h"

class QCheckBox;

namespace wrenly {

class AppModel;
class ErrorText;
class LinkButton;
class NewPasswordForm;
class ThinFocusField;

/// The screen on which a vault is made. On the first start it is the welcome screen.
class CreateVaultView : public LockedScreen {
    Q_OBJECT

public:
    explicit CreateVaultView(AppModel& model, QWidget* parent = nullptr);

protected:
    void performDefaultAction() override;
    QWidget& firstField() const override;

private:
    void addSettings();
    void addDestination(QBoxLayout& settings);
    void addPasswordForm();
    void addLinks();

    void showRegistry();
    void showError();

    Path parentFolder() const;
    void chooseDestination();
    void setDestination(const std::optional<Path>& destination);
    void createVault(const QString& password, const QString& hint);

    AppModel& model_;
    std::optional<Path> destination_; ///< None for the default folder.

    Label* title_;
    ThinFocusField* name_;
    Label* location_;
    LinkButton* useDefault_;
    QCheckBox* shared_;
    NewPasswordForm* form_;
    ErrorText* error_;
    LinkButton* cancel_;
};

} // namespace wrenly
