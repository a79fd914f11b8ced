#include "app/model/PasteContent.h"
#include "tests/fuzz/Fuzz.h"

#include <QGuiApplication>
#include <QMimeData>

namespace wrenly::fuzz {
namespace {

/// Each file has to have contents, a name and a type, and its link has to land on a line of its own.
void checkPieces(const PasteContent::Pieces& pieces) {
    const QString link = "[link]";
    std::vector<PasteContent::PastedText> texts;
    qsizetype links = 0;
    for (const PasteContent::Piece& piece : pieces) {
        if (const auto* file = std::get_if<PasteContent::File>(&piece)) {
            check(!file->data.isEmpty() && !file->name.isEmpty() && !file->type.isEmpty());
            texts.push_back({true, link});
            ++links;
        } else {
            texts.push_back({false, std::get<QString>(piece)});
        }
    }
    check(links > 0 && PasteContent::joinPastedText(texts).split('\n').count(link) >= links);
}

} // namespace

/// The input is what another program has put on the pasteboard, once as HTML and once as a web archive.
void run(ByteView input) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>("fuzz-paste"), nullptr};
    static const bool started = qputenv("QT_QPA_PLATFORM", "offscreen") && new QGuiApplication(argc, argv);
    check(started);

    for (const char* type : {"text/html", "com.apple.webarchive"}) {
        QMimeData pasteboard;
        pasteboard.setText("text");
        pasteboard.setData(type, QByteArray(asText(input).data(), std::ssize(input)));
        if (const auto pieces = PasteContent::readPasteboard(pasteboard))
            checkPieces(*pieces);
    }
}

} // namespace wrenly::fuzz
