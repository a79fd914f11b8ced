#pragma once

#include "app/widgets/Surface.h"

#include <QScrollArea>

class QBoxLayout;

namespace wrenly {

class Switch;
class UserDefaults;

/// A rounded box of rows with hairlines between them.
class FormGroup : public Surface {
    Q_OBJECT

public:
    explicit FormGroup(QWidget* parent = nullptr);

    /// A title on the left and its control on the right. `accessory` stands directly after the title.
    /// Returns the whole row, which may be hidden.
    QWidget* addRow(const QString& title, QWidget* control, QWidget* accessory = nullptr);

    /// A row that holds a caption in place of a title.
    void addCaptionRow(const QString& caption, QWidget* control);

    /// Explains the row added last, and comes and goes with it.
    void addCaption(const QString& caption);

private:
    QBoxLayout* beginRow();

    QBoxLayout* lastRow_ = nullptr;
};

/// A settings pane: groups, one below the other, that scroll if they outgrow it.
class GroupedForm : public QScrollArea {
    Q_OBJECT

public:
    explicit GroupedForm(QWidget* parent = nullptr);

protected:
    FormGroup& addGroup(const QString& header = {});

private:
    QBoxLayout* groups_;
};

/// A switch that shows and stores a setting which is on until it is turned off.
Switch* settingSwitch(const QString& name, UserDefaults& defaults, const QString& key);

} // namespace wrenly
