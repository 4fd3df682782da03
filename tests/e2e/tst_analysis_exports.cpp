// The analysis tab's CSV, image and PDF exports pressed from the keyboard in
// the real program, and the files they leave in the home folder read back as
// another program would read them.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "../support/pixel_counts.h"

// Last: the X11 headers define macros that clash with Qt's names.
#include "program_run.h"

namespace {

// The analysis tab is the sixth; the window opens on the first.
constexpr int rightPressesToAnalysis = 5;

// Tab presses from the tab bar to the CSV button. The focus follows the
// order in which the tab's widgets are made, skipping disabled ones: Start,
// range preset, range start, range end, slider, scenario, option A,
// option B, optional-value check, optional-value entry, mode, the four
// quick settings, CSV. Stop, the source choice, the auxiliary source and the
// band choice are disabled in the default mode without a run. The image and
// PDF buttons come right after the CSV button.
constexpr int tabPressesToCsvButton = 16;

// The waterfall's colour below its fed rows: seen only once sweeps arrive.
constexpr QRgb waterfallFill = qRgb(10, 10, 20);
constexpr int fedWaterfallPixels = 50000;

constexpr int fileWaitMs = 10000;

// The page of the analysis tab in the 1200 x 680 window. Qt paints child
// widgets into the top-level X window, so the page has no window of its own
// to measure; its size follows from the window's and the layout's: less the
// central widget's 9-pixel margins on every side, the tab pane's 2-pixel
// frame and the 27-pixel tab bar, as Qt's Fusion style draws them with the
// DejaVu fonts that the test machines install (the screenshot shows the page
// at 11, 38 in the window).
const QSize pageSize(1178, 631);

// A record of the report holds these 7 fields.
constexpr int reportFields = 7;
const QStringList reportHeader = { QStringLiteral("time"), QStringLiteral("aux_a"),
    QStringLiteral("aux_b"), QStringLiteral("kind"), QStringLiteral("item"),
    QStringLiteral("frequency_hz"), QStringLiteral("level_dbm") };

// A strict reader of the CSV dialect the program writes: comma between
// fields, a line feed after every record, double quotes around a field that
// needs them and doubled inside it, nothing else. What it refuses, another
// program would likely misread.
struct CsvRead {
    QList<QStringList> Records;
    QString Problem;
};

CsvRead readCsv(const QByteArray& data)
{
    CsvRead out;
    const int n = data.size();
    int i = 0;
    auto refuse = [&](const char* what) {
        out.Problem = QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(i);
        return out;
    };
    if (n == 0)
        return refuse("empty file");
    QStringList record;
    while (i < n) {
        QByteArray field;
        if (data[i] == '"') {
            ++i;
            for (;;) {
                if (i >= n)
                    return refuse("quoted field without its closing quote");
                if (data[i] == '"') {
                    if (i + 1 < n && data[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += data[i++];
            }
            if (i < n && data[i] != ',' && data[i] != '\n')
                return refuse("text after a closing quote");
        } else {
            while (i < n && data[i] != ',' && data[i] != '\n') {
                if (data[i] == '"')
                    return refuse("quote inside an unquoted field");
                if (data[i] == '\r')
                    return refuse("carriage return outside quotes");
                field += data[i++];
            }
        }
        const QString text = QString::fromUtf8(field);
        if (text.toUtf8() != field)
            return refuse("field that is not UTF-8");
        record << text;
        if (i >= n)
            return refuse("last record without its line feed");
        if (data[i] == '\n') {
            out.Records << record;
            record.clear();
        }
        ++i;
    }
    return out;
}

QString describe(const QStringList& record)
{
    return record.join(QStringLiteral(" | "));
}

// Every entry of the folder, hidden ones too.
QSet<QString> entriesOf(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.cbegin(), names.cend());
}

QStringList exportsIn(const QString& folder, const QString& extension)
{
    return QDir(folder).entryList(
        { QStringLiteral("wifi-analysis-*.") + extension }, QDir::AllEntries | QDir::Hidden);
}

} // namespace

class TestAnalysisExports : public QObject {
    Q_OBJECT

private slots:
    // The reader must itself refuse what is malformed, or the report's
    // check proves nothing.
    void readerFollowsTheDialect_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("lastField");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << QByteArray("a,b\n,c\n") << 2 << QStringLiteral("c") << false;
        QTest::newRow("quoted comma and quote")
            << QByteArray("\"x,\"\"y\"\"\",z\n") << 1 << QStringLiteral("z") << false;
        QTest::newRow("line feed in quotes")
            << QByteArray("\"one\ntwo\"\n") << 1 << QStringLiteral("one\ntwo") << false;
        QTest::newRow("bare quote") << QByteArray("a\"b\n") << 0 << QString() << true;
        QTest::newRow("text after closing quote")
            << QByteArray("\"a\"b\n") << 0 << QString() << true;
        QTest::newRow("no final line feed") << QByteArray("a,b") << 0 << QString() << true;
        QTest::newRow("carriage return") << QByteArray("a\r\n") << 0 << QString() << true;
        QTest::newRow("open quote") << QByteArray("\"a\n") << 0 << QString() << true;
    }
    void readerFollowsTheDialect()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, records);
        QFETCH(QString, lastField);
        QFETCH(bool, refused);
        const CsvRead read = readCsv(data);
        QCOMPARE(!read.Problem.isEmpty(), refused);
        if (refused)
            return;
        QCOMPARE(read.Records.size(), records);
        QCOMPARE(read.Records.last().last(), lastField);
    }

    void exportButtonsWriteTheirFiles()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        XServer x;
        QVERIFY(x.start());
        QProcessEnvironment env = programEnvironment(x, home.path());
        env.insert(QStringLiteral("WIFI_SWEEP_PRODUCER"), QStringLiteral("simulation"));
        QProcess program;
        const Window window
            = startProgramWindow(program, env, x, QStringLiteral(WIFI_ANALYSER_BIN));
        QVERIFY(window != 0);
        QCOMPARE(x.size(window), QSize(1200, 680));

        for (int press = 0; press < rightPressesToAnalysis; ++press)
            x.pressKey(window, XK_Right);

        // A report of a fed tab has sweep points to show, so the exports wait
        // until the shown waterfall has taken sweeps.
        // Polled screenshots stay out of the home folder and of the way of
        // other runs; the one after the exports is kept for a person to see.
        QTemporaryDir shots;
        QVERIFY(shots.isValid());
        const QString tabShot = shots.filePath(QStringLiteral("tab.png"));
        QVERIFY2(waitFor(
                     [&] {
                         return x.screenshot(tabShot)
                             && pixelsOf(QImage(tabShot), QColor(waterfallFill))
                             >= fedWaterfallPixels;
                     },
                     10000),
            "the analysis tab shows no fed waterfall");
        const QSet<QString> before = entriesOf(home.path());

        for (int press = 0; press < tabPressesToCsvButton; ++press)
            x.pressKey(window, XK_Tab);
        // Each press must leave its file before the next button is tried, so
        // a wrong count of Tab presses shows at the first button it misses.
        const QStringList extensions
            = { QStringLiteral("csv"), QStringLiteral("png"), QStringLiteral("pdf") };
        for (int button = 0; button < extensions.size(); ++button) {
            if (button > 0)
                x.pressKey(window, XK_Tab);
            x.pressKey(window, XK_space);
            QVERIFY2(waitFor([&] { return !exportsIn(home.path(), extensions[button]).isEmpty(); },
                         fileWaitMs),
                qPrintable(QStringLiteral("no %1 file after Space on the widget %2 Tab presses on")
                               .arg(extensions[button])
                               .arg(tabPressesToCsvButton + button)));
        }
        const QString exportedShot = QStringLiteral(TEST_BUILD_DIR "/e2e-exports-done.png");
        QVERIFY(x.screenshot(exportedShot));

        // Once the program has ended every file it wrote is complete.
        closeAndExpectCleanEnd(x, window, program);
        if (QTest::currentTestFailed())
            return;

        const QStringList csv = exportsIn(home.path(), QStringLiteral("csv"));
        const QStringList png = exportsIn(home.path(), QStringLiteral("png"));
        const QStringList pdf = exportsIn(home.path(), QStringLiteral("pdf"));
        QCOMPARE(csv.size(), 1);
        QCOMPARE(png.size(), 1);
        QCOMPARE(pdf.size(), 1);
        const QRegularExpression name(
            QStringLiteral("^wifi-analysis-\\d{8}-\\d{6}\\.(csv|png|pdf)$"));
        for (const QString& file : { csv[0], png[0], pdf[0] })
            QVERIFY2(name.match(file).hasMatch(), qPrintable(file));

        // Nothing else is new: no temporary file of an export is left over.
        QSet<QString> after = entriesOf(home.path());
        for (const QString& file : { csv[0], png[0], pdf[0] }) {
            QVERIFY2(QFileInfo(home.filePath(file)).isFile(), qPrintable(file));
            after.remove(file);
        }
        QStringList left = (after - before).values();
        left.sort();
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));

        checkReport(home.filePath(csv[0]));
        checkImage(home.filePath(png[0]));
        checkPdf(home.filePath(pdf[0]));
    }

