/*
 * Exercises the image and PDF exports of an analysis tab against a temporary directory that serves
 * as HOME, checking the file written, the status text and the library output. Test functions build
 * an ExportFixture, call an export on its tab and then inspect the directory. Functions with a
 * _data partner run once per row, and the export itself travels in the row as a function pointer,
 * so one body covers both formats. PDF pictures are checked by rendering the first page with
 * pdftoppm and reading pixels. Failure tests must snapshot the directory and start capturing
 * output before they call the export.
 */
#include "../support/config_home.h"
#include "../support/library_output.h"
#include "../support/special_files.h"
#include "analysis/page_exports.h"
#include "export_fixture.h"

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

using ExportFunction = void (*)(AnalysisTab&);

// The resolution at which the tests render a PDF page.
constexpr int renderDpi = 50;
// PDF lengths are in points, so a length times renderDpi / pointsPerInch gives pixels: 72 points
// become 50 pixels.
constexpr double pointsPerInch = 72.0;

// Output holds standard output when Ran is true and standard error when it is false, so a failed
// check can print it as the explanation.
struct ProcessResult {
    bool Ran = false;
    QByteArray Output;
};

ProcessResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a tool that is
    // not installed ends here too, possibly with empty Output. The limit is 30 seconds.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return { false, process.readAllStandardError() };
    return { true, process.readAllStandardOutput() };
}

// Rendering and image compression may move a channel by a few steps.
bool isNear(QRgb pixel, QRgb colour)
{
    // The limit applies to each channel by itself: against pure red, (247, 8, 8) passes and (246,
    // 0, 0) does not, because 255 - 246 is 9.
    constexpr int tolerance = 8;
    return qAbs(qRed(pixel) - qRed(colour)) <= tolerance
        && qAbs(qGreen(pixel) - qGreen(colour)) <= tolerance
        && qAbs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

bool isRed(QRgb pixel)
{
    return isNear(pixel, qRgb(255, 0, 0));
}

// First and last red pixel along one row or column; -1 when none is red.
struct Run {
    int First = -1;
    int Last = -1;
};

// The argument fixed is the row when alongRow is true and the column otherwise, and must lie
// inside the image. Gaps are not reported: red at 3, 4 and 9 gives First 3 and Last 9.
Run redRun(const QImage& image, int fixed, bool alongRow)
{
    Run run;
    const int length = alongRow ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        const QRgb pixel = alongRow ? image.pixel(i, fixed) : image.pixel(fixed, i);
        if (!isRed(pixel))
            continue;
        // First keeps the first hit because it is no longer negative afterwards, while Last is
        // overwritten by every later hit.
        if (run.First < 0)
            run.First = i;
        run.Last = i;
    }
    return run;
}

// The image and PDF exports show a fixed text and log why; the log line
// without its time stamp, or the whole text when it is not one such line.
QString loggedReason(const QString& output)
{
    // The dot does not match a line break, so a second line makes the whole match fail. The caller
    // then gets the full text, which equals none of its expected reasons, and so an extra message
    // from a library fails the test and is shown.
    static const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)\\n?$"));
    const QRegularExpressionMatch match = line.match(output);
    return match.hasMatch() ? match.captured(1) : output;
}

// Maps the format of the logged reason to the fixed status text. Whatever does not begin with "The
// image" counts as PDF, so pass it one of those two formats.
QString fixedFailureOf(const QString& logFormat)
{
    return logFormat.startsWith(QLatin1String("The image"))
        ? QStringLiteral("The image could not be saved.")
        : QStringLiteral("The PDF could not be written.");
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the function pointer through QMetaType. The macro has to
// stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(ExportFunction)

class TestPageExports : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> home_;

    // The one file in the home directory; empty unless there is exactly one.
    QString onlyFile(const QString& pattern) const
    {
        const QStringList files = filesIn(home_->path());
        const QRegularExpression name(pattern);
        // The size is tested first, so files[0] is read only when it exists. Callers must check
        // for an empty result before using the path.
        if (files.size() != 1 || !name.match(files[0]).hasMatch()) {
            qWarning("files: %s", qPrintable(files.join(QLatin1Char(' '))));
            return QString();
        }
        return home_->filePath(files[0]);
    }

    // The picture of an image file, or the first page of a PDF rendered.
    QImage pictureIn(const QString& path) const
    {
        if (!path.endsWith(QStringLiteral(".pdf")))
            return QImage(path);
        // With -singlefile, pdftoppm writes the prefix plus ".png" and adds no page number, so the
        // name of the result is known in advance.
        const QString prefix = home_->filePath(QStringLiteral("rendered"));
        const ProcessResult render = runTool(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QString::number(renderDpi), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), path, prefix });
        // A failed run only warns here. The image loaded below is then null, which the callers
        // test for.
        if (!render.Ran)
            qWarning("pdftoppm: %s", render.Output.constData());
        const QImage image(prefix + QStringLiteral(".png"));
        // The pixels are already in memory, and removing the file leaves the home directory
        // holding just the exports.
        QFile::remove(prefix + QStringLiteral(".png"));
        return image;
    }

