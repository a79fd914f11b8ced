#include "core/attachments/AttachmentFormat.h"
#include "core/text/MarkdownBlock.h"
#include "core/text/MarkdownFormat.h"
#include "core/vault/NoteMeta.h"
#include "tests/fuzz/Fuzz.h"

namespace wrenly::fuzz {
namespace {

/// ASCII stays. Every other byte becomes an awkward unit: half a surrogate pair, a mark, a rare space or line break.
std::u16string toEditorText(ByteView bytes) {
    constexpr std::array<char16_t, 10> awkward{0xD83C, 0xDF3F, 0x0301, 0x200D, 0x00A0,
                                               0x0085, 0x2028, 0x2029, 0x0663, 0x00E9};
    std::u16string text;
    for (const std::uint8_t byte : bytes)
        text += byte < 0x80 ? char16_t{byte} : awkward[byte % awkward.size()];
    return text;
}

/// Mostly small, sometimes negative, and now and then as far out as can be.
std::ptrdiff_t toPosition(std::uint8_t byte) {
    return byte == 255 ? PTRDIFF_MAX : byte == 254 ? PTRDIFF_MIN : byte == 253 ? -1 : byte;
}

void parse(std::string_view text) {
    // An attachment that the preview shows must be one that the clean-up keeps.
    const UuidSet kept = AttachmentFormat::references(text);
    for (const MarkdownBlock& block : MarkdownBlock::parse(text)) {
        if (const auto* attachment = std::get_if<MarkdownBlock::Attachment>(&block.content))
            check(kept.contains(attachment->id));
    }
    check(!NoteMeta::titleFrom(text).empty());
}

void format(FormatAction action, FormatResult state) {
    // The second time round, most commands take back what they did.
    for (int round = 0; round < 2; ++round) {
        state = MarkdownFormat::apply(action, state.text, state.selection);
        check(state.selection.location >= 0 && state.selection.length >= 0 &&
              state.selection.end() <= std::ssize(state.text));
    }
}

} // namespace

/// The input is a byte each for a command, the selection's start and its length, and then a note.
void run(ByteView input) {
    if (input.size() < 3)
        return;
    const ByteView note = input.subspan(3);
    parse(asText(note));
    format(allFormatActions[input[0] % allFormatActions.size()],
           {toEditorText(note), {toPosition(input[1]), toPosition(input[2])}});
}

} // namespace wrenly::fuzz
