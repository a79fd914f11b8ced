/*
 * Measures attachments of one gibibyte: adding, exporting, reading at random offsets and passing
 * through the inbox. The first three are compared with floors that do the cipher work through
 * libsodium and bare system calls; the growth in memory is checked for all but the random reads.
 * Each case sets up its own Workbench, brings the source file into the vault or its inbox, and
 * hands its rounds to compare() or reportGrowth(). A step that fails throws, so that unfinished
 * work cannot pass for a fast round.
 */
#include "bench/Bench.h"
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/InboxCrypto.h"
#include "core/attachments/InboxImport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace wrenly::bench {
namespace {

constexpr std::int64_t fileSize = std::int64_t{1} << 30;
constexpr std::int64_t chunkSize = AttachmentFormat::defaultChunkSize;
// One chunk on disk: the nonce first, then the ciphertext with its tag.
constexpr std::int64_t sealedSize = chunkSize + AttachmentFormat::overhead;
// The division drops a remainder, so chunkSize has to divide fileSize: otherwise the source would
// be shorter than the size that BareReader puts into the associated data.
constexpr std::int64_t chunkCount = fileSize / chunkSize;
constexpr int rounds = 7;
constexpr double memoryLimit = 16;
const std::string type = "application/octet-stream";

// Unlike an assert, this evaluates its argument in every build. That matters, as many callers do
// the work itself inside it, such as a read, a write or a close.
void require(bool condition) {
    if (!condition)
        throw std::runtime_error("A step of the benchmark failed.");
}

/// A new vault, and a gibibyte to put into it.
struct Workbench {
    Workbench() {
        PendingFile file(source);
        Bytes chunk(chunkSize);
        crypto::fillRandom(chunk);
        // The same random chunk is written each time, so random bytes are made for one chunk and
        // not for a gibibyte.
        for (std::int64_t i = 0; i < chunkCount; ++i)
            file.write(chunk);
        file.commit();
    }

    /// Stores the source, and removes it to spare the disk.
    AttachmentMeta moveIntoVault() {
        AttachmentMeta meta = vault->addAttachment(source, std::nullopt, type);
        removeFile(source);
        return meta;
    }

    Path fileOf(const AttachmentMeta& meta) const { return vault->url() / "attachments" / (meta.id.lower() + ".att"); }

    /// A round of `work`, whose output is removed off the clock.
    Round writingOutput(std::function<void()> work) const {
        // The round holds `this`, so it must not outlive the Workbench.
        return [this, work = std::move(work)] {
            const double time = milliseconds(work);
            removeFile(output);
            return time;
        };
    }

    // Declared first, as the paths and the vault below are made from it; it is also destroyed
    // last, after this object has let go of the vault.
    TemporaryFolder folder;
    Path source = folder / "source";
    Path output = folder / "output";
    std::shared_ptr<Vault> vault = createTestVault(folder / "vault");
};

void reportGrowth(std::string_view name, const std::function<void()>& work) {
    require((std::ofstream("/proc/self/clear_refs") << '5' << std::flush).good()); // Forgets the peak so far.
    // Growth is the peak during the work less what was resident before it: 40 MiB before and a
    // peak of 52 MiB give 12. Memory that the work frees again before it ends still counts.
    const double before = memoryStatus("VmRSS");
    work();
    reportMemory(name, memoryStatus("VmHWM") - before, memoryLimit);
}

void bareEncrypt(const Path& from, const Path& to) {
    const int in = open(from.c_str(), O_RDONLY);
    // There is no O_TRUNC, so the file should not exist yet. writingOutput() sees to that by
    // removing it after each round.
    const int out = open(to.c_str(), O_WRONLY | O_CREAT, 0600);
    const Bytes key(crypto::keySize);
    Bytes plain(chunkSize);
    Bytes sealed(sealedSize);
    for (std::int64_t i = 0; i < chunkCount; ++i) {
        require(read(in, plain.data(), chunkSize) == chunkSize);
        // Each chunk gets a new nonce, written in front of its ciphertext, and the cipher call
        // below takes it from there.
        randombytes_buf(sealed.data(), AttachmentFormat::nonceSize);
        crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + AttachmentFormat::nonceSize, nullptr, plain.data(),
                                                   chunkSize, nullptr, 0, nullptr, sealed.data(), key.data());
        require(write(out, sealed.data(), sealedSize) == sealedSize);
    }
    // The sync falls inside the timed work, so the floor pays for the disk and not just for
    // filling the page cache.
    require(fsync(out) == 0 && close(out) == 0 && close(in) == 0);
}