private slots:
    // Qt Test calls this before each test function and each data row. Replacing home_ deletes the
    // previous directory with its contents, and setting HOME again undoes what failures() did to
    // it.
    void init()
    {
        home_.reset(new QTemporaryDir);
        qputenv("HOME", home_->path().toUtf8());
    }

    void imageHasThePageSize()
    {
        ExportFixture fixture;
        exportImageReport(fixture.tab);
        const QString path = onlyFile(QStringLiteral("^wifi-analysis-\\d{8}-\\d{6}\\.png$"));
        QVERIFY(!path.isEmpty());
        QCOMPARE(fixture.status(), QStringLiteral("Image saved to ") + path);
        // Naming the format makes the loader read the content as PNG, whatever the suffix says.
        const QImage image(path, "PNG");
        QCOMPARE(image.size(), QSize(600, 340));
        // PNG is lossless, so these pixels are compared exactly, unlike those of a rendered PDF.
        QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(595, 305), qRgb(255, 0, 0));
    }

    // One page, the picture from the top-left corner of the printable area,
    // as wide as that area, or as high when the width would not fit.
    void pdfPictureFillsThePrintableArea_data()
    {
        QTest::addColumn<QSize>("pageSize");
        QTest::addColumn<bool>("fullWidth");
        // The height is 340 / 600, about 0.57 of the width, so the width is the limit. In the next
        // row the height is four times the width, so the height is the limit.
        QTest::newRow("wide page, full width") << QSize(600, 340) << true;
        QTest::newRow("tall page, full height") << QSize(300, 1200) << false;
    }

    void pdfPictureFillsThePrintableArea()
    {
        QFETCH(QSize, pageSize);
        QFETCH(bool, fullWidth);
        ExportFixture fixture(Qt::red, pageSize);
        exportPdfReport(fixture.tab);
        const QString path = onlyFile(QStringLiteral("^wifi-analysis-\\d{8}-\\d{6}\\.pdf$"));
        QVERIFY(!path.isEmpty());
        QCOMPARE(fixture.status(), QStringLiteral("PDF saved to ") + path);

        const ProcessResult info = runTool(QStringLiteral("pdfinfo"), { path });
        QVERIFY2(info.Ran, info.Output.constData());
        // The line break after the 1 keeps a count such as 12 from matching, and the leading group
        // ties "Pages:" to the start of a line.
        QVERIFY2(QRegularExpression(QStringLiteral("(^|\\n)Pages: +1\\n"))
                     .match(QString::fromUtf8(info.Output))
                     .hasMatch(),
            info.Output.constData());
        const QImage page = pictureIn(path);
        QVERIFY(!page.isNull());

        // The printable area of the printer's default page, as Qt lays it out.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QRectF printable = printer.pageLayout().paintRectPoints();
        // One operand is a double, so this is about 0.694; with two integers the division would
        // give 0.
        const double scale = renderDpi / pointsPerInch;
        const double aspect = double(pageSize.height()) / pageSize.width();
        // One side fills the area and the other follows from the aspect. For a 600 by 340 page and
        // a printable width of 540 points, the height is 306 points, which makes 375 by 212 pixels
        // after truncation.
        const double width = fullWidth ? printable.width() : printable.height() / aspect;
        const double height = fullWidth ? printable.width() * aspect : printable.height();
        const int left = int(printable.left() * scale);
        const int top = int(printable.top() * scale);
        const int right = int((printable.left() + width) * scale);
        const int bottom = int((printable.top() + height) * scale);

        // Scanning ten pixels inside the picture avoids its blended edge. The checks allow one
        // pixel of difference because the expected edges are truncated to integers and the
        // renderer may round differently.
        const Run across = redRun(page, top + 10, true);
        QVERIFY2(qAbs(across.First - left) <= 1, qPrintable(QString::number(across.First)));
        QVERIFY2(qAbs(across.Last - right) <= 1, qPrintable(QString::number(across.Last)));
        const Run down = redRun(page, left + 10, false);
        QVERIFY2(qAbs(down.First - top) <= 1, qPrintable(QString::number(down.First)));
        QVERIFY2(qAbs(down.Last - bottom) <= 1, qPrintable(QString::number(down.Last)));
        // These points lie just beyond the one-pixel allowance, so the surroundings must not be
        // red. The margin must be at least two pixels wide for left - 2 to be a valid column.
        QVERIFY(!isRed(page.pixel(left - 2, top + 10)));
        QVERIFY(!isRed(page.pixel(left + 10, bottom + 3)));
        if (fullWidth)
            QVERIFY(!isRed(page.pixel(right + 3, top + 10)));
    }

    // An export that cannot be written whole leaves nothing behind, and an
    // earlier export of the same name stays as it was; the status bar says
    // why, and no library adds a word of its own.
    void failedWriteLeavesNothing_data()
    {
        // In pattern, %1 is the place of the time stamp; in failure, it is the place of the
        // reason. An empty earlier means that no file is put there beforehand.
        QTest::addColumn<ExportFunction>("exportFunction");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QByteArray>("earlier");
        const QString image = QStringLiteral("The image could not be saved: %1");
        const QString pdf = QStringLiteral("The PDF could not be written: %1");
        QTest::newRow("image, new name")
            << ExportFunction(exportImageReport) << "wifi-analysis-%1.png" << image << QByteArray();
        QTest::newRow("image, name of an earlier export")
            << ExportFunction(exportImageReport) << "wifi-analysis-%1.png" << image
            << QByteArray("earlier image");
        QTest::newRow("PDF, new name")
            << ExportFunction(exportPdfReport) << "wifi-analysis-%1.pdf" << pdf << QByteArray();
        QTest::newRow("PDF, name of an earlier export")
            << ExportFunction(exportPdfReport) << "wifi-analysis-%1.pdf" << pdf
            << QByteArray("earlier document");
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(ExportFunction, exportFunction);
        QFETCH(QString, pattern);
        QFETCH(QString, failure);
        QFETCH(QByteArray, earlier);
        ExportFixture fixture;
        // The export takes its name from the clock, so the test cannot know it exactly. It
        // prepares a list of candidates and accepts a reason that mentions one of them.
        const QStringList names = namesAroundNow(pattern);
        // An earlier file goes to every candidate, so that whichever name the export picks is
        // already taken.
        if (!earlier.isEmpty())
            for (const QString& name : names)
                writeAll(home_->filePath(name), earlier);
        const QStringList before = entriesIn(home_->path());
        // Has to exist before the export runs, so that its text covers what is printed meanwhile.
        LibraryOutput library;
        {
            // The inner block ends the life of this object right after the export, before the
            // checks run.
            const FileSizeLimit diskAlmostFull(1024);
            exportFunction(fixture.tab);
        }
        QStringList expected;
        // The inner text gets its path first and then becomes the reason, giving "The image could
        // not be saved: cannot write <path>: File too large".
        for (const QString& name : names)
            expected << failure.arg(
                QStringLiteral("cannot write %1: File too large").arg(home_->filePath(name)));
        QCOMPARE(fixture.status(), fixedFailureOf(failure));
        const QString logged = loggedReason(library.text());
        QVERIFY2(expected.contains(logged), qPrintable(logged));
        // Comparing the listing with the one taken before also catches a temporary or partly
        // written file left under another name.
        QCOMPARE(entriesIn(home_->path()), before);
        if (!earlier.isEmpty())
            for (const QString& name : names)
                QCOMPARE(readAll(home_->filePath(name)), earlier);
    }

    // What lies at the export's name and is not a regular file is left as it
    // is, without waiting for it; the status bar says what it is, and no
    // library adds a word of its own.
    void specialFileAtTheNameIsLeftAlone_data()
    {
        QTest::addColumn<ExportFunction>("exportFunction");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readerPresent");
        QTest::addColumn<QString>("what");
        // Fills in the columns that all image rows share. Qt Test stores a streamed const char* as
        // a QString, which fits the column types.
        const auto image = [](const char* row, const char* kind, bool reader, const char* what) {
            QTest::newRow(row) << ExportFunction(exportImageReport) << "wifi-analysis-%1.png"
                               << "The image could not be saved: %1" << kind << reader << what;
        };
        const auto pdf = [](const char* row, const char* kind, bool reader, const char* what) {
            QTest::newRow(row) << ExportFunction(exportPdfReport) << "wifi-analysis-%1.pdf"
                               << "The PDF could not be written: %1" << kind << reader << what;
        };
        image("image, pipe without a reader", "pipe", false, "a pipe");
        image("image, pipe with a reader", "pipe", true, "a pipe");
        image("image, device", "device", false, "a device");
        image("image, socket", "socket", false, "a socket");
        image("image, folder", "folder", false, "a folder");
        // The expected word describes the target of the link and not the link itself.
        image("image, link to the full device", "link to /dev/full", false, "a device");
        image("image, link to a folder", "link to a folder", false, "a folder");
        pdf("PDF, pipe without a reader", "pipe", false, "a pipe");
        pdf("PDF, pipe with a reader", "pipe", true, "a pipe");
        pdf("PDF, socket", "socket", false, "a socket");
        pdf("PDF, folder", "folder", false, "a folder");
        pdf("PDF, link to the full device", "link to /dev/full", false, "a device");
    }
    void specialFileAtTheNameIsLeftAlone()
    {
        QFETCH(ExportFunction, exportFunction);
        QFETCH(QString, pattern);
        QFETCH(QString, failure);
        QFETCH(QString, kind);
        QFETCH(bool, readerPresent);
        QFETCH(QString, what);
        ExportFixture fixture;
        const QStringList names = namesAroundNow(pattern);
        const SpecialFilesAtNames special
            = makeSpecialFilesAt(QDir(home_->path()), names, kind, readerPresent);
        // The row is skipped, not failed, when the special files could not be set up.
        if (!special.Problem.isEmpty())
            QSKIP(qPrintable(special.Problem));
        // Taken after the special files are made, so they belong to the expected state.
        const QStringList before = entriesIn(home_->path());

        LibraryOutput library;
        exportFunction(fixture.tab);
        QCOMPARE(special.pipeProblem(), QString());
        QStringList expected;
        for (const QString& name : names)
            expected << failure.arg(
                QStringLiteral("%1 is not a regular file but %2").arg(home_->filePath(name), what));
        QCOMPARE(fixture.status(), fixedFailureOf(failure));
        const QString logged = loggedReason(library.text());
        QVERIFY2(expected.contains(logged), qPrintable(logged));
        // Compares the state recorded when the files were made with the present one, so that a
        // regular file put in place of a pipe or folder is noticed even under the same name.
        QCOMPARE(special.shapesNow(), special.Shapes);
        QCOMPARE(entriesIn(home_->path()), before);
    }

    // %1 in a status stands for the path the export chose.
    void failures_data()
    {
        // An empty pattern marks the rows that fail before a file name matters. For them status is
        // the full text of the status bar; for the others it is the format of the logged reason.
        QTest::addColumn<ExportFunction>("exportFunction");
        QTest::addColumn<bool>("withHome");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("status");
        const QString noHome = QStringLiteral(
            "Export failed: cannot determine the home directory: the environment variable HOME "
            "is not set");
        QTest::newRow("image, no home directory")
            << ExportFunction(exportImageReport) << false << "" << noHome;
        QTest::newRow("PDF, no home directory")
            << ExportFunction(exportPdfReport) << false << "" << noHome;
        QTest::newRow("image, home directory missing")
            << ExportFunction(exportImageReport) << true << "wifi-analysis-%1.png"
            << "The image could not be saved: cannot create %1: No such file or directory";
        QTest::newRow("PDF, home directory missing")
            << ExportFunction(exportPdfReport) << true << "wifi-analysis-%1.pdf"
            << "The PDF could not be written: cannot create %1: No such file or directory";
    }

    void failures()
    {
        QFETCH(ExportFunction, exportFunction);
        QFETCH(bool, withHome);
        QFETCH(QString, pattern);
        QFETCH(QString, status);
        ExportFixture fixture;
        // This directory is never created, so a file cannot be created inside it.
        const QString missing = home_->filePath(QStringLiteral("missing"));
        if (withHome)
            qputenv("HOME", missing.toUtf8());
        else
            qunsetenv("HOME");
        // Taken before the export, which may end in a later second.
        const QStringList names = pattern.isEmpty() ? QStringList() : namesAroundNow(pattern);
        LibraryOutput library;
        exportFunction(fixture.tab);
        // home_ still points to the real temporary directory, so this also works while HOME is
        // unset or points elsewhere.
        QVERIFY(filesIn(home_->path()).isEmpty());
        // Without a home directory the status bar itself gives the reason and nothing may be
        // logged. In the other rows the status is the fixed text and the reason is in the log.
        if (pattern.isEmpty()) {
            QCOMPARE(fixture.status(), status);
            QCOMPARE(library.text(), QString());
            return;
        }
        QStringList expected;
        for (const QString& name : names)
            expected << status.arg(missing + QLatin1Char('/') + name);
        QCOMPARE(fixture.status(), fixedFailureOf(status));
        const QString logged = loggedReason(library.text());
        QVERIFY2(expected.contains(logged), qPrintable(logged));
    }

    void secondExportOfTheSameSecondReplacesTheFirst_data()
    {
        QTest::addColumn<ExportFunction>("exportFunction");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("success");
        QTest::newRow("image") << ExportFunction(exportImageReport)
                               << QStringLiteral("wifi-analysis-%1.png") << "Image saved to ";
        QTest::newRow("PDF") << ExportFunction(exportPdfReport)
                             << QStringLiteral("wifi-analysis-%1.pdf") << "PDF saved to ";
    }

    void secondExportOfTheSameSecondReplacesTheFirst()
    {
        QFETCH(ExportFunction, exportFunction);
        QFETCH(QString, pattern);
        QFETCH(QString, success);
        // Must produce the same stamp as the export names, eight digits, a hyphen and six digits,
        // because the result is put into pattern below.
        const auto now = [] {
            return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        };
        // The two fixtures differ in colour, so the picture on disk tells which export wrote it.
        ExportFixture red;
        ExportFixture blue(Qt::blue);
        QString second;
        // The two exports may straddle a change of second and get different names. Such an attempt
        // is dropped and repeated, up to three times, after clearing its files.
        for (int attempt = 0; attempt < 3 && second.isEmpty(); ++attempt) {
            for (const QString& name : filesIn(home_->path()))
                QFile::remove(home_->filePath(name));
            const QString startedAt = now();
            exportFunction(red.tab);
            exportFunction(blue.tab);
            // Equal stamps before and after mean that both exports ran within that second. If the
            // clock moved on from 07 to 08, second stays empty and the loop goes on.
            if (now() == startedAt)
                second = startedAt;
        }
        QVERIFY(!second.isEmpty());
        const QString path = home_->filePath(pattern.arg(second));
        // Exactly one file shows that the second export took the place of the first instead of
        // adding another name.
        QCOMPARE(filesIn(home_->path()), QStringList { pattern.arg(second) });
        QCOMPARE(blue.status(), success + path);
        const QImage picture = pictureIn(path);
        QVERIFY(!picture.isNull());
        // Row 20 has to fall inside the picture in both formats. On a page rendered at 50 dpi it
        // lies about 29 points below the top, so a larger top margin would make this sample miss.
        const QRgb middle = picture.pixel(picture.width() / 2, 20);
        QVERIFY2(isNear(middle, qRgb(0, 0, 255)), qPrintable(QColor(middle).name()));
    }
};

// Supplies main, which runs the private slots as tests. The moc output is included afterwards
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPageExports)
#include "tst_page_exports.moc"
