#pragma once

#include "core/support/Crypto.h"
#include "core/support/Date.h"
#include "core/support/Uuid.h"

namespace wrenly {

/// The most text that a note holds, in bytes of UTF-8. That is four times the longest text that an inbox item can
/// bring, whose whole header is below 16 MiB, and more than an editor can work with.
inline constexpr std::size_t maxNoteLength = 64'000'000;

/// What the note list knows of a note. It is stored apart from the text, so listing decrypts no text.
struct NoteMeta {
    Uuid id;
    std::string title;
    bool pinned = false;
    Date created;
    Date modified;
    std::optional<Uuid> folder; ///< None at the top level.

    /// The first line with any content, less its heading marks and cut to 80 characters; else "Untitled".
    static std::string titleFrom(std::string_view text);

    /// A note that keeps `text` beside this one, which was changed in two places meanwhile: titled from the text and
    /// with the name of the machine that keeps it, and pinned and in a folder as this note is.
    NoteMeta conflictCopy(const Uuid& copyID, std::string_view text, std::string_view host, Date created,
                          Date modified) const;

    /// Whether the title is the one that `text` gives, as it is or with the mark of a conflict copy.
    bool isTitledFrom(std::string_view text) const;

    bool operator==(const NoteMeta& other) const;
};

/// Identifies one writing of a note's text: the digest of the file as it lies on disk.
struct NoteRevision {
    crypto::Digest digest{};

    bool operator==(const NoteRevision&) const = default;
};

struct StoredNote {
    std::string body;
    NoteRevision revision;
};

} // namespace wrenly

/// The six fields in order, the title in the spelling that equality compares.
template <>
struct std::hash<wrenly::NoteMeta> {
    std::size_t operator()(const wrenly::NoteMeta& meta) const;
};

template <>
struct std::hash<wrenly::NoteRevision> {
    std::size_t operator()(const wrenly::NoteRevision& revision) const noexcept {
        const auto& bytes = revision.digest;
        return std::hash<std::string_view>()({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
};
