/*
 * Shows a PDF from memory through a chain of buffer, document and view, each reading from the one
 * before. The constructor fills the chain from the front, and the destructor takes it apart from
 * the back before it gives up the bytes.
 */
#include "app/notes/preview/PDFPreview.h"

#include "app/notes/preview/RoundedCorners.h"
#include "app/platform/Conversions.h"
#include "app/widgets/Theme.h"

#include <QEvent>

#include <algorithm>

namespace wrenly {
namespace {

/// The view renders whole pages, and such a one would take gigabytes at the view's width.
bool hasEndlessPage(const QPdfDocument& document) {
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF size = document.pagePointSize(page);
        // A page 600 points wide passes up to a height of 18,000.
        if (size.height() > 30 * size.width())
            return true;
    }
    return false;
}

} // namespace

PDFPreview::PDFPreview(const QByteArray& data, QWidget* parent) : QWidget(parent), document_(nullptr), view_(this) {
    buffer_.setData(data);
    buffer_.open(QIODevice::ReadOnly);
    document_.load(&buffer_);

    view_.setFrameShape(QFrame::NoFrame);
    view_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_.setBackgroundRole(QPalette::Dark);
    view_.setAutoFillBackground(true);
    view_.setDocumentMargins({8, 8, 8, 8});
    view_.setPageSpacing(8);
    view_.setPageMode(QPdfView::PageMode::MultiPage);
    // The page sizes are known only after load. Fitting a whole endless page into the view bounds
    // what is rendered of it.
    view_.setZoomMode(hasEndlessPage(document_) ? QPdfView::ZoomMode::FitInView : QPdfView::ZoomMode::FitToWidth);
    if (document_.status() == QPdfDocument::Status::Ready)
        view_.setDocument(&document_);
    new RoundedCorners(this);
    applyTheme();
}

PDFPreview::~PDFPreview() {
    // The bytes go last, because the document may read from them until it is closed.
    view_.setDocument(nullptr);
    document_.close();
    buffer_.close();
    releaseSecret(buffer_.buffer());
}

int PDFPreview::heightForWidth(int width) const {
    return std::clamp(width, 420, 640);
}

void PDFPreview::changeEvent(QEvent* event) {
    // applyTheme sets the palette of the view, not of this widget, so it does not lead back here.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

void PDFPreview::resizeEvent(QResizeEvent*) {
    view_.setGeometry(rect());
}

void PDFPreview::applyTheme() {
    QPalette colors;
    colors.setColor(QPalette::Dark, color(Ink::sidebar));
    view_.setPalette(colors);
}

} // namespace wrenly
