/*
 * Times two things in the notes window: a key typed into a long note, and a save that moves a row
 * in the sidebar. NotesWindow opens the window on a copy of the vault, and both cases run the
 * clock until the widget concerned has been painted. Typing is set against a plain Qt editor with
 * the same text, font and size. Saving is set against loadNotesFloor, with WriteStopwatch taking
 * the system calls for writing out of the time.
 */
#include "app/model/AppModel.h"
#include "app/model/GlobalHotKeys.h"
#include "app/notes/NotesView.h"
#include "app/notes/editor/NoteEditor.h"
#include "app/notes/sidebar/SidebarList.h"
#include "app/widgets/Theme.h"
#include "bench/Bench.h"
#include "bench/LargeVault.h"
#include "bench/Window.h"
#include "core/support/FileSystem.h"
#include "tests/support/ModelFixture.h"

#include <QTest>

#include <fcntl.h>

namespace wrenly::bench {
namespace {

constexpr QSize windowSize(1000, 680);

/// The notes window on a copy of the large vault.
struct NotesWindow : Machine {
    NotesWindow() {
        Platform::install(&platform);
        Theme::install();
        addVault(vault.path());
        unlock(toQString(largeVault::password));
        if (model.notes().size() != largeVault::noteCount)
            throw std::runtime_error("The vault did not open.");
        view.emplace(model, hotKeys);
        view->resize(windowSize);
        view->show();
        QCoreApplication::processEvents();
    }

    largeVault::Copy vault;
    GlobalHotKeys hotKeys{platform};
    // Built only once the vault is open. As the last member it is destroyed first, while the hot
    // keys and the model it was given still exist.
    std::optional<NotesView> view;
};

/// Adds up the time spent in the system calls that only writing makes.
class WriteStopwatch : public FileSystem {
public:
    // The destructor installs nullptr and not what was there before, so the lifetimes of two
    // stopwatches must not overlap.
    WriteStopwatch() { install(this); }
    ~WriteStopwatch() override { install(nullptr); }

    int open(int folder, const char* path, int flags) override {
        const auto call = [&] { return FileSystem::open(folder, path, flags); };
        // Opening a file only to read it is left out: O_RDONLY isn't counted, O_WRONLY | O_CREAT
        // is.
        return flags & O_CREAT ? counted(call) : call();
    }
    ssize_t write(int file, const void* bytes, std::size_t size) override {
        return counted([&] { return FileSystem::write(file, bytes, size); });
    }
    int fsync(int file) override {
        return counted([&] { return FileSystem::fsync(file); });
    }
    int rename(const char* source, const char* target) override {
        return counted([&] { return FileSystem::rename(source, target); });
    }

    double total = 0;

private:
    template <typename Call>
    std::invoke_result_t<Call> counted(Call call) {
        // The time is what milliseconds returns, so the call's own result comes out through this
        // variable.
        std::invoke_result_t<Call> result{};
        total += milliseconds([&] { result = call(); });
        return result;
    }
};

Round typingInto(QPlainTextEdit& editor) {
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(editor.document()->characterCount() / 2);
    editor.setTextCursor(cursor);
    return [&editor] {
        editor.activateWindow();
        editor.setFocus();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return milliseconds([&] { untilPainted(editor.viewport(), [&] { QTest::keyClick(&editor, Qt::Key_A); }); });
    };
}

const Case keystroke("keystroke", [] {
    const OffscreenApplication application;
    const QString text = QString("One of many lines in a long note, fifty in length\n").repeated(8'000);
    NotesWindow window;
    window.makeNote(text);
    auto* editor = window.view->findChild<NoteEditor*>();
    QCoreApplication::processEvents();

    QPlainTextEdit bare(text);
    bare.setFont(editor->font());
    bare.resize(editor->size());
    bare.show();

    compare("keystroke", 201, typingInto(*editor), typingInto(bare), 2);
    // The texts are equal only if both editors took the same number of keys at the same place.
    if (window.model.editorText() != bare.toPlainText())
        throw std::runtime_error("The keys did not reach the model.");
});

const Case saveShown("save-shown", [] {
    const OffscreenApplication application;
    NotesWindow window;
    AppModel& model = window.model;
    const SecretBytes key = model.vault()->exportKey();
    QWidget* sidebar = window.view->findChild<SidebarList*>()->viewport();

    // The oldest note each time, so that every save moves a row.
    const auto save = [&] {
        model.openNote(model.notes().back().id);
        model.setShowPreview(false);
        window.advance(std::chrono::milliseconds(1));
        untilPainted(&*window.view, [&] {
            window.type(" More.");
            // Typing may repaint no more than a child widget. This makes sure that the view itself
            // gets the paint event being waited for.
            window.view->update();
        });

        const WriteStopwatch writes;
        const double whole = milliseconds([&] { untilPainted(sidebar, [&] { model.save(); }); });
        if (writes.total == 0 || model.errorMessage())
            throw std::runtime_error("The note was not saved.");
        // Of 12 ms with 9 ms spent in writes, 3 ms count.
        return whole - writes.total;
    };
    compare("save-shown", 21, save, timed([&] { largeVault::loadNotesFloor(window.vault.path(), key); }), 0.25);
});

} // namespace
} // namespace wrenly::bench
