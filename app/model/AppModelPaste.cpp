/*
 * Turns a paste into the note editor into stored attachments and links, and leaves plain text to
 * the editor itself. An event filter on the application catches the key and asks pasteAttachments,
 * whose result decides whether the editor still sees it. Copied file paths go to attach; other
 * content is stored in the background under a job, whose callback puts the result into the note,
 * open or not.
 */
#include "app/model/AppModel.h"
#include "app/model/PasteContent.h"
#include "app/platform/Conversions.h"
#include "app/platform/Pasteboard.h"
#include "app/platform/Platform.h"
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/PhotoMetadata.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace wrenly {
namespace {

bool isPasteKey(const QKeyEvent& event) {
    // Qt has no modifier for Caps Lock, but passes on the keyboard's own mask.
    constexpr quint32 capsLock = 1U << 1U;
    // The modifiers must be exactly Control, so Ctrl+Shift+V is not taken.
    return event.key() == Qt::Key_V && event.modifiers() == Qt::ControlModifier &&
           (event.nativeModifiers() & capsLock) == 0;
}

class PasteMonitor final : public QObject {
public:
    explicit PasteMonitor(AppModel& model) : model_(model) { QCoreApplication::instance()->installEventFilter(this); }

private:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        return event->type() == QEvent::KeyPress && handlePasteKey(*receiver, *static_cast<QKeyEvent*>(event));
    }

    bool handlePasteKey(const QObject& receiver, const QKeyEvent& event) {
        // The cheap tests come first, as the filter sees the whole application's events, and
        // pasteAttachments comes last because it acts.
        return isPasteKey(event) && receiver.property(AppModel::noteEditorProperty).toBool() &&
               model_.pasteAttachments();
    }

    AppModel& model_;
};

/// None for a paste that the editor can do itself.
std::optional<PasteContent::Pieces> piecesOn(const QMimeData& pasteboard) {
    if (auto pieces = PasteContent::readPasteboard(pasteboard))
        return pieces;
    // Text wins over an image: if the pasteboard offers both and readPasteboard took neither, the
    // editor pastes the text.
    if (PasteContent::plainText(pasteboard))
        return std::nullopt;
    if (const auto png = AppModel::pastedImageData(pasteboard))
        return PasteContent::Pieces{PasteContent::File{*png, "Pasted image.png", "image/png"}};
    return std::nullopt;
}

QString storeAndLink(Vault& vault, const PasteContent::File& file, bool strip) {
    const std::string type = file.type.toStdString();
    const auto stripped = strip ? PhotoMetadata::strip(asBytes(file.data), type) : std::nullopt;
    // If stripping gives no result, the original bytes are stored. `stripped` has to outlive this
    // view of it.
    const ByteView bytes = stripped ? ByteView(*stripped) : asBytes(file.data);
    return toQString(AttachmentFormat::markdown(
        vault.addAttachment(bytes, file.name.toStdString(), type, Uuid::random(), currentDate())));
}

/// Stores the files, and returns what goes into the note.
QString storePieces(Vault& vault, const PasteContent::Pieces& pieces, bool strip) {
    std::vector<PasteContent::PastedText> texts;
    for (const PasteContent::Piece& piece : pieces) {
        if (const auto* file = std::get_if<PasteContent::File>(&piece))
            texts.push_back({true, storeAndLink(vault, *file, strip)});
        else
            texts.push_back({false, std::get<QString>(piece)});
    }
    return PasteContent::joinPastedText(texts);
}

} // namespace

void AppModel::installPasteMonitor() {
    // A second filter would ask again about each paste that the first one declined.
    if (!pasteMonitor_)
        pasteMonitor_ = std::make_unique<PasteMonitor>(*this);
}

bool AppModel::pasteAttachments() {
    const auto canPaste = [this] { return canFormat() && !attachProgress_ && vault_; };
    if (!canPaste())
        return false;
    const QMimeData& pasteboard = platform_.pasteboard().contents();
    if (auto files = PasteContent::filePaths(pasteboard); !files.empty()) {
        attach(std::move(files));
        return true;
    }
    auto pieces = piecesOn(pasteboard);
    // Events may have been handled while the pasteboard's owner was answering.
    if (!pieces || !canPaste())
        return false;

    const Update update(*this);
    // Worked out before the pieces are moved into the task below.
    const bool allFiles = std::ranges::all_of(*pieces, PasteContent::isFile);
    // The task shares ownership of the vault, so it stores into the one that was open at the
    // paste. The job begins while the callback is being built, and its progress makes canPaste
    // refuse another paste until the callback ends.
    platform_.scheduler().run<QString>(
        this,
        [vault = vault_, pieces = std::move(*pieces), strip = stripsMetadata()] {
            return storePieces(*vault, pieces, strip);
        },
        [this, job = beginJobWithProgress(), allFiles](Outcome<QString> text) {
            const Update finish(*this);
            if (!text)
                report("Couldn't paste: " + text.errorMessage());
            else if (allFiles)
                insertLinks(*job, text.value().trimmed());
            else if (isOpen(*job))
                replaceSelection(text.value());
            else
                appendToClosedNote(*job, text.value());
            // Reached after a failure too. A job left behind would keep its note from being
            // discarded when blank, and leftover progress would block later pastes.
            endJob(job);
            setAttachProgress(std::nullopt);
        });
    // The key counts as handled although storing has yet to finish; a failure is reported by the
    // callback.
    return true;
}

} // namespace wrenly
