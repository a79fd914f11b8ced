#pragma once

#include <QWidget>

namespace wrenly {

/// The program's name, version and credits.
class AboutSettings : public QWidget {
    Q_OBJECT

public:
    explicit AboutSettings(QWidget* parent = nullptr);
};

} // namespace wrenly
