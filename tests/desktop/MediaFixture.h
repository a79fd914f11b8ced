#pragma once

#include "core/attachments/AttachmentMeta.h"
#include "tests/desktop/DesktopFixture.h"

#include <array>

namespace wrenly {

/// Tells what the preview shows by the colours of the samples, none of which the program uses itself.
class MediaFixture : public DesktopFixture {
protected:
    static constexpr QRgb pictureColor = 0xf0c020;
    static constexpr QRgb pdfColor = 0xd020d0;

    /// The video shows each for two seconds.
    static constexpr std::array<QRgb, 3> videoColors{0xd02020, 0x20d020, 0x2020d0};

    /// A PNG file in `pictureColor`.
    static std::string picture();

    /// Whether a good part of the screen has this colour.
    bool showsColor(QRgb color);
    void waitForColor(QRgb color);

    /// Pastes `picture()` into the editor, and returns the attachment that it became.
    AttachmentMeta pastePicture();

    /// Waits until a note on disk links an attachment of this name.
    AttachmentMeta waitForAttachment(const std::string& name);

    /// Plays the sample video, which is on screen, to its last colour.
    void playVideo();
};

} // namespace wrenly
