/*
 * Checks how the model edits the open note at the editor's selection: formatting, inserting on a
 * line of its own and replacing. Tables of cases give text and selection before and after, and the
 * outcome is read from disk as well as from the model. The last test follows the reason the model
 * gives with each change of text.
 */
#include "tests/support/ModelFixture.h"

namespace wrenly {
namespace {

using namespace std::chrono_literals;

using AppModelEditorTest = ModelFixture;

// A range is a start and a length in UTF-16 units, so "😀" takes two and the word in "😀 word"
// starts at 3. No selection means that the editor has none.
struct EditCase {
    QString text;
    std::optional<TextRange> selection;
    QString expected;
    std::optional<TextRange> expectedSelection;
};

TEST_F(AppModelEditorTest, FormatsTheSelectionOrElseTheEnd) {
    // A range that cannot be used gives way to the end of the text: {3, 9} runs past it, {1, 1}
    // starts inside the emoji and {2, 1} parts the e from its accent. The cursor lands between the
    // asterisks, for "word " at 5 + 2 = 7.
    const EditCase cases[] = {
        {"😀 word", TextRange{3, 4}, "😀 **word**", TextRange{5, 4}},
        {"word ", std::nullopt, "word ****", TextRange{7, 0}},
        {"word ", TextRange{3, 9}, "word ****", TextRange{7, 0}},
        {"😀 ", TextRange{1, 1}, "😀 ****", TextRange{5, 0}},
        {"x\ne\u0301 ", TextRange{2, 1}, "x\ne\u0301 ****", TextRange{7, 0}},
    };
    for (const EditCase& each : cases) {
        const Uuid note = makeNote(each.text);
        model.setEditorSelection(each.selection);
        model.applyFormat(FormatAction::bold);
        // Formatting is saved after a delay, unlike the insertions and replacements below, which
        // are on disk at once.
        advance(700ms);
        EXPECT_EQ(toQString(disk->readNote(note).body), each.expected);
        EXPECT_EQ(model.editorSelection(), each.expectedSelection);
    }

    makeNote("word");
    model.setShowPreview(true);
    model.applyFormat(FormatAction::bold);
    EXPECT_EQ(model.editorText(), "word");
}

TEST_F(AppModelEditorTest, InsertsOnALineOfItsOwnAndSaves) {
    // The link goes behind the selection, and line breaks are added only where missing: the empty
    // line in "a\n\nb" needs none.
    const EditCase cases[] = {
        {"", std::nullopt, "link"},
        {"ab", std::nullopt, "ab\nlink"},
        {"ab", TextRange{0, 0}, "link\nab"},
        {"ab", TextRange{0, 1}, "a\nlink\nb"},
        {"a\n\nb", TextRange{2, 0}, "a\nlink\nb"},
        {"😀", TextRange{1, 0}, "😀\nlink"},
    };
    for (const EditCase& each : cases) {
        const Uuid note = makeNote(each.text);
        model.setEditorSelection(each.selection);
        model.insertAtCursor("link");
        EXPECT_EQ(toQString(disk->readNote(note).body), each.expected);
        EXPECT_EQ(model.editorSelection(), std::nullopt);
    }
}

TEST_F(AppModelEditorTest, ReplacesTheSelectionAndSaves) {
    // The cursor ends up behind the new text: 3 + 3 = 6 in the first case. In the last one the
    // accent joins the "w" before it, so the cursor moves past both, to 4 instead of 3.
    const EditCase cases[] = {
        {"😀 old!", TextRange{3, 3}, "😀 new!", TextRange{6, 0}},
        {"a", TextRange{4, 0}, "anew", TextRange{4, 0}},
        {"\u0301x", TextRange{0, 0}, "new\u0301x", TextRange{4, 0}},
    };
    for (const EditCase& each : cases) {
        const Uuid note = makeNote(each.text);
        model.setEditorSelection(each.selection);
        model.replaceSelection("new");
        EXPECT_EQ(toQString(disk->readNote(note).body), each.expected);
        EXPECT_EQ(model.editorSelection(), each.expectedSelection);
    }
}

TEST_F(AppModelEditorTest, TellsTheEditorWhyTheTextChanged) {
    using enum AppModel::TextChange;
    std::vector<AppModel::TextChange> changes;
    QObject::connect(&model, &AppModel::editorTextDidChange, [&](auto change) { changes.push_back(change); });

    const Uuid first = makeNote("First");
    makeNote("Second");
    type("!");
    model.applyFormat(FormatAction::quote);
    model.openNote(first);

    // One loaded for each of the two new notes, then the typing, the formatting and the return to
    // the first note.
    EXPECT_THAT(changes, testing::ElementsAre(loaded, loaded, typed, edited, loaded));
}

} // namespace
} // namespace wrenly
