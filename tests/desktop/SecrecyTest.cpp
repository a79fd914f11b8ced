#include "app/platform/Conversions.h"
#include "core/support/AttachmentLink.h"
#include "core/vault/KDFParams.h"
#include "tests/desktop/MediaFixture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace wrenly {
namespace {

/// Every call that moves bytes out of the process, names a file or makes a socket.
constexpr const char* tracedCalls = "write,writev,pwrite64,pwritev,pwritev2,sendto,sendmsg,sendmmsg,socket,%file";

/// As `strace -xx` prints them.
std::string escaped(std::string_view bytes) {
    return "\\x" +
           QByteArray::fromRawData(bytes.data(), std::ssize(bytes)).toHex(' ').replace(" ", "\\x").toStdString();
}

/// The display and a screen reader are meant to be told what is on screen, and both sit behind local sockets.
std::string withoutLocalSockets(const std::string& trace) {
    std::istringstream lines(trace);
    std::string rest;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<UNIX") == std::string::npos)
            rest += line + '\n';
    }
    return rest;
}

/// The PDF library inside Qt parses from buffers of its own allocator, which it frees unwiped when the document closes,
/// and no call reaches them. That allocator maps blocks of 2 MiB and keeps the first 16 KiB of each for itself.
bool isPdfLibraryBlock(std::uintptr_t start) {
    constexpr std::uintptr_t block = 2 << 20;
    constexpr std::uintptr_t reserved = 16 << 10;
    return start % block == reserved;
}

/// Where each of `secrets` lies in the writable memory of a process, as "what, at address in region". Bytes of a PDF
/// are not looked for where the PDF library keeps its own.
std::vector<std::string> findInMemory(pid_t pid, const std::map<std::string, std::string>& secrets) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const int memory = ::open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (memory < 0)
        throw std::runtime_error("Cannot read the memory of " + proc);
    std::vector<std::string> found;
    std::ifstream maps(proc + "/maps");
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char permissions[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, permissions) != 3 || permissions[1] != 'w')
            continue;
        std::string bytes(end - start, '\0');
        const ssize_t size = ::pread(memory, bytes.data(), bytes.size(), static_cast<off_t>(start));
        bytes.resize(size < 0 ? 0 : size);
        for (const auto& [name, secret] : secrets) {
            if (name.ends_with(".pdf") && isPdfLibraryBlock(start))
                continue;
            for (auto at = bytes.find(secret); at != std::string::npos; at = bytes.find(secret, at + 1)) {
                std::ostringstream place;
                place << name << ", at 0x" << std::hex << start + at << " in " << line;
                found.push_back(place.str());
            }
        }
    }
    ::close(memory);
    return found;
}

/// A picture that compression barely shrinks, so that its file, its rows as the PNG decoder unpacks them and its pixels
/// as the program holds them all differ: 96 × 96 pixels of noise over a band of `colour` that shows it on screen.
struct NoisyPicture {
    explicit NoisyPicture(QRgb colour) : pixels(96, 128, QImage::Format_RGB32) {
        for (int y = 0; y < pixels.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                row[x] = y < 96 ? QRandomGenerator::global()->generate() | 0xff000000 : colour | 0xff000000;
        }
        QBuffer png;
        pixels.save(&png, "png");
        file = png.data().toStdString();
    }

    /// About 64 bytes from the middle of a row of noise, as the decoder unpacks it (red, green, blue) and as a picture
    /// in memory holds it (blue, green, red, opaque).
    std::string unpackedRow() const {
        std::string row;
        for (int x = 24; x < 24 + 21; ++x) {
            const QRgb pixel = pixels.pixel(x, 48);
            row += {char(qRed(pixel)), char(qGreen(pixel)), char(qBlue(pixel))};
        }
        return row;
    }
    std::string decodedRow() const { return {reinterpret_cast<const char*>(pixels.constScanLine(48)) + 4 * 24, 64}; }

    QImage pixels;
    std::string file;
};

class SecrecyTest : public MediaFixture {
protected:
    void addText(const std::string& text) {
        const QString wide = toQString(text);
        secrets[text] = text;
        secrets[text + " in UTF-16"] = {reinterpret_cast<const char*>(wide.utf16()), 2 * text.size()};
    }

    void addKey(const std::string& name, ByteView key) {
        secrets[name] = asText(key);
        secrets[name + " in hex"] = toHex(key);
        secrets[name + " in Base64"] = toBase64(key);
    }

    void addAttachment(const AttachmentMeta& meta, const std::string& content) {
        addText(meta.name);
        addKey("the key of " + meta.name, meta.key);
        secrets["the middle of " + meta.name] = content.substr(content.size() / 2, 32);
    }

    void storeNoteWith(const std::string& title, const std::string& name, const std::string& type) {
        const Path file = fixturePath("media/" + name);
        const AttachmentMeta meta = vault->addAttachment(file, name, type);
        addAttachment(meta, contentsOf(file));
        addNote(*vault, title + "\n[link](" + std::string(attachmentLinkPrefix) + meta.id.upper() + ")");
    }

