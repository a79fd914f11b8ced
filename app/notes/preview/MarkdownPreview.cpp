#include "app/notes/preview/MarkdownPreview.h"

#include "app/model/AppModel.h"
#include "app/notes/preview/AttachmentView.h"
#include "app/notes/preview/BlockWriter.h"
#include "app/notes/preview/PreviewDocument.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/platform/Workspace.h"
#include "app/widgets/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace wrenly {
namespace {

constexpr int largestColumnWidth = 720;

/// How far off the screen an attachment starts to load.
constexpr int lookAhead = 600;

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
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (isOpenableLink(url))
            model_.platform().workspace().open(url);
    });

    placement_.setSingleShot(true);
    placement_.callOnTimeout(this, &MarkdownPreview::placeAttachments);
    connect(&model_, &AppModel::selectedIDDidChange, this, &MarkdownPreview::startAfresh);
    connect(&model_, &AppModel::vaultDidChange, this, &MarkdownPreview::startAfresh);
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
    for (const auto& [row, view] : attachments_)
        document_->setAttachmentHeight(document_->rows()[row], view->height());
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

void MarkdownPreview::makeNearbyAttachments() {
    const auto [first, last] = document_->rowsIn(visibleArea().adjusted(0, -lookAhead, 0, lookAhead));
    for (std::size_t row = first; row < last; ++row) {
        const MarkdownBlock::Attachment* link = attachmentAt(*document_, row);
        if (!link || attachments_.contains(row))
            continue;
        auto view = std::make_unique<AttachmentView>(model_, link->id, toQString(link->name), viewport());
        connect(view.get(), &AttachmentView::heightDidChange, this, &MarkdownPreview::placeAttachments);
        view->ensurePolished();
        attachments_.emplace(row, std::move(view));
    }
}

/// Gives each view its room. What is being read stays put when an attachment above it grows.
void MarkdownPreview::placeAttachments() {
    if (!isVisible())
        return;
    makeNearbyAttachments();

    const int width = std::min(lineWrapColumnOrWidth() - 2 * PreviewDocument::padding, AttachmentView::largestWidth);
    int offset = verticalScrollBar()->value();
    for (const auto& [index, view] : attachments_) {
        const PreviewDocument::Row& row = document_->rows()[index];
        const int height = heightAt(*view, width);
        const int before = document_->attachmentHeight(row);
        const QPoint origin = document_->bounds(row).topLeft().toPoint();
        document_->setAttachmentHeight(row, height);
        if (origin.y() + before <= offset)
            offset += height - before;
        view->setGeometry(QRect(origin - visibleArea().topLeft(), QSize(width, height)));
        view->show();
    }
    if (offset != verticalScrollBar()->value())
        scrollTo(offset);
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
