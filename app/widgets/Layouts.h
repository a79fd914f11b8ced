#pragma once

#include <QBoxLayout>

// Box layouts without the margins that Qt gives them. With a parent, they become its layout.
namespace wrenly {

inline QBoxLayout* stack(QBoxLayout::Direction direction, int spacing, QWidget* parent) {
    auto* layout = new QBoxLayout(direction, parent);
    layout->setContentsMargins({});
    layout->setSpacing(spacing);
    return layout;
}

inline QBoxLayout* verticalStack(int spacing, QWidget* parent = nullptr) {
    return stack(QBoxLayout::TopToBottom, spacing, parent);
}

inline QBoxLayout* horizontalStack(int spacing, QWidget* parent = nullptr) {
    return stack(QBoxLayout::LeftToRight, spacing, parent);
}

} // namespace wrenly
