/*
 * Exports CSV reports from an analysis tab into a temporary home directory and checks the file's
 * name, contents and permissions together with the status bar message. init() makes a fresh
 * directory and points HOME at it before each test or data row; some tests then change or unset
 * HOME. On the ordinary path a test fills the fixture's tab, calls exportOne() and compares the
 * text, with withTimeMarked() replacing the clock time where there are records. The failure tests
 * call exportCsvReport() directly and read the status. Since a report's name holds the second of
 * its export, tests that expect the name in a failure message accept several names taken around
 * the current time.
 */
#include "../support/config_home.h"
#include "../support/library_output.h"
#include "../support/special_files.h"
#include "analysis/csv_report.h"
#include "export_fixture.h"

#include <QRegularExpression>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QString header = QStringLiteral("time,aux_a,aux_b,kind,item,frequency_hz,level_dbm\n");
// Anchored at both ends, so a name with anything added before or after it does not count as a
// report.
const QRegularExpression reportName(QStringLiteral("^wifi-analysis-\\d{8}-\\d{6}\\.csv$"));

// A sweep starting at 2.4 GHz in steps of 100 kHz, levels falling from
// -40 dBm by 1/16 dB per point.
Sweep sweepOf(int points, int levels)
{
    Sweep sweep;
    // Points and levels are counted separately so that a sweep can have fewer levels than
    // frequencies.
    for (int i = 0; i < points; ++i)
        sweep.Freqs.append(2400000000ULL + 100000ULL * quint64(i));
    // 1/16 is exact in binary and every eighth point is a multiple of 0.5 dB below -40, so the
    // three printed decimals involve no rounding: point 8 is -40.500 and point 504 is -71.500.
    for (int i = 0; i < levels; ++i)
        sweep.Levels.append(-40.0 - 0.0625 * i);
    return sweep;
}

Finding finding(const QString& title, quint64 hz, double level)
{
    Finding f;
    f.Title = title;
    f.FreqHz = hz;
    f.Level = level;
    return f;
}

QString readText(const QString& path)
{
    QFile file(path);
    // A failed read gives a text that matches no expected report, so the caller's comparison fails
    // and shows the path.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot read %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestCsvReport : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> home_;

    // Writes one report and returns its path; fails the test unless exactly
    // one report file exists and the status bar says where it went.
    QString exportOne(ExportFixture& fixture)
    {
        // The Qt Test check macros return without a value and do not fit a function that returns a
        // string. Problems are logged instead and an empty path is returned, so each caller has to
        // check the result with QVERIFY.
        exportCsvReport(fixture.tab);
        const QStringList files = filesIn(home_->path());
        if (files.size() != 1 || !reportName.match(files[0]).hasMatch()) {
            qWarning("report files: %s", qPrintable(files.join(QLatin1Char(' '))));
            return QString();
        }
        // Built from home_ and not from HOME, so surplus slashes taken over from the variable
        // would make the status differ.
        const QString path = home_->path() + QLatin1Char('/') + files[0];
        if (fixture.status() != QStringLiteral("CSV report saved to ") + path) {
            qWarning("status: %s", qPrintable(fixture.status()));
            return QString();
        }
        return path;
    }

    // The report with its time replaced by "<t>", after checking that every
    // record carries the same, current time.
    static QString withTimeMarked(const QString& report, const QDateTime& before)
    {
        // A report with nothing after the header has no time to mark. It comes back unchanged, and
        // a comparison that expects records then fails.
        if (!report.startsWith(header) || report.size() == header.size())
            return report;
        // "yyyy-MM-dd HH:mm:ss" is 19 characters long, and the time is the first field of the
        // first record.
        const QString time = report.mid(header.size(), 19);
        const QDateTime stamp = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!stamp.isValid() || stamp < before || stamp > QDateTime::currentDateTime())
            return QStringLiteral("bad time: ") + time;
        QString marked = report;
        // Replaces each occurrence of the first record's time. A record with another time keeps it
        // and fails the caller's comparison.
        return marked.replace(time, QStringLiteral("<t>"));
    }

