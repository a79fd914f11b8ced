#pragma once

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>

namespace wrenly {

/// The pages of a PDF in memory, one below the other. Bytes that are no PDF leave it empty.
class PDFPreview : public QWidget {
    Q_OBJECT

public:
    explicit PDFPreview(const QByteArray& data, QWidget* parent = nullptr);
    ~PDFPreview() override;

    PDFPreview(const PDFPreview&) = delete;
    PDFPreview& operator=(const PDFPreview&) = delete;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTheme();

    // Each is used by the next until that is destroyed.
    QBuffer buffer_;
    QPdfDocument document_;
    QPdfView view_;
};

} // namespace wrenly
