/*
 * Builds a row of buttons that call the model or the dialogs, and keeps their state in step with
 * the model. The buttons change nothing in the toolbar themselves: a click changes the model,
 * whose signals lead to refresh(), which sets visibility, mode and enabling from scratch.
 */
#include "app/notes/NotesToolbar.h"

#include "app/model/AppModel.h"
#include "app/notes/NotesDialogs.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/SegmentedControl.h"

namespace wrenly {

namespace {

// The values are the positions of the segments, so their order must match that of the addSegment()
// calls: 0 is Edit and 1 is Preview.
enum Segment { editorSegment, previewSegment };

} // namespace

NotesToolbar::NotesToolbar(AppModel& model, NotesDialogs& dialogs, QWidget* parent)
    : QWidget(parent), model_(model), mode_(new SegmentedControl) {
    mode_->addSegment("pencil", "Edit");
    mode_->addSegment("eye", "Preview");
    setHelp(mode_, "Edit / Preview (⌘E)");
    mode_->setAccessibleName("Mode");
    connect(mode_, &SegmentedControl::activated, this,
            [&model](int segment) { model.setShowPreview(segment == previewSegment); });

    // The row has to be installed before the first addButton(), which appends to layout(). The
    // order of the calls below is the order on screen, and the stretch pushes everything to the
    // right.
    QBoxLayout* row = horizontalStack(4, this);
    row->setContentsMargins(10, 0, 10, 0);
    row->addStretch();
    row->addWidget(mode_, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    close_ = addButton("eye.slash", "Close note (Esc)", [&model] { model.openNote(std::nullopt); });
    attach_ =
        addButton("paperclip", "Attach files (⇧⌘A), or drop them on the note", [&model] { model.chooseAttachments(); });
    row->addSpacing(10);
    addButton("folder.badge.plus", "New folder (⇧⌘N)", [&dialogs] { dialogs.promptForNewFolder(); });
    addButton("square.and.pencil", "New note (⌘N)", [&model] { model.newNote(model.currentFolderID()); });
    addButton("lock", "Lock (⌘L)", [&model] { model.lock(); });

    for (auto signal :
         {&AppModel::selectedIDDidChange, &AppModel::showPreviewDidChange, &AppModel::attachProgressDidChange})
        connect(&model, signal, this, &NotesToolbar::refresh);
    // Has to follow the creation of close_ and attach_, which refresh() uses without a check.
    refresh();
}

SymbolButton* NotesToolbar::addButton(const QString& symbol, const QString& help, const std::function<void()>& action) {
    auto* button = new SymbolButton(symbol, help);
    button->setSymbolSize(16);
    button->setFixedSize(32, 28);
    connect(button, &QAbstractButton::clicked, this, action);
    layout()->addWidget(button);
    return button;
}

void NotesToolbar::refresh() {
    for (QWidget* item : std::initializer_list<QWidget*>{mode_, close_, attach_})
        item->setVisible(model_.selectedID().has_value());
    mode_->setCurrentIndex(model_.showPreview() ? previewSegment : editorSegment);
    // Attaching is off while the model reports progress, so a second batch can't be started from
    // this button meanwhile.
    attach_->setEnabled(!model_.attachProgress());
}

} // namespace wrenly
