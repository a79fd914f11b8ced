#pragma once

#include "app/widgets/Label.h"

#include <optional>

namespace wrenly {

/// The red message under a form. Without a message it is hidden and takes no room. Assistive tools are told of each
/// message that it is given as an alert.
class ErrorText : public Label {
    Q_OBJECT

public:
    explicit ErrorText(QWidget* parent = nullptr);

    /// To be called once it is in a layout: before that, showing it would make it a window.
    void setMessage(const std::optional<QString>& message);
};

} // namespace wrenly
