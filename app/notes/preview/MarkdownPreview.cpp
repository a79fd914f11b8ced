#include "app/notes/preview/MarkdownPreview.h"

#include "app/model/AppModel.h"
#include "app/notes/preview/AttachmentView.h"
#include "app/notes/preview/BlockWriter.h"
#include "app/notes/preview/PreviewDocument.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/platform/Workspace.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/FocusChain.h"
#include "app/widgets/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace wrenly {
namespace {

constexpr int largestColumnWidth = 720;

/// How far off the screen an attachment starts to load.
constexpr int lookAhead = 300;

/// How far off the screen it is let go again. An open video alone costs a dozen threads and 100 MB.
constexpr int keepWithin = 900;

const MarkdownBlock::Attachment* attachmentAt(const PreviewDocument& document, std::size_t row) {
    return row < document.rows().size() ? std::get_if<MarkdownBlock::Attachment>(&document.rows()[row].block.content)
                                        : nullptr;
}

int heightAt(const QWidget& view, int width) {
    return view.hasHeightForWidth() ? view.heightForWidth(width) : view.sizeHint().height();
}

} // namespace

MarkdownPreview::MarkdownPreview(AppModel& model, QWidget* parent) : QTextBrowser(parent), model_(model) {
    setAccessibleName("Preview");
    setFont(textFont(TextStyle::body));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(FixedPixelWidth);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    leaveFocusToProxy(*viewport());
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (isOpenableLink(url))
            model_.platform().workspace().open(url);
    });

    placement_.setSingleShot(true);
    placement_.callOnTimeout(this, &MarkdownPreview::updateAttachments);
    connect(&model_, &AppModel::selectedIDDidChange, this, &MarkdownPreview::startAfresh);
    connect(&model_, &AppModel::vaultDidChange, this, &MarkdownPreview::startAfresh);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { revealFocused(now); });
    rebuild();
}

MarkdownPreview::~MarkdownPreview() = default;

void MarkdownPreview::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    rebuild();
}

void MarkdownPreview::rebuild() {
    const int offset = text_.isEmpty() ? 0 : verticalScrollBar()->value();
    const std::unique_ptr<PreviewDocument> previous(document_);
    document_ = new PreviewDocument(MarkdownBlock::parse(text_.toStdString()), this);
    dropStaleAttachments();
    if (previous)
        document_->adoptAttachmentHeights(*previous);
    setDocument(document_);
    scrollTo(offset);
    placement_.start();
}

/// Another note, or none: nothing carries over, even if it links the same attachments.
void MarkdownPreview::startAfresh() {
    attachments_.clear();
    scrollTo(0);
    placement_.start();
}

void MarkdownPreview::scrollTo(int offset) {
    // The scroll bar's range follows a long document's layout only by and by.
    if (offset > verticalScrollBar()->maximum())
        verticalScrollBar()->setMaximum(qRound(document_->size().height()) - viewport()->height());
    verticalScrollBar()->setValue(offset);
}

QRect MarkdownPreview::visibleArea() const {
    return viewport()->rect().translated(0, verticalScrollBar()->value());
}

void MarkdownPreview::dropStaleAttachments() {
    std::erase_if(attachments_, [this](const auto& entry) {
        const MarkdownBlock::Attachment* link = attachmentAt(*document_, entry.first);
        return !link || !entry.second->shows(link->id, toQString(link->name));
    });
}

std::pair<std::size_t, std::size_t> MarkdownPreview::rowsWithin(int distance) const {
    return document_->rowsIn(visibleArea().adjusted(0, -distance, 0, distance));
}

void MarkdownPreview::dropDistantAttachments() {
    std::erase_if(attachments_, [near = rowsWithin(keepWithin)](const auto& entry) {
        return (entry.first < near.first || entry.first >= near.second) && !entry.second->isInUse();
    });
}

