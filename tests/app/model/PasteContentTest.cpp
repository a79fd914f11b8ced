/*
 * Checks how pasted HTML and web archives become an ordered list of text and file pieces. Most
 * tests build the input as a string with embedded(), resource() and archive(), pass it through
 * pasted() or straight to piecesFromWebArchive(), and compare the one-line form that described()
 * makes of the result. In that form "none" means that the paste was not taken at all, which
 * differs from an empty list. The remaining tests call imageSourcesInHTML() and joinPastedText()
 * directly.
 */
#include "app/model/PasteContent.h"
#include "tests/app/model/AttachmentFixture.h"

#include <QMimeData>
#include <QUrl>

namespace wrenly::PasteContent {
namespace {

QString embedded(const QString& header, const QByteArray& contents) {
    return "<img src='data:" + header + ";base64," + contents.toBase64() + "'>";
}

/// The pieces in a line, with the width of each picture in place of its bytes.
std::string described(const std::optional<Pieces>& pieces) {
    QStringList parts;
    for (const Piece& piece : pieces.value_or(Pieces())) {
        const auto* file = std::get_if<File>(&piece);
        // Only PNG data is decoded, so a width in the result also proves that a JPEG or BMP was
        // turned into PNG. Other data appears as it is, for example <Tax form.pdf application/pdf
        // %PDF>.
        const QImage image = file ? QImage::fromData(file->data, "png") : QImage();
        const QString contents = image.isNull() ? QString(file ? file->data : "") : QString::number(image.width());
        parts.append(file ? '<' + file->name + ' ' + file->type + ' ' + contents + '>' : std::get<QString>(piece));
    }
    return pieces ? parts.join('|').toStdString() : "none";
}

std::string pasted(const QString& type, const QByteArray& data, const QString& text = {}) {
    QMimeData pasteboard;
    pasteboard.setData(type, data);
    pasteboard.setText(text);
    return described(readPasteboard(pasteboard));
}

std::string pastedHtml(const QString& html) {
    // The plain text stays empty, so whatever comes back was read from the HTML.
    return pasted("text/html", html.toUtf8());
}

QByteArray resource(const QByteArray& url, const QByteArray& type, const QByteArray& data) {
    // The address goes into the XML as it stands, so callers must write & as &amp;. The data needs
    // no such care, being base64.
    return "<dict><key>WebResourceURL</key><string>" + url + "</string><key>WebResourceMIMEType</key><string>" + type +
           "</string><key>WebResourceData</key><data>" + data.toBase64() + "</data></dict>";
}

QByteArray archive(const QByteArray& html, const QByteArray& subresources) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WebMainResource</key>" +
           resource("https://site.example/blog/post", "text/html", html) + "<key>WebSubresources</key><array>" +
           subresources + "</array></dict></plist>";
}

TEST(PasteContent, KeepsTextAndEmbeddedPicturesInOrder) {
    const QString first = embedded("image/jpeg", picture("jpeg", 3));
    const QString second = embedded("image/png", picture("png", 5));
    // The broken picture is dropped without using up a number, so the JPEG after it is image 1.
    // The object replacement character is removed from "three", and a picture that occurs twice
    // gives two files.
    EXPECT_EQ(pastedHtml("<style>p {}</style><p>One &amp; <b>é</b><br>two</p><p>" + embedded("image/png", "broken") +
                         first + "</p><p>th\uFFFCree" + second + second + "</p>"),
              "One & é\ntwo\n|<Pasted image 1.png image/png 3>|\nthree|<Pasted image 2.png image/png 5>|"
              "<Pasted image 3.png image/png 5>");
}

TEST(PasteContent, NamesEmbeddedFiles) {
    EXPECT_EQ(pastedHtml(embedded("application/pdf;name=Tax%20form.pdf", "%PDF")),
              "<Tax form.pdf application/pdf %PDF>");
    // Without a type the file counts as application/octet-stream, and without base64 its contents
    // are percent-decoded.
    EXPECT_EQ(pastedHtml("<img src='data:,a%20b'>"), "<Pasted file 1 application/octet-stream a b>");
    // A picture that is converted gets a numbered name, so "scan" is not kept.
    EXPECT_EQ(pastedHtml(embedded("image/bmp;name=scan", picture("bmp", 4))), "<Pasted image 1.png image/png 4>");
}

TEST(PasteContent, ReadsNothingThatTheHtmlPointsAt) {
    const TemporaryFolder folder;
    // Both files exist, so reading either would show in the result: the picture as a piece, the
    // style sheet as three spaces kept between a and b.
    putFile(folder / "private.png", picture("png", 3).toStdString());
    putFile(folder / "sheet.css", "p { white-space: pre }");
    const QString url = QUrl::fromLocalFile(pathToQString(folder.path())).toString();
    const QString drawing =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='3' "
        "height='2'><image width='3' height='2' xlink:href='" +
        pathToQString(folder / "private.png") + "'/></svg>";

    EXPECT_EQ(pastedHtml("data: <img src='" + url + "/private.png'>" + embedded("image/svg+xml", drawing.toUtf8())),
              "none");
    EXPECT_EQ(
        pastedHtml("<head><link type='text/css' href='" + url + "/sheet.css'></head><p>a   b" + embedded("", "c")),
        "a b|<Pasted file 1 application/octet-stream c>");
}

TEST(PasteContent, RefusesHtmlThatIsDeepButNotHtmlThatIsLong) {
    const QString file = embedded("", "c");
    // Each pattern leaves one element open per repeat, 2000 deep in the end. The closing tags
    // don't count: one names another element, one is inside a quoted attribute and one is inside a
    // comment.
    for (const QString level : {"<b>", "<div></i>", "<B title='></b>'>", "<b><!-- </b> -->"})
        EXPECT_EQ(pastedHtml(level.repeated(2000) + file), "none") << level.toStdString();
    // Here the depth returns to its start with each repeat: tag names match in either case, </ul>
    // also ends its open <li>, and <br> needs no end.
    EXPECT_THAT(pastedHtml(QString("<ul><li><B>a</b><li>b</ul><br>").repeated(2000) + file),
                testing::EndsWith("<Pasted file 1 application/octet-stream c>"));
}

TEST(PasteContent, FindsImageSourcesHoweverTheyAreQuoted) {
    EXPECT_EQ(imageSourcesInHTML(R"(<IMG alt="x" SRC = "a?b&amp;c&lt;"><img src='d e'/><img
                                    src=f><img src=""><imgx src=g><img><a src=h>)"),
              (QStringList{"a?b&c&lt;", "d e", "f", ""}));
}

TEST(PasteContent, TakesTheImagesThatAnArchivedPageShows) {
    // The first two sources are the same address once resolved, so they give one file, and the
    // later of its two resources wins. Left out are a resource that isn't an image, one without
    // data, a source without a resource and a resource that no img mentions.
    const QByteArray data = archive(
        "<img src='../a%20b.gif?x&amp;y'><img src='https://site.example/a%20b.gif?x&y'><img src=plain><img src='/dir/'>"
        "<img src=script><img src=empty><img src=missing>",
        resource("https://site.example/a%20b.gif?x&amp;y", "image/gif", "old") +
            resource("https://site.example/a%20b.gif?x&amp;y", "image/gif", "new") +
            resource("plain", "image/webp", "2") + resource("https://site.example/dir/", "image/x-odd", "3") +
            resource("script", "text/javascript", "4") + resource("empty", "image/png", "") +
            resource("unused", "image/png", "5") + "<dict/>");
    // The name is the last part of the path, decoded and without its query. "plain" gets its
    // ending from the type, and an address ending in a slash has no name to give, so the file is
    // numbered by its place, 3.
    const std::string files = "<a b.gif image/gif new>|<plain.webp image/webp 2>|<Pasted image 3.png image/x-odd 3>";

    EXPECT_EQ(pasted("com.apple.webarchive", data, " Text\n"), " Text\n|" + files);
    // Text that is only white space gives no piece.
    EXPECT_EQ(pasted("Apple Web Archive pasteboard type", data, " \n"), files);
}

TEST(PasteContent, ReadsBinaryArchivesAndRefusesDamagedOnes) {
    const QByteArray binary = toQByteArray(asBytes(contentsOf(fixturePath("paste/page.webarchive"))));
    EXPECT_EQ(described(piecesFromWebArchive(binary, "Text")), "Text|<café.gif image/gif GIF89a>");

    // A binary property list ends in a trailer that says where its tables are, so a file cut short
    // at any length must be refused.
    for (qsizetype size = 0; size < binary.size(); ++size)
        EXPECT_FALSE(piecesFromWebArchive(binary.first(size), "Text")) << size;
    const QByteArray deep = QByteArray("<array>").repeated(300'000) + QByteArray("</array>").repeated(300'000);
    EXPECT_FALSE(piecesFromWebArchive("<plist>" + deep + "</plist>", "Text"));
    const QByteArray image = resource("a", "image/png", "1");
    for (const QByteArray& data :
         {archive("<p>", image), archive("<img src=a>", image + "<string/>"), QByteArray("<plist><array/></plist>")})
        EXPECT_FALSE(piecesFromWebArchive(data, "Text")) << data.toStdString();
}

TEST(PasteContent, RefusesABinaryArchiveThatWouldSwell) {
    // Each array holds the next one twice, and the parser would make a copy for every mention.
    constexpr char arrays = 60;
    QByteArray plist = "bplist00";
    QByteArray offsets;
    for (char next = 1; next <= arrays; ++next) {
        offsets.append(static_cast<char>(plist.size()));
        // Object next - 1 is an array of two references to object next, and the last one is empty.
        // The 60 arrays take 8 + 59 * 3 + 1 = 186 bytes, but copied out, the last would occur 2^59
        // times.
        plist.append(next < arrays ? QByteArray("\xA2").append(2, next) : "\xA0");
    }
    // Eight bytes, big-endian, of which only the lowest is filled, so the value must stay below
    // 256. The largest here is 186, where the offsets start.
    const auto number = [](qsizetype value) { return QByteArray(7, 0).append(static_cast<char>(value)); };
    // Six unused bytes, one byte each per offset and per reference, then the object count, the
    // root object and the start of the offsets: 32 bytes in all.
    const QByteArray trailer = QByteArray(6, 0).append(2, 1) + number(arrays) + number(0) + number(plist.size());

    EXPECT_FALSE(piecesFromWebArchive(plist + offsets + trailer, "Text"));
}

TEST(PasteContent, GivesEachLinkItsOwnLine) {
    EXPECT_EQ(joinPastedText({}), "");
    EXPECT_EQ(joinPastedText({{true, "L"}, {true, "M"}}), "L\nM\n");
    // A break is added only where the neighbouring text brings none: after "a" and before "c", but
    // not around "b".
    EXPECT_EQ(joinPastedText({{false, "\na"}, {true, "L"}, {false, "\n\nb\n"}, {true, "M"}, {false, "c"}}),
              "\na\nL\n\nb\nM\nc");
}

} // namespace
} // namespace wrenly::PasteContent
