#pragma once

#include "core/attachments/Chunks.h"
#include "core/support/Secret.h"
#include "core/support/ShownError.h"

/// Inbox items: files that anyone with a vault's public inbox key can write, and only the unlocked vault can read.
/// Errors of files, of the cryptography and of JSON pass through as they are.
namespace wrenly::InboxCrypto {

inline constexpr std::string_view magic = "WRI1";
inline constexpr std::string_view info = "wrenlyapp.inbox.v1";
inline constexpr std::string_view fileExtension = "wri";
inline constexpr std::int64_t chunkSize = 65'536;
inline constexpr std::size_t tagSize = 16;
inline constexpr std::size_t keyIDSize = 8;

/// `what()` is a sentence for the user.
class Failure : public ShownError {
public:
    enum Kind { notAnItem, unknownKey, corrupted, sizeMismatch };

    explicit Failure(Kind kind);

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

/// What an item says about itself. In an item that was read, all of it is a stranger's word.
struct Header {
    static constexpr std::string_view textKind = "text";
    static constexpr std::string_view fileKind = "file";

    /// Rounds `created` down to a whole second.
    Header(const Uuid& id, std::string_view kind, std::string_view name, std::string_view type, std::int64_t size,
           Date created, std::optional<std::string> text);

    Uuid id; ///< Also that of the note and the attachment that the item becomes.
    std::string kind;
    std::string name;
    std::string type;
    std::int64_t size;
    Date created;
    std::optional<std::string> text;

    bool isFile() const { return kind == fileKind; }

    bool operator==(const Header&) const = default;
};

struct KeyPair {
    SecretBytes secret;
    Bytes publicKey;
};

KeyPair newKeyPair();
Bytes publicKey(ByteView secret);
Bytes keyID(ByteView publicKey);

std::string fileName(const Uuid& item);

/// The id of the key that an item is addressed to. None for a file that cannot be read or is no item.
std::optional<Bytes> keyIDOfItem(const Path& item);

/// Only file items have chunks.
std::int64_t chunkCount(const Header& header);

/// The key of the attachment that an import makes of the file item `item` with the one-time public key `ephemeralKey`:
/// HKDF-SHA256 of `vaultKey`, with `ephemeralKey` as the salt and `attachmentKeyInfo` and the item's upper-case id as
/// the info. Every machine that imports the item derives the same key, so the record and the file of any of them open
/// together. Nobody without the vault key can make a record or a file in it, and no other item has that public key,
/// so an attachment in this key was stored by an import of this very item.
SecretBytes attachmentKey(ByteView vaultKey, ByteView ephemeralKey, const Uuid& item);

inline constexpr std::string_view attachmentKeyInfo = "wrenlyapp.inbox-attachment.v1:";

/// Writes one item, which stays hidden until it is finished. Letting go of the writer before that abandons it.
class Writer {
public:
    /// Makes `folder` if need be, but not its parent: without that there is no vault to import the item, and this
    /// throws `VaultError::notAVault`. A header too long for a reader throws `sizeMismatch`.
    Writer(ByteView recipient, Header header, const Path& folder);

    const Header& header() const { return header_; }
    const Path& destination() const { return destination_; }

    /// Every chunk but the last has `chunkSize` bytes.
    void append(ByteView chunk);

    /// The item is durable when this returns. Throws `sizeMismatch` unless the chunks were those of the header.
    void finish();
    void abandon() noexcept;

private:
    void seal(ByteView plain, std::uint64_t counter, std::string_view associatedData);

    Header header_;
    Path destination_;
    SecretBytes key_;
    std::int64_t index_ = 0;
    std::int64_t written_ = 0;
    Bytes sealed_;
    std::optional<PendingFile> file_;
};

/// Reads one item from its start to its end.
class Reader {
public:
    using SecretLookup = std::function<std::optional<SecretBytes>(const Bytes& keyID)>;

    Reader(const Path& url, const SecretLookup& secret);

    const Header& header() const { return *header_; }

    /// The public half of the item's one-time key pair, which its writer alone had.
    const Bytes& ephemeralKey() const { return ephemeralKey_; }

    /// Valid until the next call. None once the item has proved whole, and only then.
    std::optional<ByteView> nextChunk();
    void readChunks(const ChunkSink& body);

private:
    ByteView readSealed(std::size_t plainLength, std::uint64_t counter, std::string_view associatedData);

    File file_;
    SecretBytes key_;
    Bytes ephemeralKey_;
    std::optional<Header> header_;
    std::int64_t position_ = 0;
    std::int64_t next_ = 0;
    Bytes sealed_;
    SecretBytes plain_;
};

// Each of these writes a new item into `folder` and returns its path.

Path write(std::string_view text, std::string_view name, ByteView recipient, const Path& folder);
Path write(ByteView data, std::string_view name, std::string_view type, ByteView recipient, const Path& folder);

/// Without a name, the item takes that of the file.
Path write(const Path& file, const std::optional<std::string>& name, std::string_view type, ByteView recipient,
           const Path& folder);

} // namespace wrenly::InboxCrypto
