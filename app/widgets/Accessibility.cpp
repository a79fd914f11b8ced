/*
 * Corrects what Qt tells assistive tools about a widget. The setters mark the widget with dynamic
 * properties and then call describeAnew, which drops a description Qt made earlier; on the next
 * query Qt asks the factory `describe`, which answers with a Described for a marked widget.
 * Described reads the properties at the time of a call, so a later mark works without a new
 * description. The remaining functions steer accessibility events instead, by swapping Qt's update
 * handler for a moment or by sending an event by hand.
 */
#include "app/widgets/Accessibility.h"

#include "app/widgets/PlainText.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>

namespace wrenly {
namespace {

constexpr const char* roleProperty = "wrenlyAccessibleRole";
constexpr const char* containerProperty = "wrenlyAccessibleContainer";
constexpr const char* listsChildrenProperty = "wrenlyListsAccessibleChildren";
constexpr const char* leavesFocusProperty = "wrenlyLeavesFocusToProxy";

// Null for a widget that listAccessibleChild has not given a container.
QWidget* containerOf(const QWidget& widget) {
    return qobject_cast<QWidget*>(widget.property(containerProperty).value<QObject*>());
}

class Described : public QAccessibleWidget {
public:
    explicit Described(QWidget* widget) : QAccessibleWidget(widget) {}

    // A role set by hand comes first, then one that follows from being a button. A widget marked
    // for another reason, such as its focus, counts as Client.
    QAccessible::Role role() const override {
        const QVariant chosen = widget()->property(roleProperty);
        if (chosen.isValid())
            return static_cast<QAccessible::Role>(chosen.toInt());
        if (const QAbstractButton* button = this->button())
            return button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
        return QAccessible::Client;
    }

    QString text(QAccessible::Text kind) const override {
        // The base class does not look at the titles of buttons and labels, so an empty name falls
        // back to them here. A name that was set explicitly wins.
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty() && button())
            text = withoutMnemonic(button()->text());
        if (const auto* label = qobject_cast<const QLabel*>(widget());
            kind == QAccessible::Name && text.isEmpty() && label)
            text = label->text();
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->property(leavesFocusProperty).toBool())
            state.focused = false;
        if (const QAbstractButton* button = this->button()) {
            state.pressed = button->isDown();
            if (role() == QAccessible::PageTab) {
                state.selectable = true;
                state.selected = button->isChecked();
            } else if (button->isCheckable()) {
                state.checkable = true;
                state.checked = button->isChecked();
            }
        }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button() && button()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && button() && button()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QAccessibleInterface* parent() const override {
        if (QWidget* container = containerOf(*widget()))
            return QAccessible::queryAccessibleInterface(container);
        return QAccessibleWidget::parent();
    }

    // The count, child and indexOfChild use the list that children() builds, so an index from one
    // means the same in the others.
    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> all = children();
        return index >= 0 && index < all.size() ? all[index] : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(children().indexOf(child));
    }

private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }

    // Starts from Qt's own children and puts a listed control behind the child that holds it: with
    // the children A and B and a control inside A, the result is A, control, B. If no child holds
    // it, it goes to the end.
    QList<QAccessibleInterface*> children() const {
        QList<QAccessibleInterface*> all;
        // These calls name the base class, as the overrides would lead back into this function
        // without end.
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index)
            all.append(QAccessibleWidget::child(index));
        if (!widget()->property(listsChildrenProperty).toBool())
            return all;

        for (QWidget* control : widget()->findChildren<QWidget*>()) {
            // findChildren goes down through the whole tree, so unlisted widgets and controls
            // listed under another container turn up here too.
            if (containerOf(*control) != widget())
                continue;
            qsizetype place = 0;
            while (place < all.size() && !holds(all[place], *control))
                ++place;
            all.insert(place < all.size() ? place + 1 : place, QAccessible::queryAccessibleInterface(control));
        }
        return all;
    }

    static bool holds(const QAccessibleInterface* child, const QWidget& control) {
        const auto* holder = child ? qobject_cast<const QWidget*>(child->object()) : nullptr;
        return holder && holder->isAncestorOf(&control);
    }
};

QAccessibleInterface* describe(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const bool described =
        widget && (widget->property(roleProperty).isValid() || containerOf(*widget) ||
                   widget->property(listsChildrenProperty).toBool() || widget->property(leavesFocusProperty).toBool());
    // Null leaves the object to Qt's own description.
    return described ? new Described(widget) : nullptr;
}

/// Qt keeps the first description it made of a widget, and widgets are described as soon as they are named.
void describeAnew(QWidget& widget) {
    static const bool installed = (QAccessible::installFactory(describe), true);
    Q_UNUSED(installed);
    // The mark must be set before this: the query may itself create the description, and
    // `describe` turns down an unmarked widget.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&widget);
    if (known && !dynamic_cast<Described*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

} // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    widget.setProperty(roleProperty, static_cast<int>(role));
    describeAnew(widget);
}

void announceAlert(QWidget& alert) {
    if (!alert.isVisible())
        return;
    QAccessibleEvent shown(&alert, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void clearFocusUntold(QWidget& widget) {
    // Static because an update handler is a plain function pointer, so the lambda can capture
    // nothing.
    static QAccessible::UpdateHandler former = nullptr;
    former = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus)
            return;
        // With no former handler the event goes through passOnToAssistiveTools, which takes this
        // handler out first. A direct updateAccessibility would call the handler again without
        // end.
        if (former)
            former(event);
        else
            passOnToAssistiveTools(event);
    });
    widget.clearFocus();
    QAccessible::installUpdateHandler(former);
}

void passOnToAssistiveTools(QAccessibleEvent* event) {
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(handler);
}

void leaveFocusToProxy(QWidget& widget) {
    widget.setProperty(leavesFocusProperty, true);
    describeAnew(widget);
}

void listAccessibleChild(QWidget& container, QWidget& control) {
    Q_ASSERT(container.isAncestorOf(&control));
    control.setProperty(containerProperty, QVariant::fromValue<QObject*>(&container));
    container.setProperty(listsChildrenProperty, true);
    // Both need it: the control to name the container as its parent, and the container to list the
    // control. Otherwise the two would disagree about the tree.
    describeAnew(control);
    describeAnew(container);
}

} // namespace wrenly
