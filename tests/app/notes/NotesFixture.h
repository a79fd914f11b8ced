#pragma once

#include "app/model/GlobalHotKeys.h"
#include "app/notes/NotesView.h"
#include "tests/support/ModelFixture.h"

#include <QTest>

class QAbstractButton;
class QMenu;

namespace wrenly {

/// The notes window on an empty vault, shown and active.
class NotesFixture : public ModelFixture {
protected:
    NotesFixture();

    template <typename Widget>
    Widget& child() const {
        return required(view->findChild<Widget*>());
    }

    /// The visible button with this title or accessible name, in the window or one of its alerts. Null if none.
    QAbstractButton* findButton(const QString& name) const;
    QAbstractButton& button(const QString& name) const { return required(findButton(name)); }

    /// The texts of all visible labels, those of alerts and popovers included.
    QStringList labels() const;

    /// Sends the events of a drag that ends at `position` of the window, and says whether the drop was taken.
    bool drop(const QMimeData& data, const QPoint& position) const;

    /// Waits until the window has the keyboard again after an alert.
    void activate() const;

    /// Separators read "-", and disabled entries stand in parentheses.
    static QStringList entries(QMenu& menu);
    static void trigger(QMenu& menu, const QString& title);

    template <typename Thing>
    static Thing& required(Thing* thing) {
        if (!thing)
            throw std::runtime_error("Something that the test needs is not there.");
        return *thing;
    }

    GlobalHotKeys hotKeys{platform};
    std::unique_ptr<NotesView> view;
};

} // namespace wrenly
