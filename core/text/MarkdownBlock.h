#pragma once

#include "core/support/Uuid.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wrenly {

/// One block of a note. Its text is UTF-8 and keeps the inline markup; an indent is a nesting level, not a column.
struct MarkdownBlock {
    struct Heading {
        int level = 1;
        std::string text;
    };
    struct Paragraph {
        std::string text;
    };
    struct Bullet {
        int indent = 0;
        std::string text;
    };
    struct Numbered {
        int indent = 0;
        std::int64_t number = 0;
        std::string text;
    };
    struct Task {
        int indent = 0;
        bool done = false;
        std::string text;
    };
    struct Quote {
        std::string text;
    };
    struct Code {
        std::string text;
    };
    /// A line that holds nothing but a link to an attachment.
    struct Attachment {
        Uuid id;
        std::string name;
    };
    struct Rule {};

    std::variant<Heading, Paragraph, Bullet, Numbered, Task, Quote, Code, Attachment, Rule> content;

    /// Reads line by line, in time linear in the text. Whatever fits no other block is paragraph text.
    static std::vector<MarkdownBlock> parse(std::string_view text);

    /// Texts compare by canonical equivalence.
    bool operator==(const MarkdownBlock& other) const;
};

} // namespace wrenly
