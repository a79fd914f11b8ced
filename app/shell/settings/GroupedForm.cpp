/*
 * Lays out settings panes as a scrolling column of boxes, whose rows FormGroup builds one at a
 * time. Both kinds of row start in beginRow, which points lastRow_ at the new row's layout;
 * addCaption then writes into that layout, so a caption must follow its row before the next one is
 * begun. Rows and groups are made without a parent and get one when they enter a layout.
 */
#include "app/shell/settings/GroupedForm.h"

#include "app/platform/UserDefaults.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Switch.h"

namespace wrenly {
namespace {

Label* captionLabel(const QString& caption) {
    auto* label = new Label(caption, TextStyle::caption, Ink::secondary);
    label->setWrapping();
    return label;
}

} // namespace

FormGroup::FormGroup(QWidget* parent) : Surface(Ink::raised, parent) {
    setCornerRadius(8);
    setOutlined(true);
    verticalStack(0, this)->setContentsMargins(12, 0, 12, 0);
}

QWidget* FormGroup::addRow(const QString& title, QWidget* control, QWidget* accessory) {
    auto* label = new Label(title);
    // The minimum height and the top alignment keep the title beside the first line of a control
    // that grows downwards, such as a recorder with a warning below it.
    label->setMinimumHeight(26);

    QBoxLayout* line = beginRow();
    line->addWidget(label, 0, Qt::AlignTop);
    if (accessory)
        line->addWidget(accessory);
    line->addStretch();
    line->addWidget(control);
    label->setBuddy(control); // A screen reader has no other name for a picker.
    return lastRow_->parentWidget();
}

void FormGroup::addCaptionRow(const QString& caption, QWidget* control) {
    QBoxLayout* line = beginRow();
    line->setSpacing(12);
    line->addWidget(captionLabel(caption), 1);
    line->addWidget(control);
}

// Needs a row: lastRow_ is null until the first one.
void FormGroup::addCaption(const QString& caption) {
    Label* label = captionLabel(caption);
    label->setContentsMargins(0, 0, 0, 4);
    lastRow_->addWidget(label);
}

QBoxLayout* FormGroup::beginRow() {
    const bool first = lastRow_ == nullptr;
    auto* row = new QWidget;
    layout()->addWidget(row);

    lastRow_ = verticalStack(0, row);
    lastRow_->setContentsMargins(0, 0, 0, 7);
    // The divider is part of the row below it, so hiding that row takes its line away too. Three
    // rows have two dividers.
    if (!first)
        lastRow_->addWidget(new Divider);
    lastRow_->addSpacing(7);

    QBoxLayout* line = horizontalStack(6);
    lastRow_->addLayout(line);
    return line;
}

GroupedForm::GroupedForm(QWidget* parent) : QScrollArea(parent), groups_(verticalStack(10)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);

    auto* page = new QWidget;
    auto* column = verticalStack(0, page);
    column->setContentsMargins(20, 18, 20, 12);
    column->addLayout(groups_);
    column->addStretch(1);
    setWidget(page);
}

FormGroup& GroupedForm::addGroup(const QString& header) {
    if (!header.isEmpty()) {
        auto* label = new Label(header, TextStyle::headline);
        label->setWeight(QFont::DemiBold);
        label->setIndent(12);
        groups_->addWidget(label);
    }
    auto* group = new FormGroup;
    // The page becomes the group's owner here, so the returned reference stays good while the form
    // keeps its page.
    groups_->addWidget(group);
    return *group;
}

Switch* settingSwitch(const QString& name, UserDefaults& defaults, const QString& key) {
    auto* control = new Switch(name);
    control->setChecked(defaults.boolean(key, true));
    QObject::connect(control, &Switch::clicked, &defaults, [&defaults, key](bool on) { defaults.setValue(key, on); });
    return control;
}

} // namespace wrenly
