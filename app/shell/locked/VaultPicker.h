#pragma once

#include <QComboBox>

#include <functional>
#include <map>

namespace wrenly {

class AppModel;
struct VaultEntry;

/// The pop-up of the registered vaults, with the commands that change the list. It always shows the chosen vault.
class VaultPicker : public QComboBox {
    Q_OBJECT

public:
    explicit VaultPicker(AppModel& model, QWidget* parent = nullptr);

    /// Lists the vaults again, as they are on disk now.
    void refresh();

    void showPopup() override;

signals:
    void createChosen();
    void addExistingChosen();
    void removeChosen();

protected:
    // A plain combo box steps through its entries on these, which here would run commands.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    using Choice = std::function<void()>;

    QString entryLabel(const VaultEntry& entry) const;
    void addChoice(const QString& title, Choice choice);
    void choose(int index);

    AppModel& model_;
    std::map<int, Choice> choices_;
    int chosenIndex_ = -1;
    bool isChoosing_ = false;
};

} // namespace wrenly
