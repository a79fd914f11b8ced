#include "app/notes/preview/MarkdownPreview.h"
#include "app/widgets/Theme.h"
#include "bench/Bench.h"
#include "tests/support/ModelFixture.h"

#include <QApplication>

#include <array>

namespace wrenly::bench {
namespace {

QString noteOfBlocks(int count) {
    const std::array<QString, 8> blocks{
        "## Heading %1\n\n",
        "Paragraph %1 has **strong** and _slanted_ words, some `code` and [a link](https://example.org/), and it goes "
        "on for long enough to need a second line in a column of the usual width.\n\n",
        "- Item %1 of a list\n",
        "  - Item %1, one level ~~up~~ down\n",
        "- [x] Task %1\n\n",
        "%1. A numbered step\n\n",
        "> Remark %1\n\n",
        "```\nint number = %1;\nreturn number;\n```\n\n",
    };
    QString text;
    for (int number = 0; number < count; ++number)
        text += blocks.at(number % blocks.size()).arg(number);
    return text;
}

/// Gives an empty view on screen its text, and times it until it has painted.
Round firstPaint(QTextBrowser& view, std::function<void(const QString&)> setText, const QString& text) {
    view.resize(900, 700);
    view.show();
    return [&view, setText = std::move(setText), text] {
        setText({});
        QApplication::processEvents();
        return milliseconds([&] {
            setText(text);
            view.viewport()->repaint();
        });
    };
}

/// Outside an edit block, a browser on screen would lay its text out again after each piece, and take 30 times as long.
void setMarkdownAtOnce(QTextBrowser* browser, const QString& text) {
    QTextCursor edit(browser->document());
    edit.beginEditBlock();
    browser->setMarkdown(text);
    edit.endEditBlock();
}

const Case preview("preview", [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 0;
    const QApplication application(argc, nullptr);
    Theme::install();

    const QString text = noteOfBlocks(2'000);
    Machine machine;
    MarkdownPreview ours(machine.model);
    QTextBrowser bare;
    compare("preview", 15, firstPaint(ours, std::bind_front(&MarkdownPreview::setText, &ours), text),
            firstPaint(bare, std::bind_front(setMarkdownAtOnce, &bare), text), 2);
});

} // namespace
} // namespace wrenly::bench
