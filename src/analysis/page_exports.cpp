#include "analysis/page_exports.h"

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/export_path.h"
#include "platform/line_logger.h"
#include "platform/user_dirs.h"
#include "store/file_write.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QStatusBar>
#include <QWidget>

namespace {

constexpr char imageFormat[] = "PNG";
constexpr int imageQuality = 100;

// The picture at full printable width, or at full printable height when the
// width would push it past the bottom of the page; from the painter's
// origin, the top-left corner of the printable area.
QRectF pdfTargetRect(const QSize& picture, const QSize& printable)
{
    if (picture.isEmpty())
        return {};
    const double byWidth = double(printable.width()) / picture.width();
    const double byHeight = double(printable.height()) / picture.height();
    const double scale = picture.height() * byWidth > printable.height() ? byHeight : byWidth;
    return { 0, 0, picture.width() * scale, picture.height() * scale };
}

// The image and PDF exports show a fixed failure text; what went wrong goes
// to the log in place of the warnings the libraries would print.
void failed(AnalysisTab& tab, const QString& status, const QString& reason)
{
    logLine(reason);
    tab.StatusBar->showMessage(status);
}

} // namespace

void exportImageReport(AnalysisTab& tab)
{
    const PathResult home = userHomeDir();
    if (home.Err) {
        tab.StatusBar->showMessage(exportErrorFormat.arg(home.Err.Message));
        return;
    }
    const QString path = exportPath(home.Path, imageNamePattern);
    const QPixmap picture = tab.Page->grab();
    // Encoded in memory and written whole by us: a failed write then leaves
    // nothing behind, and libpng has no file of its own to complain about.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, imageFormat, imageQuality)) {
        failed(tab, imageFailureText, imageFailureLogFormat.arg(imageEncodeFailedText));
        return;
    }
    const WholeFileResult written = writeWholeFile(path, png, std::nullopt);
    if (written)
        failed(tab, imageFailureText, imageFailureLogFormat.arg(exportFailureText(path, written)));
    else
        tab.StatusBar->showMessage(imageSuccessFormat.arg(path));
}

void exportPdfReport(AnalysisTab& tab)
{
    const PathResult home = userHomeDir();
    if (home.Err) {
        tab.StatusBar->showMessage(exportErrorFormat.arg(home.Err.Message));
        return;
    }
    const QString path = exportPath(home.Path, pdfNamePattern);

    // The page is the printer's default one, at its high resolution; the
    // document is made in memory, as a printer cannot write into a device,
    // and written whole, so a failure leaves no document that cannot be read.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter document(&buffer);
    document.setResolution(printer.resolution());
    document.setPageLayout(printer.pageLayout());
    QPainter painter;
    if (!painter.begin(&document)) {
        failed(tab, pdfFailureText, pdfFailureLogFormat.arg(pdfBeginFailedText));
        return;
    }
    const QPixmap picture = tab.Page->grab();
    const QRectF target = pdfTargetRect(picture.size(), QSize(document.width(), document.height()));
    if (!target.isEmpty())
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
    painter.end();
    buffer.close();

    const WholeFileResult written = writeWholeFile(path, pdf, std::nullopt);
    if (written)
        failed(tab, pdfFailureText, pdfFailureLogFormat.arg(exportFailureText(path, written)));
    else
        tab.StatusBar->showMessage(pdfSuccessFormat.arg(path));
}
