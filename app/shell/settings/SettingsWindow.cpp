/*
 * Shows a tab bar over one pane and swaps the pane when a tab is chosen. The button ids in tabs_
 * are the values of Tab, so the id of a click leads through showTab to makePane, which builds the
 * new pane from scratch. The vault's state can change the tab as well: followVault leaves and
 * hides the Vault tab when no vault is open. showSettings keeps one window at a time.
 */
#include "app/shell/settings/SettingsWindow.h"

#include "app/model/AppModel.h"
#include "app/shell/settings/AboutSettings.h"
#include "app/shell/settings/GeneralSettings.h"
#include "app/shell/settings/ShortcutSettings.h"
#include "app/shell/settings/VaultSettings.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"
#include "app/widgets/Windows.h"

#include <QAbstractButton>
#include <QPainter>

namespace wrenly {
namespace {

class TabButton : public QAbstractButton {
public:
    TabButton(const QString& title, QString symbol) : symbol_(std::move(symbol)) {
        setText(title);
        setFont(textFont(TextStyle::subheadline));
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        // Has Qt repaint the button as the pointer enters and leaves, which the half-strength
        // hover box in paintEvent depends on.
        setAttribute(Qt::WA_Hover);
        setFixedSize(72, 50);
        setAccessibleRole(*this, QAccessible::PageTab);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (isChecked() || underMouse())
            drawRoundedBox(painter, rect(), 7, withOpacity(color(Ink::hover), isChecked() ? 1 : 0.5));
        drawFocusRing(painter, *this, rect(), 7);

        const QColor ink = color(isChecked() ? Ink::accent : Ink::secondary);
        drawSymbol(painter, QRect(0, 7, width(), 20), symbol_, ink);
        painter.setPen(ink);
        painter.drawText(rect().adjusted(0, 0, 0, -5), Qt::AlignHCenter | Qt::AlignBottom, text());
    }

private:
    QString symbol_;
};

} // namespace

SettingsView::SettingsView(AppModel& model, GlobalHotKeys& hotKeys, QWidget* parent)
    : QWidget(parent), model_(model), hotKeys_(hotKeys) {
    setWindowTitle("Settings");
    setAccessibleRole(*this, QAccessible::Window);

    auto* column = verticalStack(0, this);
    // Keeps the window at the size its contents ask for, so it grows by 20 when the Shortcuts
    // pane, 320 high, replaces one of 300.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // The bar comes first because showTab looks up the buttons that makeTabBar puts into tabs_.
    column->addWidget(makeTabBar());
    column->addWidget(new Divider);

    showTab(general);
    followVault();
    connect(&tabs_, &QButtonGroup::idClicked, this, [this](int tab) { showTab(static_cast<Tab>(tab)); });
    connect(&model_, &AppModel::vaultDidChange, this, &SettingsView::followVault);
}

void SettingsView::showTab(Tab tab) {
    tabs_.button(tab)->setChecked(true);
    tabs_.button(tab)->setFocus(); // Else the pane that goes would hand the focus to the first tab.
    // Deleting the Shortcuts pane also ends a recording, through the destructor of its
    // ShortcutRecorder.
    delete pane_;
    pane_ = makePane(tab);
    pane_->setFixedSize(480, tab == shortcuts ? 320 : 300);
    layout()->addWidget(pane_);
    pane_->show();
}

QWidget* SettingsView::makeTabBar() {
    tabs_.addButton(new TabButton("General", "gearshape"), general);
    tabs_.addButton(new TabButton("Vault", "lock.rectangle.stack"), vault);
    tabs_.addButton(new TabButton("Shortcuts", "keyboard"), shortcuts);
    tabs_.addButton(new TabButton("About", "info.circle"), about);

    auto* bar = new Surface(Ink::bar);
    setAccessibleRole(*bar, QAccessible::PageTabList);
    bar->setAccessibleName("Settings sections");
    auto* row = horizontalStack(2, bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setAlignment(Qt::AlignHCenter);
    for (QAbstractButton* button : tabs_.buttons())
        row->addWidget(button);
    return bar;
}

QWidget* SettingsView::makePane(Tab tab) {
    switch (tab) {
    case general:
        return new GeneralSettings(model_);
    case vault:
        return new VaultSettings(model_);
    case shortcuts:
        return new ShortcutSettings(hotKeys_, model_.platform());
    case about:
        return new AboutSettings;
    }
    Q_UNREACHABLE();
}

void SettingsView::followVault() {
    // Without this the Vault pane would stay on view while its tab is gone from the bar.
    if (!model_.vault() && tabs_.checkedId() == vault)
        showTab(general);
    tabs_.button(vault)->setVisible(model_.vault() != nullptr);
}

void showSettings() {
    // The window deletes itself on close, which sets this pointer to null, so the next call builds
    // a new one. Until then the window is reused and is not centred again.
    static QPointer<QWidget> window;
    if (!window) {
        window = new SettingsView(AppModel::shared(), GlobalHotKeys::shared());
        window->setAttribute(Qt::WA_DeleteOnClose);
        centerOnScreen(*window);
    }
    bringForward(*window);
}

} // namespace wrenly
