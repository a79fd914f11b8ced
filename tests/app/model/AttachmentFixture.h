/*
 * Builds attachment files for tests and puts them through the model. A test makes its bytes with
 * picture() or taggedPhoto() and passes them to attached(), which writes a file in the home
 * folder, attaches it and settles. The results are then read back through disk, not from the
 * model's own state.
 */
#pragma once

#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ModelFixture.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

namespace wrenly {

/// A red picture, two pixels high.
inline QByteArray picture(const char* format, int width = 3) {
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    image.save(&buffer, format);
    return buffer.data();
}

/// A JPEG whose metadata holds the word "Harbour".
inline QByteArray taggedPhoto() {
    // The segment goes in behind the two-byte start marker of the JPEG. Its length field, 0x000F,
    // counts itself: 2 + 6 for "Exif" and two zeros + 7 for "Harbour" = 15. The literal is split
    // because the E would otherwise be read as another hex digit of \x0F.
    return picture("jpeg").insert(2, QByteArrayLiteral("\xFF\xE1\x00\x0F"
                                                       "Exif\0\0Harbour"));
}

class AttachmentFixture : public ModelFixture {
protected:
    /// Makes a file outside the vault.
    Path file(const std::string& name, const QByteArray& contents = "contents") {
        Path path = platform.workspace().homeFolder() / name;
        putFile(path, contents.toStdString());
        return path;
    }

    /// Throws if the vault has no attachment of this name.
    AttachmentMeta stored(const std::string& name) const {
        const std::vector<AttachmentMeta> all = disk->loadAttachments();
        // For a missing name find() returns end(), so the index equals the size and at() throws
        // std::out_of_range.
        return all.at(static_cast<std::size_t>(std::ranges::find(all, name, &AttachmentMeta::name) - all.begin()));
    }

    AttachmentMeta attached(const std::string& name, const QByteArray& contents) {
        model.attach({file(name, contents)});
        settle();
        return stored(name);
    }

    QString linkTo(const std::string& name) const { return toQString(AttachmentFormat::markdown(stored(name))); }
    QByteArray bytesOf(const Uuid& id) const { return toQByteArray(disk->openAttachment(id)->readAll()); }
    QString textOnDisk(const Uuid& note) const { return toQString(disk->readNote(note).body); }
};

} // namespace wrenly
