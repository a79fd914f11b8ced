/*
 * Shows one attachment of a note above a row with its name, size and export menu. `load` reads the
 * metadata and chooses a picture, a PDF, a player or a plain card, and `setContent` swaps that in.
 * When reading fails, `showUnreadable` keeps the file stamps taken before the attempt and watches
 * the files. A watcher signal or a poll of the vault then reaches `loadIfChanged`, which loads
 * again only if the stamps differ. Exports pass through a confirmation first.
 */
#include "app/notes/preview/AttachmentView.h"

#include "app/model/AppModel.h"
#include "app/notes/preview/EncryptedMediaSource.h"
#include "app/notes/preview/MediaPlayer.h"
#include "app/notes/preview/PDFPreview.h"
#include "app/notes/preview/Picture.h"
#include "app/notes/preview/PictureView.h"
#include "app/platform/Conversions.h"
#include "app/platform/MimeTypes.h"
#include "app/platform/Platform.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/Alert.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/Spinner.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QApplication>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QPointer>

#include <map>

namespace wrenly {
namespace {

constexpr std::int64_t clipboardLimit = std::int64_t{200} * 1024 * 1024;

// The limit itself is already too much: 209,715,200 bytes are refused, one byte less is accepted.
bool fitsClipboard(const AttachmentMeta& meta) {
    return (meta.isImage() || meta.isPDF() || meta.type.starts_with("text/")) && meta.size < clipboardLimit;
}

// A closed vault and metadata that cannot be read give the same empty result, so `load` needs only
// one failure path.
std::optional<AttachmentMeta> readMeta(const AppModel& model, const Uuid& id) {
    try {
        return model.vault() ? std::optional(model.vault()->attachmentMeta(id)) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The one watcher of every view's files. Each watcher takes one of the few inotify instances that a user has, which
/// the desktop's other programs and a sync client need too, so a note with many missing pictures must not take one
/// each.
class SharedWatcher : public QFileSystemWatcher {
public:
    static SharedWatcher& instance() {
        if (!existing())
            existing() = new SharedWatcher(qApp);
        return *existing();
    }

    /// None before the first view needs it, and after the application has gone.
    static QPointer<SharedWatcher>& existing() {
        static QPointer<SharedWatcher> watcher;
        return watcher;
    }

    // The watcher's own lists are asked, not the count, because Qt drops a file that is removed or
    // renamed. A path can thus have holders and still need adding again.
    void hold(const QString& path) {
        ++holders_[path];
        if (!files().contains(path) && !directories().contains(path))
            addPath(path);
    }

    void release(const QString& path) {
        // The condition also does the counting: with two holders the first release goes from 2 to
        // 1 and returns, and the second reaches 0 and ends the watch. An unknown path is ignored.
        const auto found = holders_.find(path);
        if (found == holders_.end() || --found->second > 0)
            return;
        holders_.erase(found);
        removePath(path);
    }

private:
    using QFileSystemWatcher::QFileSystemWatcher;

    std::map<QString, int> holders_;
};

Label* oneLine(const QString& text, TextStyle style, Ink ink) {
    auto* label = new Label(text, style, ink);
    label->setElideMode(Qt::ElideRight);
    return label;
}

} // namespace

QString fileSymbolName(const QString& mimeType) {
    using enum MimeTypes::Kind;
    // The first match wins, so a type that conforms to both text and spreadsheet gets the text
    // symbol.
    for (const auto& [kind, symbol] :
         {std::pair{archive, "doc.zipper"}, std::pair{text, "doc.text"}, std::pair{spreadsheet, "tablecells"},
          std::pair{presentation, "rectangle.on.rectangle"}}) {
        if (MimeTypes::conformsTo(mimeType, kind))
            return symbol;
    }
    return "doc";
}

AttachmentView::AttachmentView(AppModel& model, const Uuid& id, QString name, QWidget* parent)
    : QWidget(parent), model_(model), id_(id), name_(std::move(name)), layout_(verticalStack(6, this)) {
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    setAccessibleName(name_);
    setCursor(Qt::ArrowCursor);
    // A file that another machine sent may come after the note that links it.
    connect(&model_, &AppModel::vaultWasPolled, this, &AttachmentView::loadIfChanged);
    // Nobody outside can be connected yet, so a `heightDidChange` emitted before the constructor
    // returns goes unheard.
    load();
}

AttachmentView::~AttachmentView() {
    // The shared watcher outlives this view, so the view's holds have to be given back.
    stopWatching();
}

// The content widget is itself the record of the state; replacing the spinner ends the loading.
bool AttachmentView::isLoading() const {
    return dynamic_cast<const Spinner*>(content_) != nullptr;
}

bool AttachmentView::isInUse() const {
    const auto* player = qobject_cast<const MediaPlayer*>(content_);
    return (player && player->isUnderWay()) || isAncestorOf(window()->focusWidget());
}

// There is one entry for each path, in the vault's order. Without an open vault the list is empty.
AttachmentView::FileStamps AttachmentView::fileStamps() const {
    FileStamps stamps;
    if (model_.vault())
        std::ranges::transform(model_.vault()->attachmentFiles(id_), std::back_inserter(stamps), fileStatus);
    return stamps;
}

void AttachmentView::showUnreadable(const QString& message, FileStamps seen) {
    showFailure(message);
    unreadable_ = std::move(seen);
    // `watched_` can still be empty after an earlier failure, if none of the paths existed then.
    // The unique connections keep such a repeat from calling `loadIfChanged` twice for one signal.
    if (watched_.isEmpty()) {
        SharedWatcher& watcher = SharedWatcher::instance();
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this, &AttachmentView::loadIfChanged,
                Qt::UniqueConnection);
        connect(&watcher, &QFileSystemWatcher::fileChanged, this, &AttachmentView::loadIfChanged, Qt::UniqueConnection);
    }
    watchFiles();
}

/// The files themselves, for one that is rewritten in place, and their folder, for one that is put there.
void AttachmentView::watchFiles() {
    if (!model_.vault())
        return;
    // `front` relies on the vault naming at least one path for an attachment.
    std::vector<Path> paths = model_.vault()->attachmentFiles(id_);
    paths.push_back(paths.front().parent_path());
    // If the attachment's folder is not there yet, it cannot be watched. The vault's own folder
    // can, and it reports a folder that is created directly in it.
    paths.push_back(model_.vault()->url());
    for (const Path& path : paths) {
        const QString name = pathToQString(path);
        // A view holds a path at most once, so that its single release in `stopWatching` balances
        // the count.
        if (!watched_.contains(name) && fileStatus(path)) {
            SharedWatcher::instance().hold(name);
            watched_ << name;
        }
    }
}

void AttachmentView::stopWatching() {
    const QStringList watched = std::exchange(watched_, {});
    // `existing` is used because `instance` would create a new watcher while the application is
    // shutting down.
    SharedWatcher* watcher = SharedWatcher::existing();
    if (!watcher)
        return;
    for (const QString& name : watched)
        watcher->release(name);
    disconnect(watcher, nullptr, this, nullptr);
}

void AttachmentView::loadIfChanged() {
    if (!unreadable_ || !model_.vault())
        return;
    // Watching comes before comparing, so that a file arriving just after the comparison is still
    // reported. It also picks up a folder that has appeared since: the stamps are then unchanged,
    // but the next arrival in that folder is noticed.
    watchFiles();
    if (fileStamps() == *unreadable_)
        return;
    // Cleared before loading, because `load` may fail at once and store new stamps.
    unreadable_.reset();
    stopWatching();
    load();
}

void AttachmentView::load() {
    // Taken before anything is read: a file that changes during the attempt then differs from
    // `seen`, and the next signal or poll tries again.
    const FileStamps seen = fileStamps();
    std::optional<AttachmentMeta> meta = readMeta(model_, id_);
    if (!meta) {
        showUnreadable("Not available (not downloaded yet, or removed)", seen);
        return;
    }
    meta_ = std::move(*meta);
    // The row is added once, after the first metadata that could be read. `setContent` inserts at
    // index 0, so the content stands above it whichever comes first.
    if (!menuButton_)
        layout_->addWidget(infoRow());

    if (meta_.isImage() || meta_.isPDF())
        loadData(seen);
    else if (meta_.isVideo() || meta_.isAudio())
        openSource(seen);
    else
        showFileCard();
}

void AttachmentView::loadData(const FileStamps& seen) {
    auto* spinner = new Spinner;
    spinner->setFixedHeight(120);
    setContent(spinner);

    // The view may be gone when the data arrives, which the guarded pointer shows. `seen` travels
    // along, so that a late failure is still judged by the state before the read.
    model_.attachmentData(id_, [self = QPointer(this), seen](Outcome<QByteArray> data) {
        if (!self)
            return;
        if (!data)
            self->showUnreadable(data.errorMessage(), seen);
        else if (self->meta_.isPDF())
            self->setContent(new PDFPreview(data.value()));
        else
            self->showPicture(data.value());
    });
}

void AttachmentView::showPicture(const QByteArray& data) {
    // The bounds are in device pixels, so a ratio of 2 doubles both sides. They are worked out
    // here so that the decoding job touches no widget.
    const QSize bounds = PictureView::largestSize * devicePixelRatio();
    model_.platform().scheduler().run<QImage>(
        this,
        [data = QByteArray(data), bounds]() mutable {
            QImage picture = decodePicture(data, bounds);
            releaseSecret(data);
            return picture;
        },
        [this](Outcome<QImage> picture) {
            // Data that arrived but gives no picture is shown as a plain file, and the row below
            // still offers its export.
            if (picture && !picture.value().isNull()) {
                auto* view = new PictureView(std::move(picture.value()));
                setAccessibleRole(*view, QAccessible::Graphic);
                view->setAccessibleName(toQString(meta_.name));
                setContent(view);
            } else
                showFileCard();
        });
}

void AttachmentView::openSource(const FileStamps& seen) {
    try {
        const auto source = std::make_shared<EncryptedMediaSource>(model_.vault()->openAttachment(id_));
        // The failure signal is connected before `playback` is moved into the player, since the
        // pointer is empty afterwards.
        std::unique_ptr<Playback> playback = model_.platform().media().open(source->url(), source);
        // Queued, because the card takes the place of the player, which owns the sender.
        connect(
            playback.get(), &Playback::didFail, this,
            [this, seen](const QString& message) { showUnreadable(message, seen); }, Qt::QueuedConnection);
        setContent(new MediaPlayer(std::move(playback), meta_.isVideo()));
    } catch (const std::exception&) {
        showUnreadable(messageOf(std::current_exception()), seen);
    }
}

void AttachmentView::showFileCard() {
    setContent(cardRow(fileSymbolName(toQString(meta_.type)), formatByteCount(meta_.size)));
}

void AttachmentView::showFailure(const QString& message) {
    setContent(cardRow("exclamationmark.triangle", message));
}

void AttachmentView::setContent(QWidget* content) {
    // `content_` already names the new widget while the old one is destroyed. The old one dies at
    // once, so a signal of its own must not lead here directly.
    delete std::exchange(content_, content);
    layout_->insertWidget(0, content);
    // Layouts leave out hidden widgets, so the content is shown before `heightDidChange` is
    // emitted.
    content->show();
    putContentBeforeInfoRow();
    emit heightDidChange();
}

/// A widget joins the tab order at its end, but the attachment stands above its row, and so it comes first.
void AttachmentView::putContentBeforeInfoRow() {
    QWidget* last = content_->focusPolicy() != Qt::NoFocus ? content_ : nullptr;
    // The focus chain is followed for as long as it stays inside the content. In a player with two
    // buttons, `last` ends up as the second, and the menu button is placed after it. A card takes
    // no focus unless one of its parts does, and then `last` stays null and the order is left
    // alone.
    for (QWidget* next = content_->nextInFocusChain(); content_->isAncestorOf(next); next = next->nextInFocusChain()) {
        if (next->focusPolicy() != Qt::NoFocus)
            last = next;
    }
    if (last && menuButton_)
        setTabOrder(last, menuButton_);
}

// The title is the name given to the view, not the one in the metadata, because this card also
// reports that the metadata could not be read. The card has no parent until `setContent` puts it
// in the layout.
QWidget* AttachmentView::cardRow(const QString& symbol, const QString& detail) const {
    auto* card = new Surface(Ink::well);
    card->setCornerRadius(8);
    card->setMaximumWidth(420);

    auto* icon = new IconView(symbol, 26, Ink::accent);
    icon->setFixedWidth(36);
    Label* title = oneLine(name_, TextStyle::body, Ink::primary);
    title->setWeight(QFont::Medium);
    auto* caption = new Label(detail, TextStyle::caption, Ink::secondary);
    caption->setWrapping();

    QBoxLayout* texts = verticalStack(2);
    texts->addWidget(title);
    texts->addWidget(caption);
    QBoxLayout* row = horizontalStack(12, card);
    row->setContentsMargins(12, 12, 12, 12);
    row->addWidget(icon);
    row->addLayout(texts, 1);
    return card;
}

// Needs `meta_` to be filled in. Setting `menuButton_` is what tells `load` that the row exists.
QWidget* AttachmentView::infoRow() {
    auto* menuButton = new SymbolButton("ellipsis.circle", "Export, metadata");
    menuButton->setSymbolSize(13);
    menuButton->setFixedSize(20, 20);
    menuButton->setMenu(exportMenu());
    // A note may hold many attachments, and a reader hears the button apart from the file name beside it.
    menuButton->setAccessibleName("Export, metadata: " + toQString(meta_.name));
    menuButton_ = menuButton;

    auto* info = new QWidget;
    QBoxLayout* row = horizontalStack(8, info);
    row->addWidget(new IconView("lock.fill", 10, Ink::secondary));
    row->addWidget(oneLine(toQString(meta_.name), TextStyle::caption, Ink::secondary));
    row->addWidget(new Label(formatByteCount(meta_.size), TextStyle::caption, Ink::tertiary));
    row->addWidget(menuButton);
    row->addStretch();
    return info;
}

QMenu* AttachmentView::exportMenu() {
    auto* menu = new QMenu(this);
    menu->addAction("Export to File…", this, [this] { confirmExport(ExportKind::file); });
    QAction* copy = menu->addAction("Export to Clipboard", this, [this] { confirmExport(ExportKind::clipboard); });
    // Decided once, when the menu is built: a small PDF can be copied, but a video cannot,
    // whatever its size.
    copy->setEnabled(fitsClipboard(meta_));
    if (meta_.type == "image/jpeg" || meta_.type == "image/png") {
        menu->addSeparator();
        menu->addAction("Remove Metadata (location, camera)", this, [this] { model_.removeMetadata(meta_); });
    }
    return menu;
}

// `runExport` is reached only through the confirming button, so cancelling leaves the attachment
// as it is and writes no copy.
void AttachmentView::confirmExport(ExportKind kind) {
    const bool toFile = kind == ExportKind::file;
    const QString title = toFile ? "Export “%1” unencrypted?" : "Copy “%1” to the clipboard unencrypted?";
    const QString message =
        toFile ? "The copy is not encrypted. It stays readable wherever you put it, outside WrenlyNotes."
               : "Other apps can read the clipboard. The copy stays readable until something else is copied.";

    auto* alert = new Alert(title.arg(name_), message, this);
    alert->addButton("Cancel", Alert::Role::cancel);
    alert->addButton(toFile ? "Export Unencrypted Copy…" : "Copy Unencrypted", Alert::Role::confirm,
                     [this, kind] { runExport(kind); });
    alert->open();
}

void AttachmentView::runExport(ExportKind kind) {
    if (kind == ExportKind::file)
        model_.exportAttachment(meta_);
    else
        model_.copyAttachment(meta_);
}

} // namespace wrenly
