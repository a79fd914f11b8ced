/*
 * Recognises media on screen by sampling screenshots for known colours, and finds attachments
 * through the links in the saved notes. The waiting methods poll these two checks, so they can be
 * called right after the input that causes the change.
 */
#include "tests/desktop/MediaFixture.h"

#include <QBuffer>

namespace wrenly {

std::string MediaFixture::picture() {
    QImage image(64, 24, QImage::Format_RGB32);
    image.fill(QColor(pictureColor));
    QBuffer png;
    image.save(&png, "png");
    return png.data().toStdString();
}

bool MediaFixture::showsColor(QRgb color) {
    const QImage image = desktop.screenshot();
    int count = 0;
    for (int y = 0; y < image.height(); y += 10) {
        for (int x = 0; x < image.width(); x += 10) {
            const QRgb pixel = image.pixel(x, y);
            // Sums the differences of the three channels, which leaves room for slight shifts in
            // drawing: 7 off in each gives 21 and counts, 8 off in each gives 24 and does not.
            const int distance = std::abs(qRed(pixel) - qRed(color)) + std::abs(qGreen(pixel) - qGreen(color)) +
                                 std::abs(qBlue(pixel) - qBlue(color));
            count += distance < 24 ? 1 : 0;
        }
    }
    // One point in 10 × 10 pixels is sampled, so 101 hits stand for roughly 10,000 pixels of the
    // colour.
    return count > 100;
}

void MediaFixture::waitForColor(QRgb color) {
    waitFor("the colour " + QColor(color).name().toStdString(), [&] { return showsColor(color); });
}

AttachmentMeta MediaFixture::pastePicture() {
    desktop.setClipboard(picture(), "image/png");
    desktop.press("ctrl+v");
    return waitForAttachment("Pasted image.png");
}

AttachmentMeta MediaFixture::waitForAttachment(const std::string& name) {
    AttachmentMeta meta;
    waitFor("a link to " + name, [&] {
        // A failed read counts as no links yet, and the next poll tries again.
        for (const Uuid& id : vault->referencedAttachments().value_or(UuidSet{})) {
            meta = vault->attachmentMeta(id);
            if (meta.name == name)
                return true;
        }
        return false;
    });
    return meta;
}

void MediaFixture::playVideo() {
    // Seeing the first colour before the click shows that the video is loaded and still at its
    // start.
    waitForColor(videoColors.front());
    click("Play");
    waitForColor(videoColors.back());
}

} // namespace wrenly
