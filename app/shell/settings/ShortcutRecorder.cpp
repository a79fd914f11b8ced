/*
 * Records a key combination through an event filter on the whole application. activeRecorder tells
 * who is recording: startRecording sets it, turns the hot keys off and installs the filter, and
 * stopRecording undoes all three. Escape, an accepted combination, a second click, hiding and
 * destruction lead to stopRecording, which does nothing for a recorder that is not recording.
 * showState derives the button and the cross from the model and from recording().
 */
#include "app/shell/settings/ShortcutRecorder.h"

#include "app/widgets/Buttons.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>

namespace wrenly {
namespace {

/// There is one keyboard, so one recorder records at a time.
ShortcutRecorder* activeRecorder = nullptr;

// Lets handleRecordedKey wait for the main key: for Ctrl+Shift+N, the presses of Ctrl and Shift
// are passed over, and N, which carries both modifiers, is tried as the combination.
bool isModifier(int key) {
    static constexpr std::array modifiers{Qt::Key_Shift,   Qt::Key_Control,  Qt::Key_Alt,     Qt::Key_AltGr,
                                          Qt::Key_Meta,    Qt::Key_Super_L,  Qt::Key_Super_R, Qt::Key_Hyper_L,
                                          Qt::Key_Hyper_R, Qt::Key_CapsLock, Qt::Key_NumLock};
    return std::find(modifiers.begin(), modifiers.end(), key) != modifiers.end();
}

} // namespace

ShortcutRecorder::ShortcutRecorder(GlobalHotKeys::Action action, GlobalHotKeys& hotKeys, const HotKeyCenter& center,
                                   QWidget* parent)
    : QWidget(parent), action_(action), hotKeys_(hotKeys), center_(center), button_(new PushButton({})),
      turnOff_(new SymbolButton("xmark.circle.fill", "Turn this shortcut off")) {
    button_->setMinimumWidth(130);
    turnOff_->setSymbolSize(13);

    // The button must not move from under the pointer when the cross comes or goes.
    QSizePolicy keepsRoom = turnOff_->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    turnOff_->setSizePolicy(keepsRoom);

    auto* row = horizontalStack(4, this);
    row->addWidget(button_);
    row->addWidget(turnOff_);

    connect(button_, &QPushButton::clicked, this, &ShortcutRecorder::toggleRecording);
    connect(turnOff_, &QAbstractButton::clicked, this, [this] { hotKeys_.setCombo(std::nullopt, action_); });
    connect(&hotKeys_, &GlobalHotKeys::combosDidChange, this, &ShortcutRecorder::showState);
    showState();
}

// Without this, activeRecorder would point to a deleted object and the hot keys would stay off.
ShortcutRecorder::~ShortcutRecorder() {
    stopRecording();
}

QString ShortcutRecorder::recorderLabel() const {
    return recording() ? "Type shortcut…" : hotKeys_.displayString(action_);
}

// The receiver does not matter: returning true keeps the event from whichever object it was meant
// for. Other events, key releases among them, pass through.
bool ShortcutRecorder::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        handleRecordedKey(*static_cast<QKeyEvent*>(event));
    else if (event->type() == QEvent::ShortcutOverride)
        event->accept(); // Keeps the menus from taking it, so that it comes back as a key press.
    else
        return false;
    return true;
}

// A hidden recorder would otherwise go on swallowing the key presses of the whole program.
void ShortcutRecorder::hideEvent(QHideEvent*) {
    stopRecording();
}

bool ShortcutRecorder::recording() const {
    return activeRecorder == this;
}

void ShortcutRecorder::toggleRecording() {
    if (recording())
        stopRecording();
    else
        startRecording();
}

void ShortcutRecorder::startRecording() {
    // The other recorder must stop before unregisterAll, since its stopRecording registers the hot
    // keys again.
    if (activeRecorder)
        activeRecorder->stopRecording();
    activeRecorder = this;
    hotKeys_.unregisterAll();
    qApp->installEventFilter(this);
    showState();
}

void ShortcutRecorder::stopRecording() {
    if (!recording())
        return;
    qApp->removeEventFilter(this);
    // Cleared before showState, which asks recording().
    activeRecorder = nullptr;
    hotKeys_.registerAll();
    QToolTip::hideText(); // It says how to cancel.
    showState();
}

void ShortcutRecorder::handleRecordedKey(const QKeyEvent& event) {
    if (isModifier(event.key()))
        return;
    if (event.key() == Qt::Key_Escape) {
        stopRecording();
    } else if (const std::optional<KeyCombo> combo = KeyCombo::fromEvent(event, center_)) {
        hotKeys_.setCombo(combo, action_);
        stopRecording();
    } else {
        // Recording goes on, so another combination can be tried.
        QApplication::beep();
    }
}

void ShortcutRecorder::showState() {
    button_->setText(plainTitle(recorderLabel()));
    button_->setAccessibleName(spokenKeys(GlobalHotKeys::title(action_) + ": " + recorderLabel()));
    button_->setDefault(recording());
    setHelp(button_, recording() ? "Press Esc to cancel" : "Click to record a new shortcut");
    turnOff_->setVisible(hotKeys_.combos().contains(action_) && !recording());
}

} // namespace wrenly
