#pragma once

#include <QWidget>

namespace wrenly {

class GlobalHotKeys;

/// A few tips, the program's shortcuts, and the system-wide ones as they are set at the moment.
class HelpContent : public QWidget {
    Q_OBJECT

public:
    explicit HelpContent(GlobalHotKeys& hotKeys, QWidget* parent = nullptr);
};

} // namespace wrenly