private slots:
    void init()
    {
        // Replacing the old directory object also removes that directory with its reports. HOME is
        // set again each time because some tests leave it changed or unset.
        home_.reset(new QTemporaryDir);
        qputenv("HOME", home_->path().toUtf8());
    }

    void beforeAnyUpdateOnlyTheHeader()
    {
        ExportFixture fixture;
        // With the mask at 0 the file shows the permission bits it was created with; a common mask
        // of 022 would turn 0666 into 0644. The mask belongs to the whole process, so it is put
        // back before the first check that could leave the function.
        const mode_t oldMask = umask(0);
        const QString path = exportOne(fixture);
        umask(oldMask);
        QVERIFY(!path.isEmpty());
        QCOMPARE(readText(path), header);
        struct stat info { };
        QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0666));
    }

    // Every eighth point is written, starting with the first. While no
    // auxiliary source runs, the time is followed by three commas and the kind.
    void sweepPoints_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("records");
        QTest::newRow("1 point") << 1 << 1 << "<t>,,,point,sweep,2400000000,-40.000\n";
        QTest::newRow("8 points") << 8 << 8 << "<t>,,,point,sweep,2400000000,-40.000\n";
        QTest::newRow("9 points") << 9 << 9
                                  << "<t>,,,point,sweep,2400000000,-40.000\n"
                                     "<t>,,,point,sweep,2400800000,-40.500\n";
        // 17 points give records for points 0, 8 and 16, but the levels end at point 8. The last
        // record keeps its frequency and has an empty level field.
        QTest::newRow("fewer levels than points") << 17 << 9
                                                  << "<t>,,,point,sweep,2400000000,-40.000\n"
                                                     "<t>,,,point,sweep,2400800000,-40.500\n"
                                                     "<t>,,,point,sweep,2401600000,\n";
    }

    void sweepPoints()
    {
        QFETCH(int, points);
        QFETCH(int, levels);
        QFETCH(QString, records);
        ExportFixture fixture;
        fixture.tab.LastSweep = sweepOf(points, levels);
        // The report's time has no fraction of a second, so it can lie before the moment of the
        // export. An export at 12:00:05.7 is stamped 12:00:05, which would be too early without
        // the second taken off here.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString path = exportOne(fixture);
        QVERIFY(!path.isEmpty());
        QCOMPARE(withTimeMarked(readText(path), before), header + records);
    }

    void longSweeps_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("last");
        // 256 / 8 = 32 records, the last for point 248: 2400000000 + 248 * 100000 = 2424800000 Hz,
        // at -40 - 248 / 16 = -55.5 dBm.
        QTest::newRow("256 points") << 256 << 32 << "<t>,,,point,sweep,2424800000,-55.500";
        QTest::newRow("512 points") << 512 << 64 << "<t>,,,point,sweep,2450400000,-71.500";
    }

    void longSweeps()
    {
        QFETCH(int, points);
        QFETCH(int, records);
        QFETCH(QString, last);
        ExportFixture fixture;
        fixture.tab.LastSweep = sweepOf(points, points);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString path = exportOne(fixture);
        QVERIFY(!path.isEmpty());
        const QStringList lines
            = withTimeMarked(readText(path), before).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The extra line is the header. Splitting on line breaks works here because sweep records
        // contain no quoted ones.
        QCOMPARE(lines.size(), 1 + records);
        QCOMPARE(lines[1], QStringLiteral("<t>,,,point,sweep,2400000000,-40.000"));
        QCOMPARE(lines[2], QStringLiteral("<t>,,,point,sweep,2400800000,-40.500"));
        QCOMPARE(lines.last(), last);
    }

    // Channels in the map's order with a frequency of 0, then the findings in
    // list order with their texts quoted as CSV needs.
    void channelAndFindingRecords()
    {
        ExportFixture fixture;
        fixture.tab.LastSweep = sweepOf(1, 1);
        // Given out of order on purpose: the records are expected as 1, 36, 165. The last level
        // checks rounding, from -81.1256 to -81.126.
        fixture.tab.ChannelPeaks = { { 36, -70.0 }, { 1, -55.25 }, { 165, -81.1256 } };
        fixture.tab.FindingsList = {
            finding(QStringLiteral("Strong carrier"), 2412000000ULL, -42.5),
            finding(QStringLiteral("Peak at 2412, unstable"), 2412000000ULL, -60.0),
            finding(QStringLiteral("Carrier \"A\""), 5180000000ULL, -75.0004),
            finding(QStringLiteral("two\nlines"), 0, 0),
            finding(QStringLiteral(" padded"), 18446744073709551615ULL, -100.0),
        };
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString path = exportOne(fixture);
        QVERIFY(!path.isEmpty());
        // A comma, a quote, a line break or a leading space puts the text in quotes, and quotes
        // inside it are doubled. The last frequency is the largest quint64, so it has to be
        // printed unsigned and in full; a double could not hold it exactly.
        QCOMPARE(withTimeMarked(readText(path), before),
            header
                + "<t>,,,point,sweep,2400000000,-40.000\n"
                  "<t>,,,channel,ch 1,0,-55.250\n"
                  "<t>,,,channel,ch 36,0,-70.000\n"
                  "<t>,,,channel,ch 165,0,-81.126\n"
                  "<t>,,,finding,Strong carrier,2412000000,-42.500\n"
                  "<t>,,,finding,\"Peak at 2412, unstable\",2412000000,-60.000\n"
                  "<t>,,,finding,\"Carrier \"\"A\"\"\",5180000000,-75.000\n"
                  "<t>,,,finding,\"two\nlines\",0,0.000\n"
                  "<t>,,,finding,\" padded\",18446744073709551615,-100.000\n");
    }

    // Success shows only once the data has reached the file; a report that
    // cannot be written whole leaves nothing behind, and an earlier report of
    // the same name stays as it was.
    void writeFailureIsReported_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::newRow("new name") << QByteArray();
        QTest::newRow("name of an earlier report") << QByteArray("time,earlier\n");
    }
    void writeFailureIsReported()
    {
        QFETCH(QByteArray, earlier);
        ExportFixture fixture;
        fixture.tab.LastSweep = sweepOf(512, 512);
        // The export reads the clock itself, perhaps a second later than this line, so the earlier
        // reports and the expected messages cover each of these names.
        const QStringList names = namesAroundNow(QStringLiteral("wifi-analysis-%1.csv"));
        if (!earlier.isEmpty())
            for (const QString& name : names)
                writeAll(home_->filePath(name), earlier);
        // Listed after the earlier reports are in place. Comparing the whole listing afterwards
        // also catches a partly written or temporary file left in the directory.
        const QStringList before = entriesIn(home_->path());
        LibraryOutput library;
        {
            // 512 points give 64 records of 53 characters, 3392 bytes without the header, so the
            // report cannot fit in 1024 bytes. The inner block ends the limit's lifetime before
            // the results are checked.
            const FileSizeLimit diskAlmostFull(1024);
            exportCsvReport(fixture.tab);
        }
        QStringList expected;
        for (const QString& name : names)
            expected << QStringLiteral("Export failed: cannot write %1: File too large")
                            .arg(home_->filePath(name));
        QVERIFY2(expected.contains(fixture.status()), qPrintable(fixture.status()));
        QCOMPARE(entriesIn(home_->path()), before);
        // The contents are compared too, since an equal listing would not reveal an earlier report
        // that was emptied or overwritten.
        if (!earlier.isEmpty())
            for (const QString& name : names)
                QCOMPARE(readAll(home_->filePath(name)), earlier);
        QCOMPARE(library.text(), QString());
    }

    // What lies at the report's name and is not a regular file is left as it
    // is, without waiting for it; the status bar says what it is.
    void specialFileAtTheNameIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readerPresent");
        QTest::addColumn<QString>("what");
        QTest::newRow("pipe with a reader") << "pipe" << true << "a pipe";
        QTest::newRow("pipe without a reader") << "pipe" << false << "a pipe";
        QTest::newRow("device") << "device" << false << "a device";
        QTest::newRow("socket") << "socket" << false << "a socket";
        QTest::newRow("folder") << "folder" << false << "a folder";
        // For a link the message names what it points to, not the link itself.
        QTest::newRow("link to the full device") << "link to /dev/full" << false << "a device";
        QTest::newRow("link to a folder") << "link to a folder" << false << "a folder";
    }
    void specialFileAtTheNameIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readerPresent);
        QFETCH(QString, what);
        ExportFixture fixture;
        fixture.tab.LastSweep = sweepOf(16, 16);
        const QStringList names = namesAroundNow(QStringLiteral("wifi-analysis-%1.csv"));
        const SpecialFilesAtNames special
            = makeSpecialFilesAt(QDir(home_->path()), names, kind, readerPresent);
        // A special file that could not be set up here skips the row, since that says nothing
        // about the export.
        if (!special.Problem.isEmpty())
            QSKIP(qPrintable(special.Problem));
        const QStringList before = entriesIn(home_->path());

        LibraryOutput library;
        exportCsvReport(fixture.tab);
        QCOMPARE(special.pipeProblem(), QString());
        QStringList expected;
        for (const QString& name : names)
            expected << QStringLiteral("Export failed: %1 is not a regular file but %2")
                            .arg(home_->filePath(name), what);
        QVERIFY2(expected.contains(fixture.status()), qPrintable(fixture.status()));
        // The listing below shows names that appear or vanish; this comparison is for the files
        // themselves, which could have been replaced under the same name.
        QCOMPARE(special.shapesNow(), special.Shapes);
        QCOMPARE(entriesIn(home_->path()), before);
        QCOMPARE(library.text(), QString());
    }

    // However the home directory is written, the path shown has one
    // separator before the report's name.
    void homeWithTrailingSlashes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("one slash") << "/";
        QTest::newRow("two slashes") << "//";
    }
    void homeWithTrailingSlashes()
    {
        QFETCH(QString, suffix);
        // Overrides the value set by init(). exportOne() still expects the path with a single
        // slash, and that comparison is the actual check.
        qputenv("HOME", QFile::encodeName(home_->path() + suffix));
        ExportFixture fixture;
        QVERIFY(!exportOne(fixture).isEmpty());
    }

    void openFailureIsReported()
    {
        ExportFixture fixture;
        // The directory is never created, so opening the report fails at once. The message then
        // says "cannot create", while a failure during writing says "cannot write".
        const QString missing = home_->filePath(QStringLiteral("missing"));
        qputenv("HOME", missing.toUtf8());
        // Taken before the export, which may end in a later second.
        const QStringList names = namesAroundNow(QStringLiteral("wifi-analysis-%1.csv"));
        exportCsvReport(fixture.tab);
        QStringList expected;
        for (const QString& name : names)
            expected << QStringLiteral(
                "Export failed: cannot create %1/%2: No such file or directory")
                            .arg(missing, name);
        QVERIFY2(expected.contains(fixture.status()), qPrintable(fixture.status()));
    }

    void noHomeDirectory()
    {
        ExportFixture fixture;
        // Without HOME the export has to stop with a message and not pick some other directory.
        // The temporary directory still exists and must stay empty.
        qunsetenv("HOME");
        exportCsvReport(fixture.tab);
        QCOMPARE(fixture.status(),
            QStringLiteral("Export failed: cannot determine the home directory: the environment "
                           "variable HOME is not set"));
        QVERIFY(filesIn(home_->path()).isEmpty());
    }

    void secondReportOfTheSameSecondReplacesTheFirst()
    {
        ExportFixture fixture;
        const auto now = [] {
            return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        };
        QString second;
        // Both exports have to fall into the same second to get the same name. An attempt that
        // crosses into the next second is discarded and repeated, three times at most.
        for (int attempt = 0; attempt < 3 && second.isEmpty(); ++attempt) {
            // Reports of a discarded attempt would otherwise be counted in the final listing.
            for (const QString& name : filesIn(home_->path()))
                QFile::remove(home_->filePath(name));
            const QString startedAt = now();
            // The first report is long and the second is only the header, so any remainder of the
            // first would show up in the final comparison.
            fixture.tab.LastSweep = sweepOf(512, 512);
            fixture.tab.FindingsList = { finding(QStringLiteral("Strong carrier"), 1, -40) };
            exportCsvReport(fixture.tab);
            fixture.tab.LastSweep = Sweep();
            fixture.tab.FindingsList.clear();
            exportCsvReport(fixture.tab);
            // The same second before and after means that both exports lay within it, so the name
            // is known exactly.
            if (now() == startedAt)
                second = startedAt;
        }
        // Fails when none of the three attempts stayed within one second.
        QVERIFY(!second.isEmpty());
        const QString name = QStringLiteral("wifi-analysis-%1.csv").arg(second);
        QCOMPARE(filesIn(home_->path()), QStringList { name });
        QCOMPARE(readText(home_->filePath(name)), header);
    }
};

QTEST_MAIN(TestCsvReport)
#include "tst_csv_report.moc"
