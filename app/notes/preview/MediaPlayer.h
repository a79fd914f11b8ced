#pragma once

#include "app/platform/Media.h"

#include <QWidget>

class QSlider;

namespace wrenly {

class Label;
class Spinner;
class SymbolButton;

/// The controls of a playback, under its picture if it is a video. It never starts by itself.
class MediaPlayer : public QWidget {
    Q_OBJECT

public:
    MediaPlayer(std::unique_ptr<Playback> playback, bool isVideo, QWidget* parent = nullptr);

    /// Playing, or paused between its start and its end.
    bool isUnderWay() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeControls();
    void connectControls();
    QRect pictureArea() const;
    void showState();
    void applyVolume();

    std::unique_ptr<Playback> playback_;
    bool isVideo_;
    bool isMuted_ = false;

    SymbolButton* playButton_;
    Label* elapsed_;
    QSlider* seekBar_;
    Label* duration_;
    SymbolButton* muteButton_;
    QSlider* volume_;
    QWidget* controls_;
    Spinner* spinner_;
};

} // namespace wrenly
