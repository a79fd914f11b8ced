#pragma once

#include "app/model/GlobalHotKeys.h"

#include <QWidget>

namespace wrenly {

class PushButton;
class SymbolButton;

/// Shows one hot key and, after a click, takes the next key combination for it. While it records, the hot keys are
/// off and every key press in the program is its own.
class ShortcutRecorder : public QWidget {
    Q_OBJECT

public:
    ShortcutRecorder(GlobalHotKeys::Action action, GlobalHotKeys& hotKeys, const HotKeyCenter& center,
                     QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    QString recorderLabel() const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool recording() const;
    void toggleRecording();
    void startRecording();
    void stopRecording();
    void handleRecordedKey(const QKeyEvent& event);
    void showState();

    GlobalHotKeys::Action action_;
    GlobalHotKeys& hotKeys_;
    const HotKeyCenter& center_;
    PushButton* button_;
    SymbolButton* turnOff_;
};

} // namespace wrenly