    void useTheProgram() {
        unlock();
        typeNewNote("kestrel diary\nmarmot in the body\n");
        addAttachment(pastePicture(), picture());
        desktop.press("ctrl+e");
        waitForColor(pictureColor);

        click("kestrel papers");
        waitForColor(pdfColor);
        click("kestrel film");
        playVideo();

        click("Search", "text");
        desktop.type("marmot");
        screen.waitFor("No Results for “marmot”");
        click("Search note contents");
        screen.waitFor("kestrel diary");

        desktop.press("ctrl+l");
        waitUntilLocked();
    }

    /// By a name for the report.
    std::map<std::string, std::string> secrets;
};

TEST_F(SecrecyTest, NoSecretIsWrittenAnywhereAndNoNetworkIsUsed) {
    vault = program.addVault();
    storeNoteWith("kestrel papers", "pages.pdf", "application/pdf");
    storeNoteWith("kestrel film", "colours.mp4", "video/mp4");
    addKey("the vault key", vault->exportKey());
    // The PDF's text and the video's title say "kestrel" too.
    for (const char* text : {"kestrel", "marmot", Program::password})
        addText(text);

    const TemporaryFolder outside;
    const Path log = outside / "trace";
    ChildProcess& process = program.start(
        {"strace", "-D", "-f", "--seccomp-bpf", "-yy", "-xx", "-s", "100000000", "-e", tracedCalls, "-o", log});
    useTheProgram();
    process.signal(SIGTERM);
    ASSERT_EQ(process.wait(), 0);
    const QRegularExpression lastLine(QString(R"(\n%1 +\+\+\+ exited)").arg(process.pid()));
    waitFor("the end of the trace", [&] { return toQString(contentsOf(log)).contains(lastLine); });

    // The program made the inbox's key pair at the unlock.
    const std::map<Bytes, SecretBytes> inboxKeys = vault->inboxSecrets();
    ASSERT_FALSE(inboxKeys.empty());
    for (const auto& [id, key] : inboxKeys)
        addKey("the private inbox key " + toHex(id), key);
    addKey("the wrapping key", deriveWrappingKey(Program::password, vault->header().kdf));

    const std::string trace = withoutLocalSockets(contentsOf(log));
    const auto isTraced = [&](const std::string& text) { return trace.find(text) != std::string::npos; };
    ASSERT_TRUE(isTraced(escaped("WRN1"))) << "The trace misses the saving of the note.";
    EXPECT_FALSE(isTraced("socket(AF_INET"));

    // A write through a memory map is no call, so the files are searched as well.
    const std::map<std::string, std::string> files = filesUnder(desktop.home());
    for (const auto& [name, bytes] : secrets) {
        EXPECT_FALSE(isTraced(escaped(bytes))) << name;
        for (const auto& [file, contents] : files)
            EXPECT_EQ(contents.find(bytes), std::string::npos) << name << " is in " << file;
    }
}

TEST_F(SecrecyTest, AfterLockNoKeyAndNoAttachmentThatWasShownIsLeftInMemory) {
    vault = program.addVault();
    const TemporaryFolder outside;
    const NoisyPicture noisy(pictureColor);
    ASSERT_GT(noisy.file.size(), 3 * 96 * 96);
    putFile(outside / "kestrel.png", noisy.file);
    const auto store = [&](const std::string& title, const Path& file, const std::string& type) {
        const AttachmentMeta meta = vault->addAttachment(file, file.filename().string(), type);
        const std::string content = contentsOf(file);
        secrets["the key of " + meta.name] = asText(meta.key);
        for (std::size_t at = 0; at + 32 <= content.size(); at += content.size() / 4)
            secrets["bytes " + std::to_string(at) + " of " + meta.name] = content.substr(at, 32);
        addNote(*vault, title + "\n![link](" + std::string(attachmentLinkPrefix) + meta.id.upper() + ")");
    };
    store("kestrel picture", outside / "kestrel.png", "image/png");
    secrets["64 bytes from the middle of kestrel.png"] = noisy.file.substr(noisy.file.size() / 2, 64);
    secrets["a row of kestrel.png as the decoder unpacks it"] = noisy.unpackedRow();
    secrets["a row of kestrel.png as decoded"] = noisy.decodedRow();
    store("kestrel papers", fixturePath("media/pages.pdf"), "application/pdf");
    store("kestrel film", fixturePath("media/colours.mp4"), "video/mp4");
    secrets["the vault key"] = asText(vault->exportKey());
    secrets["the wrapping key"] = asText(deriveWrappingKey(Program::password, vault->header().kdf));

    const ChildProcess& process = program.start();
    unlock();
    click("kestrel picture"); // A note that is not being written opens in the preview.
    waitForColor(pictureColor);
    click("kestrel papers");
    waitForColor(pdfColor);
    click("kestrel film");
    playVideo();
    // Once more, so that nothing has used again the memory that the lock lets go of.
    click("kestrel picture");
    waitForColor(pictureColor);
    desktop.press("ctrl+l");
    waitUntilLocked();

    EXPECT_THAT(findInMemory(process.pid(), secrets), testing::IsEmpty());
}

} // namespace
} // namespace wrenly
