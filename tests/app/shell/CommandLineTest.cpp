/*
 * Parses argument lists and checks which are refused, which become file URLs and which format
 * standard input is given. Only request and pasteboards() are looked at, so the form of the
 * parser's own state is free to change.
 */
#include "app/shell/CommandLine.h"
#include "tests/support/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace wrenly {
namespace {

using Request = CommandLine::Request;

TEST(CommandLineTest, RefusesWhatItDoesNotUnderstand) {
    for (const QStringList& arguments : std::vector<QStringList>{
             {"note.txt"}, {"--save"}, {"--save", "--"}, {"--save", "a", "-x"}, {"--help", "me"}, {"--saved", "a"}})
        EXPECT_EQ(CommandLine::parse(arguments).request, Request::invalid) << arguments.join(' ').toStdString();
}

TEST(CommandLineTest, OddNamesAreFiles) {
    // Each name could be misread: the dash as an option, "Re:" as a URL scheme, and "%25" as an
    // encoded "%".
    const QStringList names{"-dash", "Re: plans.txt", "50%25.txt"};
    QBuffer input;
    const auto pasteboards = CommandLine::parse(QStringList{"--save", "--"} + names).pasteboards(input);

    ASSERT_EQ(pasteboards.size(), 1U);
    QStringList files;
    for (const QUrl& url : pasteboards[0]->urls())
        files.append(QDir::current().relativeFilePath(url.toLocalFile()));
    EXPECT_EQ(files, names);
}

TEST(CommandLineTest, StandardInputIsKnownByItsBytes) {
    // The explicit lengths keep the zero bytes, where a plain literal would end. "II*" is TIFF
    // only with a zero after it.
    const std::vector<std::pair<QByteArray, QStringList>> cases{
        {"Grüße\n", {"text/plain"}},
        {"II* is only text", {"text/plain"}},
        {"\x89PNG\r\n\x1a\n...", {"image/png"}},
        {QByteArray("II*\0...", 7), {"image/tiff"}},
        {QByteArray("MM\0*...", 7), {"image/tiff"}},
        {"\xff\xd8\xff binary", {}},
        {QByteArray("a\0b", 3), {}},
    };
    // Copied, because QBuffer takes a pointer to bytes it may change.
    for (auto [bytes, formats] : cases) {
        QBuffer input(&bytes);
        input.open(QIODevice::ReadOnly);
        EXPECT_EQ(CommandLine::parse({"--save", "-"}).pasteboards(input).at(0)->formats(), formats);
    }
}

} // namespace
} // namespace wrenly
