/*
 * Splits a text into runs of one style each, with md4c doing the parsing. inlineText joins the
 * text into one guarded line, and the callbacks from makeParser report spans and text to a
 * RunCollector. Its stack of styles decides how the next piece looks, while decode resolves
 * entities and restores the line breaks.
 */
#include "app/notes/preview/InlineMarkdown.h"

#include "app/platform/Conversions.h"

#include <QTextDocumentFragment>

#include <md4c.h>

namespace wrenly {
namespace {

// md4c has no inline-only mode. It is given a single line, in which form feeds stand for the line breaks, behind a
// no-break space. Both count as white space next to inline marks, and no block begins with the latter.
constexpr QChar guard = QChar::Nbsp;
constexpr QChar lineBreak = QChar::FormFeed;

QString decodeEntity(const QString& entity) {
    // Named entities are left to Qt. toRawText keeps the no-break space of "&nbsp;", which
    // toPlainText would turn into a plain one.
    if (!entity.startsWith("&#"))
        return QTextDocumentFragment::fromHtml(entity).toRawText();
    // Drops "&#" and the semicolon: "&#65;" leaves 65 and "&#x41;" leaves x41, both an A.
    const QString digits = entity.mid(2).chopped(1);
    const char32_t code = digits.startsWith('x', Qt::CaseInsensitive) ? digits.mid(1).toUInt(nullptr, 16) //
                                                                      : digits.toUInt();
    // toUInt returns 0 for a number too large for it, so that case ends as a replacement character
    // too.
    const bool isCharacter = code != 0 && code <= QChar::LastValidCodePoint && !QChar::isSurrogate(code);
    return isCharacter ? QString::fromUcs4(&code, 1) : QString(QChar::ReplacementCharacter);
}

QString decode(MD_TEXTTYPE type, std::string_view text) {
    if (type == MD_TEXT_NULLCHAR)
        return QChar(QChar::ReplacementCharacter);
    return type == MD_TEXT_ENTITY ? decodeEntity(toQString(text)) : toQString(text).replace(lineBreak, '\n');
}

QString decode(const MD_ATTRIBUTE& attribute) {
    QString result;
    // The offsets end with one equal to the size, so i + 1 is valid for each piece. For "a&amp;b"
    // they are 0, 1, 6 and 7. With a size of 0 they are not read.
    for (int i = 0; attribute.size > 0 && attribute.substr_offsets[i] < attribute.size; ++i)
        result += decode(attribute.substr_types[i], {attribute.text + attribute.substr_offsets[i],
                                                     attribute.text + attribute.substr_offsets[i + 1]});
    return result;
}

class RunCollector {
public:
    void enter(MD_SPANTYPE span, const void* detail) {
        // A nested span adds to the style around it.
        InlineStyle style = styles_.back();
        style.emphasis |= span == MD_SPAN_EM;
        style.strong |= span == MD_SPAN_STRONG;
        style.strikethrough |= span == MD_SPAN_DEL;
        style.code |= span == MD_SPAN_CODE;
        if (span == MD_SPAN_A && !style.link)
            style.link = decode(static_cast<const MD_SPAN_A_DETAIL*>(detail)->href);
        // Pushed even for a span that changes nothing, such as an image, so that each leave takes
        // off its own entry.
        styles_.push_back(std::move(style));
    }

    void leave() {
        // The plain style at the bottom has to stay, as add reads the top without a check.
        if (styles_.size() > 1)
            styles_.pop_back();
    }

    void add(QString text) {
        // The guard is the first character of the first text reported, and is removed once.
        if (std::exchange(expectsGuard_, false))
            text.remove(0, 1);
        // md4c reports an entity apart from the text around it. Merging keeps "a &amp; b" a single
        // run.
        if (!runs_.empty() && runs_.back().style == styles_.back())
            runs_.back().text += text;
        else if (!text.isEmpty())
            runs_.push_back({std::move(text), styles_.back()});
    }

    std::vector<InlineRun> takeRuns() { return std::move(runs_); }

private:
    std::vector<InlineStyle> styles_{1};
    std::vector<InlineRun> runs_;
    bool expectsGuard_ = true;
};

RunCollector& collector(void* context) {
    return *static_cast<RunCollector*>(context);
}

MD_PARSER makeParser() {
    MD_PARSER parser{};
    parser.flags = MD_FLAG_NOHTML | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEAUTOLINKS;
    // The paragraph around the line needs no handling. Returning 0 tells md4c to go on.
    parser.enter_block = parser.leave_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.enter_span = [](MD_SPANTYPE span, void* detail, void* context) {
        collector(context).enter(span, detail);
        return 0;
    };
    parser.leave_span = [](MD_SPANTYPE, void*, void* context) {
        collector(context).leave();
        return 0;
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* context) {
        collector(context).add(decode(type, {text, size}));
        return 0;
    };
    return parser;
}

} // namespace

std::vector<InlineRun> inlineText(const QString& markdown) {
    // Can be shared by all calls, since what changes lives in the collector passed along.
    static const MD_PARSER parser = makeParser();
    const QByteArray line = QString(guard + markdown).replace('\n', lineBreak).replace('\r', lineBreak).toUtf8();
    RunCollector runs;
    // Drops what was collected so far and returns the caller's text, without the guard.
    if (md_parse(line.constData(), static_cast<MD_SIZE>(line.size()), &parser, &runs) != 0)
        return {{markdown, {}}};
    return runs.takeRuns();
}

} // namespace wrenly
