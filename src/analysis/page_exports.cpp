#include "analysis/page_exports.h"

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/export_path.h"
#include "platform/user_dirs.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QStatusBar>
#include <QWidget>
#include <algorithm>

namespace {

constexpr char imageFormat[] = "PNG";
constexpr int imageQuality = 100;

// A complete PDF ends with this marker, possibly followed by a line end.
const QByteArray pdfEndMarker = QByteArrayLiteral("%%EOF");
constexpr qint64 pdfTailBytes = 64;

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

// QPainter::end reports success even when the printer could not write the
// data, so the file itself has to show that the document was completed.
bool pdfFileComplete(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.seek(std::max<qint64>(0, info.size() - pdfTailBytes));
    return file.readAll().trimmed().endsWith(pdfEndMarker);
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
    if (picture.save(path, imageFormat, imageQuality))
        tab.StatusBar->showMessage(imageSuccessFormat.arg(path));
    else
        tab.StatusBar->showMessage(imageFailureText);
}

void exportPdfReport(AnalysisTab& tab)
{
    const PathResult home = userHomeDir();
    if (home.Err) {
        tab.StatusBar->showMessage(exportErrorFormat.arg(home.Err.Message));
        return;
    }
    const QString path = exportPath(home.Path, pdfNamePattern);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter;
    if (!painter.begin(&printer)) {
        tab.StatusBar->showMessage(pdfFailureText);
        return;
    }
    const QPixmap picture = tab.Page->grab();
    const QRectF target = pdfTargetRect(picture.size(), QSize(printer.width(), printer.height()));
    if (!target.isEmpty())
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
    const bool ended = painter.end();
    tab.StatusBar->showMessage(
        ended && pdfFileComplete(path) ? pdfSuccessFormat.arg(path) : pdfFailureText);
}
