/*
 * Gives screen readers the items of chosen menus under a name that went through spokenKeys.
 * speakKeysOfItems marks a menu with a dynamic property and installs describeItem as a factory for
 * accessible interfaces. When Qt then asks for the interface of a QAction, describeItem looks for
 * a marked menu among the objects that hold it and answers with a SpokenMenuItem. For an action
 * without such a menu it returns null, which leaves the description to Qt.
 */
#include "app/widgets/Accessibility.h"
#include "app/widgets/PlainText.h"

#include <QAccessibleActionInterface>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace wrenly {
namespace {

constexpr const char* spokenKeysProperty = "wrenlySpeaksKeysOfItems";

/// An item of a menu as Qt describes one, but named with its keys spoken.
class SpokenMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SpokenMenuItem(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

    // Either pointer turns null when its object is destroyed, and the description may outlive
    // both.
    bool isValid() const override { return menu_ && action_; }
    QObject* object() const override { return action_; }

    QWindow* window() const override {
        if (!menu_)
            return nullptr;
        return menu_->windowHandle() ? menu_->windowHandle() : menu_->window()->windowHandle();
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }

    QAccessibleInterface* child(int index) const override {
        // A submenu is the one possible child, so index 0 is the only one that can yield
        // something.
        return index == 0 && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }

    int childCount() const override { return action_->menu() ? 1 : 0; }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return spokenKeys(withoutMnemonic(action_->text()));
        if (kind == QAccessible::Accelerator) {
            // A shortcut comes first. An action without one falls back to the letter marked in its
            // title, as with "&Open".
            const QKeySequence keys = action_->shortcut();
            return (keys.isEmpty() ? QKeySequence::mnemonic(action_->text()) : keys).toString();
        }
        return {};
    }

    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        // actionGeometry is relative to the menu, while accessible rectangles are in screen
        // coordinates.
        return menu_ ? menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint())) : QRect();
    }

    QAccessible::Role role() const override {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        // Returns the default state before the lines below can dereference a null menu or action.
        if (!isValid())
            return state;
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        state.focused = menu_->activeAction() == action_;
        state.hotTracked = menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking);
        state.disabled = action_->isSeparator() || !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters because of the two base classes: as a void pointer, the result must
        // already point at the action part of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        if (action_->isSeparator())
            return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }

    void doAction(const QString& name) override {
        if (!action_->isEnabled())
            return;
        // For a submenu the action works as a toggle: an open submenu is hidden, otherwise its
        // item becomes the active one.
        if (name == pressAction())
            action_->trigger();
        else if (name == showMenuAction() && action_->menu() && action_->menu()->isVisible())
            action_->menu()->hide();
        else if (name == showMenuAction())
            menu_->setActiveAction(action_);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

QAccessibleInterface* describeItem(const QString&, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (!action)
        return nullptr;
    // An action can belong to several menus and other widgets. The first marked menu found becomes
    // the parent and the source of the geometry.
    for (QObject* holder : action->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(holder);
        if (menu && menu->property(spokenKeysProperty).toBool())
            return new SpokenMenuItem(menu, action);
    }
    return nullptr;
}

} // namespace

// The mark stays on the menu, so an item added later needs no second call unless Qt has already
// described it.
void speakKeysOfItems(QMenu& menu) {
    // The static makes the installation run once, on the first call, however many menus follow.
    static const bool installed = (QAccessible::installFactory(describeItem), true);
    Q_UNUSED(installed);
    // Set before the loop, because the query there can itself call describeItem, which recognises
    // the menu by this property.
    menu.setProperty(spokenKeysProperty, true);
    // Qt keeps the first description it made of an item.
    for (QAction* action : menu.actions()) {
        QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action);
        // Spoken descriptions are kept, so a repeated call for the same menu discards nothing that
        // it made.
        if (known && !dynamic_cast<SpokenMenuItem*>(known))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace wrenly
