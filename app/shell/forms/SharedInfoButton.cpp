/*
 * Explains shared vaults in a popover that a click on the button opens and another click closes.
 * The content is built anew for each opening and handed to the popover, and the button keeps only
 * a guarded pointer to it.
 */
#include "app/shell/forms/SharedInfoButton.h"

#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"

namespace wrenly {

namespace {

// The width of the text alone; the padding is added on both sides of it.
constexpr int textWidth = 320;
constexpr int padding = 16;

// The widget is returned without a parent, for `Popover::open` to take.
QWidget* makeExplanation() {
    auto* content = new QWidget;
    QBoxLayout* texts = verticalStack(8, content);
    texts->setContentsMargins(padding, padding, padding, padding);
    const auto addParagraph = [texts](const QString& text, Ink ink = Ink::primary) {
        auto* paragraph = new Label(text, TextStyle::callout, ink);
        paragraph->setWrapping();
        texts->addWidget(paragraph);
    };

    texts->addWidget(new Label("Shared vault", TextStyle::headline));
    addParagraph("Use this when the vault is opened on more than one Mac, for example in a shared drive, Dropbox or "
                 "iCloud Drive folder.");
    addParagraph("While a shared vault is unlocked, WrenlyNotes keeps monitoring its folder for changes made on other "
                 "Macs (every few seconds). New, edited and deleted notes appear without locking and unlocking.");
    addParagraph("The setting is saved in the vault itself, so every Mac that opens it treats it as shared. You can "
                 "change it later in Settings.");
    addParagraph("Every vault is protected against overwrites either way: if a note was changed on another Mac while "
                 "you were editing it, your version is kept as a separate copy.",
                 Ink::secondary);

    // The width is 320 + 2 * 16 = 352. Wrapped text has a height only for a given width, so this
    // comes after the last paragraph: one added later would not be counted in the fixed size.
    const int width = textWidth + 2 * padding;
    content->setFixedSize(width, content->heightForWidth(width));
    return content;
}

} // namespace

SharedInfoButton::SharedInfoButton(QWidget* parent) : SymbolButton("info.circle", "What does Shared do?", parent) {
    connect(this, &SymbolButton::clicked, this, &SharedInfoButton::togglePopover);
}

// The pointer turns null once the popover is deleted. One that was closed but still exists is not
// visible, so in both cases the click opens a new one.
void SharedInfoButton::togglePopover() {
    if (popover_ && popover_->isVisible())
        popover_->close();
    else
        popover_ = Popover::open(makeExplanation(), this, Qt::RightEdge);
}

} // namespace wrenly
