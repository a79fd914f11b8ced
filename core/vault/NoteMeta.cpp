/*
 * Derives note titles from text and recognises titles so derived, and compares and hashes note
 * records. `conflictCopy` and `isTitledFrom` both build on `titleFrom` and the same conflict mark,
 * so a change to either alters which stored titles are recognised.
 */
#include "core/vault/NoteMeta.h"

#include "core/support/Hashing.h"
#include "core/support/Unicode.h"

namespace wrenly {
namespace {

constexpr std::size_t titleLength = 80;
/// Between the title of a conflict copy's text and the name of the machine that made the copy.
constexpr const char* conflictMark = " (conflict, ";

std::string_view withoutHeadingMarks(std::string_view line) {
    // A line of nothing but "#" gives its full length here, not `npos`, and so ends up empty.
    const std::size_t marks = std::min(line.find_first_not_of('#'), line.size());
    if (marks == 0)
        return line;
    // A last "#" that carries a combining mark is another character.
    const std::string_view fromLastMark = line.substr(marks - 1);
    return unicode::prefix(fromLastMark, 1) == "#" ? line.substr(marks) : fromLastMark;
}

} // namespace

std::string NoteMeta::titleFrom(std::string_view text) {
    // Each turn drops one line without content, and the next trim removes its line break: "##", a
    // blank line and "# Plan" give "Plan".
    while (!(text = unicode::trimWhitespaceAndNewlines(text)).empty()) {
        const std::string_view line = unicode::firstLine(text);
        if (const auto title = unicode::trimWhitespace(withoutHeadingMarks(line)); !title.empty())
            return std::string(unicode::prefix(title, titleLength));
        text.remove_prefix(line.size());
    }
    return "Untitled";
}

NoteMeta NoteMeta::conflictCopy(const Uuid& copyID, std::string_view text, std::string_view host, Date created,
                                Date modified) const {
    // The cut to 80 characters comes before the mark is added, so the mark and host stay whole and
    // the title may be longer.
    return {copyID, titleFrom(text) + conflictMark + std::string(host) + ")", pinned, created, modified, folder};
}

bool NoteMeta::isTitledFrom(std::string_view text) const {
    const std::string own = titleFrom(text);
    // For "# Plan", both "Plan" and "Plan (conflict, desk)" match, whatever the host.
    return unicode::equivalent(title, own) || (title.starts_with(own + conflictMark) && title.ends_with(')'));
}

bool NoteMeta::operator==(const NoteMeta& other) const {
    return id == other.id && pinned == other.pinned && created == other.created && modified == other.modified &&
           folder == other.folder && unicode::equivalent(title, other.title);
}

} // namespace wrenly

std::size_t std::hash<wrenly::NoteMeta>::operator()(const wrenly::NoteMeta& meta) const {
    std::size_t seed = 0;
    wrenly::hashCombine(seed, meta.id);
    // Composed because equality accepts equivalent spellings, and equal notes must share a hash.
    wrenly::hashCombine(seed, wrenly::unicode::composed(meta.title));
    wrenly::hashCombine(seed, meta.pinned);
    wrenly::hashCombine(seed, meta.created.time_since_epoch().count());
    wrenly::hashCombine(seed, meta.modified.time_since_epoch().count());
    wrenly::hashCombine(seed, meta.folder);
    return seed;
}
