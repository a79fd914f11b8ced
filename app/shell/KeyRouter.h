#pragma once

#include <QAction>

class QKeyEvent;

namespace wrenly {

/// Decides where the keys of some menu commands apply, in the two cases that Qt's shortcut contexts cannot express.
class KeyRouter : public QObject {
    Q_OBJECT

public:
    /// The keys of `everywhere` also work in dialogs and popups, and while their menu's window is closed. The keys of
    /// `outsideText` are left to a field or an editor that has the focus.
    KeyRouter(QList<QAction*> everywhere, QAction* outsideText, QObject* parent);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool perform(const QKeyEvent& event);

    QList<QAction*> everywhere_;
    QAction* outsideText_;
};

} // namespace wrenly