bool MarkdownPreview::makeNearbyAttachment() {
    const auto [first, last] = rowsWithin(lookAhead);
    for (std::size_t row = first; row < last; ++row) {
        const MarkdownBlock::Attachment* link = attachmentAt(*document_, row);
        if (!link || attachments_.contains(row))
            continue;
        auto view = std::make_unique<AttachmentView>(model_, link->id, toQString(link->name), viewport());
        connect(view.get(), &AttachmentView::heightDidChange, this, [this] {
            placeAttachments();
            chainAttachments();
            placement_.start();
        });
        view->ensurePolished();
        attachments_.emplace(row, std::move(view));
        chainAttachments();
        return true;
    }
    return false;
}

void MarkdownPreview::updateAttachments() {
    if (!isVisible())
        return;
    placeAttachments();
    dropDistantAttachments();
    // One at a time, since each may push the next out of reach.
    while (makeNearbyAttachment())
        placeAttachments();
}

/// Gives each view its room. What is being read stays put when an attachment above it grows.
void MarkdownPreview::placeAttachments() {
    const int width = std::min(lineWrapColumnOrWidth() - 2 * PreviewDocument::padding, AttachmentView::largestWidth);
    int offset = verticalScrollBar()->value();
    for (const auto& [index, view] : attachments_) {
        const PreviewDocument::Row& row = document_->rows()[index];
        const int height = heightAt(*view, width);
        const int before = document_->attachmentHeight(row);
        const QPoint origin = document_->bounds(row).topLeft().toPoint();
        // One that is loaded a second time will need the room that it had.
        const int room = view->isLoading() ? std::max(height, before) : height;
        document_->setAttachmentHeight(row, room);
        if (origin.y() + before <= offset)
            offset += room - before;
        view->setGeometry(QRect(origin - visibleArea().topLeft(), QSize(width, height)));
        view->show();
    }
    if (offset != verticalScrollBar()->value())
        scrollTo(offset);
}

/// A widget joins the window's tab order at its end, after the controls under the preview: Tab visits the attachments
/// right after the text, in the order of the note.
void MarkdownPreview::chainAttachments() {
    QList<QWidget*> parts{this};
    for (const auto& [index, view] : attachments_)
        parts << view.get();
    chainFocus(parts);
}

/// An attachment's control that takes the focus is scrolled into view, its top first if it is taller than the view.
void MarkdownPreview::revealFocused(QWidget* focused) {
    if (!focused || !viewport()->isAncestorOf(focused))
        return;
    const QRect area(focused->mapTo(viewport(), QPoint()), focused->size());
    const int below = area.y() + area.height() - viewport()->height();
    int shift = std::max(below, 0);
    if (area.y() - shift < 0)
        shift = area.y();
    if (shift != 0) {
        scrollTo(verticalScrollBar()->value() + shift);
        placeAttachments();
    }
}

/// Plain text only: the theme's colours would be out of place anywhere else.
QMimeData* MarkdownPreview::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(document_->plainText(textCursor().selectionStart(), textCursor().selectionEnd()));
    return data;
}

void MarkdownPreview::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && document_)
        rebuild();
}

void MarkdownPreview::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void MarkdownPreview::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), color(Ink::content));
        painter.translate(-visibleArea().topLeft());
        document_->drawDecorations(painter, visibleArea());
    }
    QTextBrowser::paintEvent(event);
}

void MarkdownPreview::resizeEvent(QResizeEvent* event) {
    // The scroll bar's room is always kept free. Otherwise a picture could shrink to fit and grow back without end.
    const int available = QWidget::width() - verticalScrollBar()->sizeHint().width();
    const int width = std::min(available, largestColumnWidth + 2 * PreviewDocument::padding);
    if (width != lineWrapColumnOrWidth())
        setLineWrapColumnOrWidth(width);
    QTextBrowser::resizeEvent(event);
    placement_.start();
}

void MarkdownPreview::scrollContentsBy(int dx, int dy) {
    QTextBrowser::scrollContentsBy(dx, dy);
    placement_.start();
}

void MarkdownPreview::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    placement_.start();
}

} // namespace wrenly
