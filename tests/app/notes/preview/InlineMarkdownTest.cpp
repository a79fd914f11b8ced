/*
 * Checks how inline Markdown is split into styled runs, by writing the runs back as one string
 * that shows their styles. Block syntax and HTML are not interpreted and have to come back
 * unchanged.
 */
#include "app/notes/preview/InlineMarkdown.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace wrenly {
namespace {

/// Writes a styled run as {marks:text}.
QString describe(const QString& markdown) {
    QString result;
    for (const auto& [text, style] : inlineText(markdown)) {
        // The marks keep this order, so emphasis inside strong text gives {ib:b}. A link comes
        // last, as @ and its address, and is marked even if the address is empty.
        const QString marks = QString(style.emphasis ? "i" : "") + (style.strong ? "b" : "") +
                              (style.strikethrough ? "s" : "") + (style.code ? "c" : "") +
                              (style.link ? '@' + *style.link : "");
        result += marks.isEmpty() ? text : '{' + marks + ':' + text + '}';
    }
    return result;
}

TEST(InlineMarkdown, StylesSpans) {
    const std::pair<QString, QString> cases[] = {
        {"_a_ **b** ~~c~~ `*d*`", "{i:a} {b:b} {s:c} {c:*d*}"},
        {"**a _b_**", "{b:a }{ib:b}"},
        {"one\n_two\nthree_\n**four**", "one\n{i:two\nthree}\n{b:four}"},
        {"[**a**](https://x.example/?b&amp;c)", "{b@https://x.example/?b&c:a}"},
        {"<https://x.example> https://y.example/z\nnext",
         "{@https://x.example:https://x.example} {@https://y.example/z:https://y.example/z}\nnext"},
        {"[empty]()", "{@:empty}"},
        {"![a cat](file:///cat.png)", "a cat"},
        {"\\*a\\* &lt; &#x1F600; &#0; &nothing;", "*a* < 😀 \uFFFD &nothing;"},
    };
    for (const auto& [markdown, expected] : cases)
        EXPECT_EQ(describe(markdown), expected);
}

TEST(InlineMarkdown, LeavesBlockSyntaxHtmlAndWhiteSpaceAlone) {
    // Unstyled text is written without braces, so each input must equal its own description. The
    // unclosed ** at the end also stays as typed.
    for (const QString text : {"", "# a", "1) a", "a\n===", "> a\n- b", "    a   b", "[a]: /b", "~~~", "\u00A0a",
                               "<b>a</b> <img src=\"/b.png\">", "<!-- a -->", "a|b\n-|-", "snake_case_name", "**a"})
        EXPECT_EQ(describe(text), text);
}

} // namespace
} // namespace wrenly
