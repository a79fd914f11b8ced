#include "app/model/AppModel.h"
#include "core/text/MarkdownFormat.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace wrenly {
namespace {

/// Whether `position` lies in the text, and between two characters as people see them.
bool isCharacterBoundary(QStringView text, qsizetype position) {
    if (position <= 0 || position >= text.size())
        return position == 0 || position == text.size();
    // No character reaches past a line feed, and what follows the next code point has no say.
    const qsizetype start = text.first(position).lastIndexOf(u'\n') + 1;
    const qsizetype end = std::min(position + 2, text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(start, end - start));
    finder.setPosition(position - start);
    return finder.isAtBoundary();
}

bool fits(TextRange range, QStringView text) {
    return range.length >= 0 && isCharacterBoundary(text, range.location) && isCharacterBoundary(text, range.end());
}

/// The selection if it fits the text, else a caret at the end.
TextRange usable(const std::optional<TextRange>& selection, QStringView text) {
    return selection && fits(*selection, text) ? *selection : TextRange{text.size(), 0};
}

} // namespace

void AppModel::setEditorText(QString text, TextChange change) {
    editorText_ = std::move(text);
    announceText(change);
}

void AppModel::announceText(TextChange change) {
    const Update update(*this);
    // Of several changes, the editor hears of the one that asks the most of it.
    pendingTextChange_ = std::max(change, pendingTextChange_.value_or(change));
}

void AppModel::editText(TextRange range, const QString& text) {
    if (!selectedID_)
        return;
    const Update update(*this);
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, editorText_.size());
    editorText_.replace(start, std::clamp<qsizetype>(range.length, 0, editorText_.size() - start), text);
    announceText(TextChange::typed);
    editorTextChanged();
}

void AppModel::setEditorSelection(const std::optional<TextRange>& selection) {
    assign(editorSelection_, selectedID_ ? selection : std::nullopt, &AppModel::editorSelectionDidChange);
}

void AppModel::setShowPreview(bool show) {
    assign(showPreview_, show && selectedID_, &AppModel::showPreviewDidChange);
}

void AppModel::applyFormat(FormatAction action) {
    if (!canFormat())
        return;
    const Update update(*this);
    const FormatResult result =
        MarkdownFormat::apply(action, editorText_.toStdU16String(), usable(editorSelection_, editorText_));
    setEditorText(QStringView(result.text).toString(), TextChange::edited);
    if (fits(result.selection, editorText_))
        editorSelection_ = result.selection;
    // Even if it is the same range, for the editor's own selection does not outlast the new text.
    announce(&AppModel::editorSelectionDidChange);
    editorTextChanged();
}

void AppModel::insertAtCursor(const QString& text) {
    if (!selectedID_)
        return;
    const Update update(*this);
    const qsizetype position = usable(TextRange{editorSelection_ ? editorSelection_->end() : -1, 0}, editorText_).end();
    QString line = text;
    if (position > 0 && editorText_.at(position - 1) != u'\n')
        line.prepend(u'\n');
    if (position < editorText_.size() && editorText_.at(position) != u'\n')
        line.append(u'\n');
    editorText_.insert(position, line);
    announceText(TextChange::edited);
    setEditorSelection(std::nullopt);
    save();
}

void AppModel::replaceSelection(const QString& text) {
    if (!selectedID_)
        return;
    const Update update(*this);
    const TextRange range = usable(editorSelection_, editorText_);
    qsizetype caret = range.location + text.size();
    editorText_.replace(range.location, range.length, text);
    announceText(TextChange::edited);
    while (!isCharacterBoundary(editorText_, caret))
        ++caret;
    editorSelection_ = TextRange{caret, 0};
    announce(&AppModel::editorSelectionDidChange);
    save();
}

} // namespace wrenly
