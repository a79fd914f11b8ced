/*
 * Shows a dialog while the fingerprint reader waits, and keeps the two in step. The reader's
 * signals open the dialog, change its advice and close it, and rejecting the dialog cancels the
 * request. `waiting_` tells the destructor whether a request may still be running.
 */
#include "app/shell/FingerprintPrompt.h"

#include "app/platform/Biometrics.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Symbol.h"

#include <QApplication>

namespace wrenly {

void FingerprintPrompt::install(Biometrics& biometrics, QObject* context) {
    // With `context` as the receiver, the connection ends when that object is destroyed. `open()`
    // returns at once, and the dialog deletes itself when it is closed.
    connect(&biometrics, &Biometrics::promptDidBegin, context, [&biometrics](const QString& reason) {
        (new FingerprintPrompt(biometrics, reason, QApplication::activeWindow()))->open();
    });
}

FingerprintPrompt::FingerprintPrompt(Biometrics& biometrics, const QString& reason, QWidget* parent)
    : QDialog(parent), waiting_(&biometrics) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Touch ID");

    auto* request = new Label("WrenlyNotes is trying to " + reason + ".", TextStyle::headline);
    request->setWrapping(Qt::AlignHCenter);
    auto* advice = new Label("Place your finger on the reader.", TextStyle::callout, Ink::secondary);
    advice->setAlignment(Qt::AlignHCenter);
    auto* cancel = new PushButton("Cancel", ControlSize::large);
    cancel->setAutoDefault(false);

    auto* column = verticalStack(8, this);
    column->setContentsMargins(24, 26, 24, 20);
    column->addWidget(new IconView("touchid", 56, Ink::accent), 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(request);
    column->addWidget(advice);
    column->addSpacing(12);
    column->addWidget(cancel);
    constexpr int width = 340;
    // The request wraps, so the height is worked out from the fixed width once all rows are in.
    setFixedSize(width, column->totalHeightForWidth(width));

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, &biometrics, &Biometrics::cancel);
    connect(&biometrics, &Biometrics::promptAdviceDidChange, this, [advice](const QString& text) {
        advice->setText(text);
        advice->setInk(Ink::orange);
    });
    connect(&biometrics, &Biometrics::promptDidEnd, this, [this, &biometrics] {
        // Whatever the reader does next is another prompt's business.
        waiting_.clear();
        // Both directions are cut before `accept()`: this dialog can no longer cancel the reader,
        // and a later prompt's signals cannot reach it while it awaits deletion.
        disconnect(&biometrics);
        biometrics.disconnect(this);
        accept();
    });
}

FingerprintPrompt::~FingerprintPrompt() {
    // It goes with its parent, and the reader must not be left waiting unseen.
    if (waiting_) {
        // Disconnected first, so that nothing `cancel()` emits can reach a dialog that is half
        // destroyed.
        waiting_->disconnect(this);
        waiting_->cancel();
    }
}

} // namespace wrenly
