/*
 * Pastes text, pictures, files and rich text into an open note and checks whether the model takes
 * the paste or leaves it to the editor. Pasting only starts a job: `pasteAttachments` says at once
 * whether it took the contents, and the text and attachments are complete after settle(). In
 * between, `attachProgress` is set, which one test uses to tell whether a key press started
 * anything.
 */
#include "tests/app/model/AttachmentFixture.h"
#include "tests/support/FailingFileSystem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace wrenly {
namespace {

class Paste : public AttachmentFixture {
protected:
    /// Replaces what is on the pasteboard.
    void offer(const QMap<QString, QByteArray>& formats) {
        auto contents = std::make_unique<QMimeData>();
        for (const auto& [type, data] : formats.asKeyValueRange())
            contents->setData(type, data);
        platform.pasteboard().setContents(std::move(contents));
    }

    void offerRichText() {
        offer({{"text/plain", "One Two"},
               {"text/html", "One<img src='data:image/png;base64," + picture("png").toBase64() + "'>Two"}});
    }

    // Made anew for each test once the base fixture is ready, and left open in the editor with
    // "abcd".
    const Uuid note = makeNote("abcd");
};

TEST_F(Paste, LeavesTextToTheEditor) {
    EXPECT_FALSE(model.pasteAttachments());
    // HTML without a picture, as from a table, leaves the plain text in charge even though a
    // picture is offered too.
    offer({{"text/plain", "cells"}, {"image/png", picture("png")}, {"text/html", "<b>cells</b>"}});
    EXPECT_FALSE(model.pasteAttachments());

    offerRichText();
    // The same contents are taken while the editor shows, so it is the preview alone that turns
    // them down here.
    model.setShowPreview(true);
    EXPECT_FALSE(model.pasteAttachments());
}

TEST_F(Paste, ABarePictureGoesOnItsOwnLineAfterTheSelection) {
    // As a browser offers it.
    offer({{"image/png", picture("png")}, {"text/uri-list", "https://site.example/a"}, {"text/html", "<img src=a>"}});
    // A range is a start and a length: {1, 1} selects "b". The picture goes in after it and leaves
    // it standing, giving "ab", the link and "cd".
    model.setEditorSelection(TextRange{1, 1});
    EXPECT_TRUE(model.pasteAttachments());
    // A second paste is turned down while the first is still under way.
    EXPECT_FALSE(model.pasteAttachments());
    settle();

    EXPECT_EQ(textOnDisk(note), "ab\n" + linkTo("Pasted image.png") + "\ncd");
    EXPECT_EQ(bytesOf(stored("Pasted image.png").id), picture("png"));
    EXPECT_FALSE(model.attachProgress());
}

TEST_F(Paste, FilesAreAttachedAndFoldersSwallowed) {
    offer({{"text/uri-list", QUrl::fromLocalFile(pathToQString(vaultFolder)).toEncoded()}});
    // True although nothing is inserted: the folder is swallowed, so the editor won't paste its
    // path as text.
    EXPECT_TRUE(model.pasteAttachments());
    offer({{"text/plain", "a b"}, {"text/uri-list", QUrl::fromLocalFile(pathToQString(file("é #1.txt"))).toEncoded()}});
    EXPECT_TRUE(model.pasteAttachments());
    settle();
    EXPECT_EQ(model.editorText(), "abcd\n" + linkTo("é #1.txt"));
}

TEST_F(Paste, RichTextReplacesTheSelection) {
    offerRichText();
    model.setEditorSelection(TextRange{1, 2});
    EXPECT_TRUE(model.pasteAttachments());
    settle();
    // {1, 2} selects "bc", which the pasted text replaces between "a" and "d".
    EXPECT_EQ(textOnDisk(note), "aOne\n" + linkTo("Pasted image 1.png") + "\nTwod");
    // The cursor ends up behind what was pasted, one character before the end.
    EXPECT_EQ(model.editorSelection(), (TextRange{model.editorText().size() - 1, 0}));
}

TEST_F(Paste, EndsUpInItsOwnNoteAfterALock) {
    offerRichText();
    model.pasteAttachments();
    // The lock comes before the job has finished, yet the text must still reach the note it was
    // meant for.
    model.lock();
    settle();
    EXPECT_EQ(textOnDisk(note), "abcd\nOne\n" + linkTo("Pasted image 1.png") + "\nTwo");
}

TEST_F(Paste, StripsPhotosWhenTheVaultSaysSo) {
    model.setStripMetadata(true);
    offer({{"text/html", "<img src='data:image/jpeg;name=a.jpg;base64," + taggedPhoto().toBase64() + "'>"}});
    model.pasteAttachments();
    settle();
    EXPECT_FALSE(bytesOf(stored("a.jpg").id).contains("Harbour"));
}

TEST_F(Paste, AFailureInsertsNothing) {
    FailingFileSystem files;
    files.failWrites();
    offerRichText();
    model.pasteAttachments();
    settle();
    EXPECT_TRUE(error().startsWith("Couldn't paste: "));
    EXPECT_EQ(model.editorText(), "abcd");
    // The progress must be cleared after a failure too, or the paste would seem to be still
    // running.
    EXPECT_FALSE(model.attachProgress());
}

TEST_F(Paste, TheMonitorTakesOnlyThePlainKeyInTheNoteEditor) {
    QWidget searchField;
    QWidget editor;
    editor.setProperty(AppModel::noteEditorProperty, true);
    model.installPasteMonitor();
    offerRichText();
    // The answer is whether a job is running after the key press, so the one case that starts a
    // job has to come last.
    const auto startsJob = [&](QWidget& widget, Qt::KeyboardModifiers modifiers, quint32 nativeModifiers = 0) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, modifiers, 0, 0, nativeModifiers);
        QApplication::sendEvent(&widget, &press);
        return model.attachProgress().has_value();
    };
    constexpr quint32 capsLock = 2;

    EXPECT_FALSE(startsJob(searchField, Qt::ControlModifier));
    EXPECT_FALSE(startsJob(editor, Qt::NoModifier));
    EXPECT_FALSE(startsJob(editor, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(startsJob(editor, Qt::ControlModifier, capsLock));
    EXPECT_TRUE(startsJob(editor, Qt::ControlModifier));
    settle();
}

} // namespace
} // namespace wrenly