/// Reads the chunks of a real attachment with pread and libsodium. Their associated data is worked out beforehand.
class BareReader {
public:
    BareReader(const AttachmentMeta& meta, const Path& file) : key_(meta.key), file_(open(file.c_str(), O_RDONLY)) {
        // The associated data names the attachment, the chunk's index, the number of chunks and
        // the file's size. A chunk therefore decrypts only with the entry for its own place, and
        // only if the attachment is exactly fileSize long.
        for (std::int64_t i = 0; i < chunkCount; ++i)
            bindings_.push_back(AttachmentFormat::associatedData(meta.id, i, chunkCount, fileSize));
    }
    ~BareReader() { close(file_); }

    // The result points into plain_, so the next call overwrites it.
    const std::uint8_t* chunk(std::int64_t index) {
        using namespace AttachmentFormat;
        const ByteView binding = asBytes(bindings_[index]);
        // Sealed chunks follow the header without gaps: chunk 2 starts at headerSize + 2 *
        // sealedSize.
        require(pread(file_, sealed_.data(), sealedSize, headerSize + index * sealedSize) == sealedSize);
        require(crypto_aead_xchacha20poly1305_ietf_decrypt(plain_.data(), nullptr, nullptr, sealed_.data() + nonceSize,
                                                           sealedSize - nonceSize, binding.data(), binding.size(),
                                                           sealed_.data(), key_.data()) == 0);
        return plain_.data();
    }

    void decryptTo(const Path& to) {
        const int out = open(to.c_str(), O_WRONLY | O_CREAT, 0600);
        for (std::int64_t i = 0; i < chunkCount; ++i)
            require(write(out, chunk(i), chunkSize) == chunkSize);
        require(fsync(out) == 0 && close(out) == 0);
    }

private:
    SecretBytes key_;
    int file_;
    std::vector<std::string> bindings_;
    Bytes sealed_ = Bytes(sealedSize);
    Bytes plain_ = Bytes(chunkSize);
};

const Case attachCase("attach", [] {
    Workbench bench;
    const Round attach = [&] {
        Uuid id;
        const double time = milliseconds([&] { id = bench.vault->addAttachment(bench.source, std::nullopt, type).id; });
        // Deleted off the clock, so that attachments do not pile up from round to round.
        bench.vault->deleteAttachment(id);
        return time;
    };
    reportGrowth("attach-memory", attach);
    compare("attach", rounds, attach, bench.writingOutput([&] { bareEncrypt(bench.source, bench.output); }), 1.1);
});

const Case exportCase("export", [] {
    Workbench bench;
    const AttachmentMeta meta = bench.moveIntoVault();
    const Round exportIt = bench.writingOutput([&] { bench.vault->exportAttachment(meta.id, bench.output); });
    reportGrowth("export-memory", exportIt);
    BareReader bare(meta, bench.fileOf(meta));
    compare("export", rounds, exportIt, bench.writingOutput([&] { bare.decryptTo(bench.output); }), 1.1);
});

const Case seekCase("seek", [] {
    constexpr std::int64_t length = 4096;
    Workbench bench;
    const AttachmentMeta meta = bench.moveIntoVault();
    const auto reader = bench.vault->openAttachment(meta.id);
    BareReader bare(meta, bench.fileOf(meta));

    // The fixed seed repeats the same offsets from run to run, and both sides read the same list.
    // The highest offset is fileSize - length, so a read never passes the end.
    std::mt19937_64 random(1);
    std::vector<std::int64_t> offsets(2000);
    for (std::int64_t& offset : offsets)
        offset = std::uniform_int_distribution<std::int64_t>(0, fileSize - length)(random);

    const auto ours = [&] {
        for (const std::int64_t offset : offsets)
            require(reader->read(offset, length).size() == length);
    };
    const auto floor = [&] {
        for (const std::int64_t offset : offsets) {
            // A read across a chunk's edge needs both chunks. At offset chunkSize - 1 the last
            // byte lies at chunkSize + 4094, so with chunks larger than that the loop decrypts
            // chunks 0 and 1.
            for (std::int64_t i = offset / chunkSize; i <= (offset + length - 1) / chunkSize; ++i)
                bare.chunk(i);
        }
    };
    compare("seek", 3 * rounds, timed(ours), timed(floor), 1.2);
});

const Case inboxCase("inbox", [] {
    Workbench bench;
    const Bytes recipient = bench.vault->ensureInboxKey();
    reportGrowth("inbox-write-memory",
                 [&] { InboxCrypto::write(bench.source, std::nullopt, type, recipient, bench.vault->inboxURL()); });
    removeFile(bench.source);
    // The count makes an import that skipped the item fail, where it would otherwise show up as a
    // low use of memory.
    reportGrowth("inbox-import-memory", [&] { require(bench.vault->importInbox().notes.size() == 1); });
});

} // namespace
} // namespace wrenly::bench
