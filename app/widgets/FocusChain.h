#pragma once

#include <QList>

class QWidget;

namespace wrenly {

/// Makes Tab visit these parts of one window one after the other, and the controls within each part in the order
/// that they have among themselves. Qt orders the controls by when each came into the window, which is not always
/// the order in which they stand on the screen. A part within an earlier one takes its own place in the list.
void chainFocus(const QList<QWidget*>& parts);

} // namespace wrenly