private:
    void checkReport(const QString& path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const CsvRead read = readCsv(file.readAll());
        QVERIFY2(read.Problem.isEmpty(), qPrintable(read.Problem));
        QVERIFY(!read.Records.isEmpty());
        QCOMPARE(read.Records[0], reportHeader);

        const QRegularExpression time(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        const QRegularExpression level(QStringLiteral("^-?\\d+\\.\\d{3}$"));
        const QRegularExpression digits(QStringLiteral("^\\d+$"));
        const QRegularExpression channel(QStringLiteral("^ch \\d+$"));
        // Sweep points first, then channels, then findings.
        const QStringList kinds
            = { QStringLiteral("point"), QStringLiteral("channel"), QStringLiteral("finding") };
        int kindAt = 0;
        int points = 0;
        int channels = 0;
        quint64 lastFrequency = 0;
        for (int i = 1; i < read.Records.size(); ++i) {
            const QStringList& r = read.Records[i];
            const QString seen = QStringLiteral("record %1: %2").arg(i).arg(describe(r));
            QVERIFY2(r.size() == reportFields, qPrintable(seen));
            // One time for the whole report; no auxiliary source is active.
            QVERIFY2(time.match(r[0]).hasMatch(), qPrintable(seen));
            QVERIFY2(r[0] == read.Records[1][0], qPrintable(seen));
            QVERIFY2(r[1].isEmpty() && r[2].isEmpty(), qPrintable(seen));
            QVERIFY2(level.match(r[6]).hasMatch(), qPrintable(seen));
            while (kindAt < kinds.size() && r[3] != kinds[kindAt])
                ++kindAt;
            QVERIFY2(kindAt < kinds.size(), qPrintable(seen));
            if (kindAt == 0) {
                QVERIFY2(r[4] == QLatin1String("sweep"), qPrintable(seen));
                QVERIFY2(digits.match(r[5]).hasMatch(), qPrintable(seen));
                const quint64 frequency = r[5].toULongLong();
                QVERIFY2(points == 0 || frequency > lastFrequency, qPrintable(seen));
                lastFrequency = frequency;
                ++points;
            } else if (kindAt == 1) {
                QVERIFY2(channel.match(r[4]).hasMatch(), qPrintable(seen));
                QVERIFY2(r[5] == QLatin1String("0"), qPrintable(seen));
                ++channels;
            } else {
                QVERIFY2(digits.match(r[5]).hasMatch(), qPrintable(seen));
            }
        }
        // The simulated sweeps have 512 points over the default range from
        // 2400 MHz; every eighth goes into the report.
        QCOMPARE(points, 64);
        QCOMPARE(read.Records[1][5], QStringLiteral("2400000000"));
        QVERIFY(channels >= 1);
    }

    void checkImage(const QString& path)
    {
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), pageSize);
        // The page with its plots, as fed as on the screen before the press.
        QVERIFY2(pixelsOf(image, QColor(waterfallFill)) >= fedWaterfallPixels,
            qPrintable(QString::number(pixelsOf(image, QColor(waterfallFill)))));
    }

    void checkPdf(const QString& path)
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), { path });
        QVERIFY2(info.waitForFinished(10000), "pdfinfo did not run");
        QCOMPARE(info.exitCode(), 0);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(
            QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)
                .match(out)
                .hasMatch(),
            qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestAnalysisExports)
#include "tst_analysis_exports.moc"
