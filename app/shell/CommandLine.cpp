/*
 * Turns the program's arguments into a request and, for saving, turns the items into pasteboards.
 * Parsing touches neither the disk nor standard input: a wrong command line comes back as an
 * invalid request with its complaint. What an item stands for is decided later, when
 * `pasteboards()` looks for files and reads the stream.
 */
#include "app/shell/CommandLine.h"

#include <QFileInfo>
#include <QIODevice>
#include <QUrl>

namespace wrenly {
namespace {

using Request = CommandLine::Request;

constexpr QLatin1String standardInputItem("-");

CommandLine invalid(const QString& complaint) {
    return {.request = Request::invalid, .complaint = complaint};
}

CommandLine unexpected(const QString& argument) {
    return invalid((argument.startsWith('-') ? "unknown option " : "unexpected argument ") + argument);
}

CommandLine parseSave(const QStringList& arguments) {
    QStringList items = arguments;
    // Without a "--" the index is -1, and `mid(0, -1)` yields the whole list, so each item is
    // checked. With `-- -x.txt` the index is 0, nothing is checked, and "-x.txt" is left as an
    // item once the "--" is removed.
    const qsizetype endOfOptions = items.indexOf("--");
    for (const QString& item : items.mid(0, endOfOptions)) {
        if (item.startsWith('-') && item != standardInputItem)
            return unexpected(item);
    }
    if (endOfOptions >= 0)
        items.removeAt(endOfOptions);
    if (items.isEmpty())
        return invalid("--save needs something to save");
    return {.request = Request::save, .items = items};
}

/// A name such as "Re: plans.txt" also reads as an address, so a file that is there comes first.
QUrl addressOf(const QString& item) {
    const QUrl url(item);
    const QFileInfo file(item);
    // A relative name such as "plans.txt" has no scheme, and so becomes a file URL resolved
    // against the working directory, even if no such file exists.
    const bool isAddress = url.isValid() && !url.isRelative() && !item.contains(' ');
    return isAddress && !file.exists() ? url : QUrl::fromLocalFile(file.absoluteFilePath());
}

/// Empty for bytes that are neither a picture nor text.
std::unique_ptr<QMimeData> pasteboardOf(const QByteArray& bytes) {
    auto pasteboard = std::make_unique<QMimeData>();
    // The TIFF marks contain a zero byte, so their length of 4 is given: read as C strings they
    // would end early. Zero bytes are valid UTF-8, hence the separate test for text. Empty input
    // counts as text.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        pasteboard->setData("image/png", bytes);
    else if (bytes.startsWith(QByteArrayView("II*\0", 4)) || bytes.startsWith(QByteArrayView("MM\0*", 4)))
        pasteboard->setData("image/tiff", bytes);
    else if (bytes.isValidUtf8() && !bytes.contains('\0'))
        pasteboard->setData("text/plain", bytes);
    return pasteboard;
}

std::unique_ptr<QMimeData> pasteboardOf(const QList<QUrl>& urls) {
    auto pasteboard = std::make_unique<QMimeData>();
    pasteboard->setUrls(urls);
    return pasteboard;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    if (arguments.isEmpty())
        return {};
    const QString& option = arguments.first();
    if (option == "--save")
        return parseSave(arguments.mid(1));
    if (option != "--help" && option != "--version")
        return unexpected(option);
    // `--help x` ends here, with a complaint about "x".
    if (arguments.size() > 1)
        return unexpected(arguments[1]);
    return {.request = option == "--help" ? Request::help : Request::version};
}

QString CommandLine::usage() {
    return R"(Usage: wrenlynotes [--save FILE_OR_URL... | --save - | --help | --version]

Without an option, opens the main window.

  --save FILE_OR_URL...  save files or addresses into the chosen vault, even while it is locked
  --save -               save the text, or the PNG or TIFF image, on standard input
  --help                 show this text
  --version              show the version

The exit status is 0 once everything is on disk, 1 if something was not saved, and 2 for a wrong command line.
)";
}

std::vector<std::unique_ptr<QMimeData>> CommandLine::pasteboards(QIODevice& standardInput) const {
    std::vector<std::unique_ptr<QMimeData>> pasteboards;
    QList<QUrl> files;
    // For a file, a web address and another file, the result is two pasteboards: the address
    // first, then both files together, since files are gathered and added last.
    for (const QString& item : items) {
        if (item == standardInputItem)
            pasteboards.push_back(pasteboardOf(standardInput.readAll()));
        else if (const QUrl url = addressOf(item); url.isLocalFile())
            files.append(url);
        else
            pasteboards.push_back(pasteboardOf(QList{url}));
    }
    if (!files.isEmpty())
        pasteboards.push_back(pasteboardOf(files));
    return pasteboards;
}

} // namespace wrenly
