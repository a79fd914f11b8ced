/*
 * Shows file dialogs without blocking: a choose call gets a panel from makePanel, sets its mode
 * and opens it, and the answer comes later through a callback. An accepted panel leaves its folder
 * in lastFolder_, where the next one starts, while a cancelled one changes nothing there. A panel
 * deletes itself when it is done, so panels_ holds guarded pointers that turn null. The callbacks
 * use the LinuxPanels object, and its destructor therefore deletes the panels that remain.
 */
#include "app/platform/linux/LinuxPanels.h"

#include "app/platform/Conversions.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

namespace wrenly {
namespace {

constexpr QSize panelSize(860, 520);
constexpr int placesWidth = 150;

/// A file dialog that deletes itself when it is done, and leaves no trace of where the user went.
class FilePanel : public QFileDialog {
public:
    explicit FilePanel(QWidget* parent) : QFileDialog(parent) {
        // The desktop's own dialog would have no layout or child widgets for showMessage and
        // makeRoom to work on.
        setOption(DontUseNativeDialog);
        // Taken before the user can go anywhere, and without the folder that the dialog starts in,
        // for the destructor to put back.
        initialHistory_ = history();
        initialHistory_.removeAll(directory().absolutePath());
        makeRoom();
    }

    /// The base class is about to write both of these to the settings that all Qt programs share.
    ~FilePanel() override {
        setDirectory(QDir::homePath());
        setHistory(initialHistory_);
    }

    void showMessage(const QString& message) {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid || message.isEmpty())
            return;
        auto* label = new QLabel(message, this);
        // As plain text, a name with "<b>" in it is shown as it is.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        const QMargins margins = grid->contentsMargins();
        // A layout's menu bar lies above its rows and outside its margins, so the label brings its
        // own. The bottom is 0 because the grid's top margin follows.
        label->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
        grid->setMenuBar(label);
    }

    void done(int result) override {
        // The accepted signal is emitted in here, so the callback runs while the panel still
        // exists.
        QFileDialog::done(result);
        // A question or menu of the dialog's own runs an event loop, which has to unwind before the dialog goes.
        QWidget* inner = findChild<QDialog*>();
        // The dialog's menus can stay on as hidden children, so a menu counts only while it is
        // visible.
        if (auto* menu = findChild<QMenu*>(); !inner && menu && menu->isVisible())
            inner = menu;
        if (inner) {
            connect(inner, &QObject::destroyed, this, &QObject::deleteLater);
            inner->close();
        } else {
            deleteLater();
        }
    }

private:
    /// Left alone, the places and the columns are too narrow for their texts.
    void makeRoom() {
        resize(panelSize);
        if (auto* places = findChild<QWidget*>("sidebar"))
            places->setMinimumWidth(placesWidth);
        if (auto* files = findChild<QTreeView*>("treeView")) {
            files->header()->setStretchLastSection(false);
            // Without an index this sets all columns, so the line for column 0, which takes the
            // width left over, must come after it.
            files->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    }

    QStringList initialHistory_;
};

// A modal window comes first, because it blocks input to the others. Null, if no window is active,
// makes a panel without a parent.
QWidget* frontWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

// front() needs a path to be there, which makePanel ensures by not calling back with an empty
// list.
auto takingFirst(std::function<void(Path)> chosen) {
    return [chosen = std::move(chosen)](const std::vector<Path>& paths) { chosen(paths.front()); };
}

} // namespace

LinuxPanels::LinuxPanels() : lastFolder_(QDir::homePath()) {}

LinuxPanels::~LinuxPanels() {
    for (const auto& panel : panels_)
        delete panel;
}

QFileDialog& LinuxPanels::makePanel(const Texts& texts, std::function<void(std::vector<Path>)> chosen) {
    auto* panel = new FilePanel(frontWindow());
    // Drops the panels that have deleted themselves, or the list would grow with each use.
    panels_.removeAll(nullptr);
    panels_.append(panel);
    panel->setDirectory(lastFolder_);
    panel->showMessage(texts.message);
    if (!texts.prompt.isEmpty()) {
        panel->setWindowTitle(texts.prompt);
        panel->setLabelText(QFileDialog::Accept, texts.prompt);
    }
    QObject::connect(panel, &QDialog::accepted, panel, [this, panel, chosen = std::move(chosen)] {
        lastFolder_ = panel->directory().absolutePath();
        std::vector<Path> paths;
        for (const QString& file : panel->selectedFiles())
            paths.push_back(toPath(file));
        if (!paths.empty())
            chosen(std::move(paths));
    });
    return *panel;
}

void LinuxPanels::chooseFolder(const Texts& texts, bool canCreateFolders, std::function<void(Path)> chosen) {
    QFileDialog& panel = makePanel(texts, takingFirst(std::move(chosen)));
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    panel.setOption(QFileDialog::ReadOnly, !canCreateFolders);
    panel.open();
}

void LinuxPanels::chooseFiles(const Texts& texts, std::function<void(std::vector<Path>)> chosen) {
    QFileDialog& panel = makePanel(texts, std::move(chosen));
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setOption(QFileDialog::ReadOnly);
    panel.open();
}

// A proposed name of "May/June.txt" is offered as "May-June.txt", in the folder used last.
void LinuxPanels::chooseDestination(const Texts& texts, const QString& fileName, std::function<void(Path)> chosen) {
    QFileDialog& panel = makePanel(texts, takingFirst(std::move(chosen)));
    panel.setAcceptMode(QFileDialog::AcceptSave);
    // A name must not choose the folder.
    panel.selectFile(QString(fileName).replace(u'/', u'-'));
    panel.open();
}

void LinuxPanels::closeAll() {
    // Rejecting emits signals, and a slot may open another panel, so the loop walks a copy of the
    // list. A panel that is done but not yet deleted is hidden, and is not rejected again.
    for (const auto& panel : QList(panels_))
        if (panel && panel->isVisible())
            panel->reject();
}

} // namespace wrenly
