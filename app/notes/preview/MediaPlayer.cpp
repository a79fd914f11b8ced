/*
 * Plays sound or video from a row of controls and paints the current frame above them. The
 * controls call into the playback, and its stateDidChange signal leads to showState, which reads
 * the state afresh and writes it to the button, the clocks and the position slider. frameDidChange
 * only asks for a repaint, in which paintEvent fetches the frame. Painting and resizing both take
 * their split from pictureArea, so that picture and controls stay apart.
 */
#include "app/notes/preview/MediaPlayer.h"

#include "app/notes/preview/RoundedCorners.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Spinner.h"

#include <QPainter>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>

namespace wrenly {
namespace {

constexpr int audioHeight = 60;
constexpr int videoControlsHeight = 38;

/// Leaves the wheel to the note, which would otherwise stop scrolling as the slider passes under the pointer.
class Slider : public QSlider {
public:
    explicit Slider(const QString& name) : QSlider(Qt::Horizontal) {
        setAccessibleName(name);
        // Tab reaches the slider, but a click on it leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// Fractions are cut off, so 59.9 seconds show as 0:59. From an hour on there are three fields:
// 3,725 seconds give 1:02:05.
QString clockText(Playback::Time time) {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    if (seconds < 3600)
        return QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60);
    return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// A slider holds an int. Longer times are pinned to the largest one, where a plain cast could turn
// them negative.
int sliderValue(Playback::Time time) {
    return static_cast<int>(std::min<Playback::Time::rep>(time.count(), std::numeric_limits<int>::max()));
}

Label* makeClock() {
    auto* clock = new Label({}, TextStyle::caption, Ink::secondary);
    clock->setFont(monospacedFont(TextStyle::subheadline));
    return clock;
}

} // namespace

// Members are initialised in the order of their declaration, and makeControls uses isVideo_ and
// the buttons, clocks and sliders, so controls_ has to stay declared after them.
MediaPlayer::MediaPlayer(std::unique_ptr<Playback> playback, bool isVideo, QWidget* parent)
    : QWidget(parent), playback_(std::move(playback)), isVideo_(isVideo),
      playButton_(new SymbolButton("play.fill", "Play")), elapsed_(makeClock()), seekBar_(new Slider("Position")),
      duration_(makeClock()), muteButton_(new SymbolButton("speaker.wave.2.fill", "Mute")),
      volume_(new Slider("Volume")), controls_(makeControls()), spinner_(new Spinner(24, this)) {
    new RoundedCorners(this);
    // Connecting comes after makeControls, whose setValue(100) would otherwise already run
    // applyVolume.
    connectControls();
    showState();
}

bool MediaPlayer::isUnderWay() const {
    // The first frame of a video may be stamped a little after zero.
    const Playback::State state = playback_->state();
    // Paused at 0.4 seconds counts as not begun, at 12 of 60 as under way, and exactly at the
    // duration as over.
    return state.isPlaying || (state.position >= std::chrono::seconds(1) && state.position != state.duration);
}

int MediaPlayer::heightForWidth(int width) const {
    // Room for a 16:9 picture and the controls: 640 wide gives 360 + 38 = 398, while at 400 wide
    // the sum of 263 is raised to 300.
    return isVideo_ ? std::clamp(width * 9 / 16 + videoControlsHeight, 300, 420) : audioHeight;
}

QWidget* MediaPlayer::makeControls() {
    playButton_->setSymbolSize(isVideo_ ? 18 : 22);
    seekBar_->setSingleStep(5'000);
    seekBar_->setPageStep(15'000);
    volume_->setRange(0, 100);
    volume_->setSingleStep(5);
    volume_->setValue(100);
    volume_->setFixedWidth(72);

    auto* controls = new QWidget(this);
    QBoxLayout* row = horizontalStack(8, controls);
    row->setContentsMargins(8, 0, 14, 0);
    row->addWidget(playButton_);
    row->addWidget(elapsed_);
    row->addWidget(seekBar_, 1);
    row->addWidget(duration_);
    row->addWidget(muteButton_);
    row->addWidget(volume_);
    return controls;
}

void MediaPlayer::connectControls() {
    connect(playback_.get(), &Playback::stateDidChange, this, &MediaPlayer::showState);
    connect(playback_.get(), &Playback::frameDidChange, this, [this] { update(pictureArea()); });
    connect(playButton_, &SymbolButton::clicked, this, [this] {
        if (playback_->state().isPlaying)
            playback_->pause();
        else
            playback_->play();
    });
    connect(seekBar_, &QSlider::valueChanged, this, [this](int value) { playback_->seek(Playback::Time(value)); });
    connect(muteButton_, &SymbolButton::clicked, this, [this] {
        isMuted_ = !isMuted_;
        applyVolume();
    });
    connect(volume_, &QSlider::valueChanged, this, [this] {
        // Moving the slider ends a mute. The mute button leaves the slider alone, so that unmuting
        // returns to the volume it shows.
        isMuted_ = false;
        applyVolume();
    });
}

QRect MediaPlayer::pictureArea() const {
    return {0, 0, width(), isVideo_ ? height() - videoControlsHeight : 0};
}

void MediaPlayer::showState() {
    const Playback::State state = playback_->state();
    spinner_->setVisible(!state.isReady);
    controls_->setVisible(state.isReady);

    const QString action = state.isPlaying ? "Pause" : "Play";
    // The accessible name doubles as the record of what the button shows, so reports that only
    // move the position leave it untouched.
    if (playButton_->accessibleName() != action) {
        playButton_->setSymbol(state.isPlaying ? "pause.fill" : "play.fill");
        playButton_->setAccessibleName(action);
        setHelp(playButton_, action);
    }
    elapsed_->setText(clockText(state.position));
    duration_->setText(clockText(state.duration));

    if (!seekBar_->isSliderDown()) {
        // Unblocked, setValue would come back through valueChanged as a seek. The maximum goes
        // first, since a position past the old one would be clamped to it.
        const QSignalBlocker blocker(seekBar_);
        seekBar_->setMaximum(sliderValue(state.duration));
        seekBar_->setValue(sliderValue(state.position));
    }
}

void MediaPlayer::applyVolume() {
    const double volume = isMuted_ ? 0 : volume_->value() / 100.0;
    playback_->setVolume(volume);
    muteButton_->setSymbol(volume == 0 ? "speaker.slash.fill" : "speaker.wave.2.fill");
    muteButton_->setAccessibleName(isMuted_ ? "Unmute" : "Mute");
    setHelp(muteButton_, muteButton_->accessibleName());
}

void MediaPlayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color(Ink::well));

    const QImage frame = playback_->frame();
    if (frame.isNull())
        return;
    const QRect area = pictureArea();
    QRect picture({}, frame.size().scaled(area.size(), Qt::KeepAspectRatio));
    picture.moveCenter(area.center());
    // A 1920×1080 frame in an area of 680×382 fits as 679×382, one short, and is stretched over
    // it.
    if (area.width() - picture.width() <= 2 && area.height() - picture.height() <= 2)
        picture = area; // Rounding would leave a black hairline.
    painter.fillRect(area, Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture, frame);
}

void MediaPlayer::resizeEvent(QResizeEvent*) {
    spinner_->setGeometry(rect());
    // Without a video, pictureArea has no height and the controls take the whole widget.
    controls_->setGeometry(rect().adjusted(0, pictureArea().height(), 0, 0));
}

} // namespace wrenly
