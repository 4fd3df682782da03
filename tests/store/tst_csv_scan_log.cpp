/*
 * Checks the life of a scan log: openCsvScanLog creates a file named after the current second in
 * the home directory and writes the header, appendCsvScanLog adds one batch of rows, and
 * closeCsvScanLog flushes and releases the file. Each test gets a fresh home directory through
 * HOME. Failures are provoked with a full device, a file size limit and special files lying at the
 * log's name. Opening reports its error to the caller, while appending and closing write one line
 * to standard error.
 */
#include "../support/special_files.h"
#include "../support/stderr_capture.h"
#include "core/level_scale.h"
#include "core/texts.h"
#include "store/csv_scan_log.h"
#include "store/csv_writer.h"

#include <QtTest>
#include <thread>

namespace {

// The checks below count columns from 0 in this order, so ssid is column 3 and bssid column 4.
const QByteArray header = "time,aux_a,aux_b,ssid,bssid,level_dbm,channel,extra,signal_percent\n";

Network network(
    const QString& ssid, const QString& bssid, qint32 level, qint32 channel, qint32 extra = 0)
{
    Network n;
    n.Ssid = ssid;
    n.Bssid = bssid;
    n.Level = level;
    n.Channel = channel;
    n.ExtraValue = extra;
    return n;
}

// A file that cannot be opened reads as empty, which then fails the caller's comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Data lines without their time stamp, which is checked on its own.
QStringList rowsWithoutTime(const QByteArray& content)
{
    QStringList rows = QString::fromUtf8(content).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Drops the header, so the content must hold at least one line. Each row keeps the comma after
    // its time stamp, which is why the expected rows start with one.
    rows.removeFirst();
    for (QString& row : rows)
        row = row.mid(row.indexOf(QLatin1Char(',')));
    return rows;
}

// The paths a log opened now may get: its name carries the second it is
// opened in, which may move on while the test runs.
QStringList pathsAroundNow(const QString& home)
{
    QStringList paths;
    const QDateTime now = QDateTime::currentDateTime();
    // Covers the current second and the four after it: started at 10:00:00, the paths run to
    // 10:00:04.
    for (int s = 0; s < 5; ++s)
        paths << home
                + QStringLiteral("/wifi-scan-%1.csv")
                      .arg(now.addSecs(s).toString(fileTimestampLayout));
    return paths;
}

} // namespace

class TestCsvScanLog : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> home_;

    // Returns null when the opening fails, after printing the reason. Callers check the pointer
    // before they use it.
    std::shared_ptr<CsvScanLog> open()
    {
        const CsvScanLogResult opened = openCsvScanLog();
        if (opened.Err)
            qWarning("%s", qPrintable(opened.Err.Message));
        return opened.Log;
    }

private slots:
    void init()
    {
        // A new folder for each test also keeps apart logs opened within the same second, which
        // would otherwise get the same name.
        home_.reset(new QTemporaryDir);
        qputenv("HOME", home_->path().toUtf8());
    }

    void headerOnlyWhenClosedAtOnce()
    {
        const QString before = fileTimestamp();
        // With the mask cleared, the file shows the permissions the log itself asks for. The mask
        // belongs to the whole process, so it is put back at once.
        const mode_t oldMask = ::umask(0);
        auto log = open();
        ::umask(oldMask);
        QVERIFY(log);
        const QString after = fileTimestamp();
        // Qt reports the owner's permissions in a further group of bits, 0x7000, which the mask
        // 0x0777 removes before the comparison.
        QCOMPARE(QFileInfo(log->Path).permissions() & 0x0777,
            QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup
                | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
        const QString name = QFileInfo(log->Path).fileName();
        // The second may change while the log is opened, so the name may carry the time from just
        // before or just after.
        QVERIFY2(name == "wifi-scan-" + before + ".csv" || name == "wifi-scan-" + after + ".csv",
            qPrintable(name));
        QCOMPARE(QFileInfo(log->Path).path(), home_->path());
        QVERIFY(QRegularExpression("^\\d{8}-\\d{6}$").match(before).hasMatch());
        closeCsvScanLog(*log);
        QCOMPARE(readAll(log->Path), header);
    }

    void writesRows()
    {
        auto log = open();
        // The reading is marked invalid, so both aux columns stay empty although it holds numbers.
        QVERIFY(log);
        appendCsvScanLog(*log,
            { network("Home", "aa:01", -60, 6), network("a,b \"c\"", "aa:02", -100, 0),
                network(" lead", "", -30, 165, 7) },
            AuxReading { 1.5, -2.25, false });
        // An empty batch adds no row.
        appendCsvScanLog(*log, {}, AuxReading {});
        appendCsvScanLog(*log, { network("x", "y", -75, 1) }, AuxReading { 1.5, -2.25, true });
        closeCsvScanLog(*log);
        // A second close must do no harm, and a batch appended after it is dropped.
        closeCsvScanLog(*log);
        appendCsvScanLog(*log, { network("late", "z", -50, 1) }, AuxReading {});

        const QByteArray content = readAll(log->Path);
        QVERIFY(content.startsWith(header));
        QCOMPARE(rowsWithoutTime(content),
            QStringList({ ",,,Home,aa:01,-60,6,,80", ",,,\"a,b \"\"c\"\"\",aa:02,-100,,,0",
                ",,,\" lead\",,-30,165,7,100", ",1.500,-2.250,x,y,-75,1,,50" }));
    }

    void batchSharesOneTimeStampOfItsWriting()
    {
        auto log = open();
        QVERIFY(log);
        // The second of slack allows for a stamp cut to whole seconds: a batch written at
        // 10:00:05.7 may carry 10:00:05.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVector<Network> rows(50, network("n", "b", -70, 1));
        appendCsvScanLog(*log, rows, AuxReading {});
        closeCsvScanLog(*log);
        const QStringList lines
            = QString::fromUtf8(readAll(log->Path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The header and 50 rows.
        QCOMPARE(lines.size(), 51);
        const QString time = lines[1].section(QLatin1Char(','), 0, 0);
        const QDateTime stamp = QDateTime::fromString(time, rowTimestampLayout);
        QVERIFY2(stamp.isValid(), qPrintable(time));
        QVERIFY(stamp >= before && stamp <= QDateTime::currentDateTime());
        // Every row must repeat the first row's stamp, even if the clock moves on while the batch
        // is written.
        for (const QString& line : lines.mid(1))
            QVERIFY(line.startsWith(time + QLatin1Char(',')));
    }

    void openFailsWithoutHome()
    {
        // The next test's init sets HOME again, so nothing is restored here.
        qunsetenv("HOME");
        const CsvScanLogResult opened = openCsvScanLog();
        QVERIFY(opened.Err);
        QVERIFY(!opened.Log);
    }

    void openFailsInMissingFolder()
    {
        // The folder is not created on demand; a home directory that does not exist makes the
        // opening fail.
        qputenv("HOME", home_->filePath(QStringLiteral("missing")).toUtf8());
        const CsvScanLogResult opened = openCsvScanLog();
        QVERIFY(opened.Err);
        QVERIFY(!opened.Log);
    }

    void failedBatchLogsOneLine()
    {
        // Put together by hand, because openCsvScanLog chooses its own path. The file is
        // unbuffered so that the error shows up while the batch is written and not at closing.
        CsvScanLog log;
        log.Path = QStringLiteral("/dev/full");
        log.File = std::make_unique<QFile>(log.Path);
        if (!log.File->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        // The writer gets a bare pointer while log.File keeps ownership, so the file must outlive
        // the writer.
        log.Writer = std::make_unique<CsvWriter>(log.File.get());
        StderrCapture capture;
        appendCsvScanLog(log, QVector<Network>(3, network("a", "b", -60, 1)), AuxReading {});
        appendCsvScanLog(log, QVector<Network>(200, network("a", "b", -60, 1)), AuxReading {});
        const QStringList lines
            = QString::fromUtf8(capture.text()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line per failed batch, whether it held 3 rows or 200, with the count of lost rows.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(QStringLiteral(" 3 of 3 rows ")), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(QStringLiteral(" 200 of 200 rows ")), qPrintable(lines[1]));
        closeCsvScanLog(log);
    }

    // The header is written, but it cannot reach the file: opening fails
    // with that error and hands out no log.
    void headerThatCannotBeWrittenFailsTheOpening()
    {
        StderrCapture capture;
        CsvScanLogResult opened;
        {
            // The limit ends with this block, so that it does not affect what the test itself
            // writes afterwards.
            const FileSizeLimit full(0);
            opened = openCsvScanLog();
        }
        // The error goes to the caller alone and is not logged as well.
        QCOMPARE(capture.text(), QByteArray());
        QVERIFY(!opened.Log);
        const QRegularExpression expected(
            QStringLiteral("^cannot write to the scan log %1/wifi-scan-\\d{8}-\\d{6}\\.csv: File "
                           "too large$")
                .arg(QRegularExpression::escape(home_->path())));
        QVERIFY2(expected.match(opened.Err.Message).hasMatch(), qPrintable(opened.Err.Message));
    }

    // The log is only ever a regular file of its own: whatever else lies at
    // its name is refused without waiting, and stays as it was.
    void specialFileAtTheNameIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readerPresent");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe with a reader") << "pipe" << true << "a pipe";
        QTest::newRow("pipe without a reader") << "pipe" << false << "a pipe";
        QTest::newRow("device") << "device" << false << "a device";
        QTest::newRow("socket") << "socket" << false << "a socket";
        QTest::newRow("folder") << "folder" << false << "a folder";
        QTest::newRow("link to a device") << "link to a device" << false << "a device";
    }
    void specialFileAtTheNameIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readerPresent);
        QFETCH(QString, reason);
        // The log's name depends on the second it is opened in, so a special file is placed at
        // each of the five possible paths.
        const QStringList paths = pathsAroundNow(home_->path());
        QStringList shapes;
        for (const QString& path : paths) {
            const QString made = makeSpecialFile(kind, path, home_->filePath("targets"));
            // The helper returns a reason when it cannot make this kind of file here; the case is
            // then skipped.
            if (!made.isEmpty())
                QSKIP(qPrintable(made));
            // Taken before the opening, to show later that nothing at these paths was replaced or
            // changed.
            shapes << shapeOf(path);
        }
        std::vector<std::unique_ptr<PipeReader>> pipes;
        for (const QString& path : paths)
            pipes.push_back(readerOfPipe(kind, path, readerPresent));

        const CsvScanLogResult opened = openCsvScanLog();
        for (const auto& pipe : pipes) {
            // Kinds other than a pipe have no reader to ask.
            if (!pipe)
                continue;
            // Opening a pipe for writing normally blocks until a reader comes, so the log has to
            // recognise the pipe without waiting for one.
            QVERIFY2(!pipe->released(), "the opening waited for a reader of the pipe");
            QCOMPARE(pipe->received(), QByteArray());
        }
        QVERIFY(!opened.Log);
        // Any of the five paths may be the one refused, so the message only has to match one of
        // them.
        QStringList expected;
        for (const QString& path : paths)
            expected << QStringLiteral(
                "cannot create the scan log %1: it is not a regular file but %2")
                            .arg(path, reason);
        QVERIFY2(expected.contains(opened.Err.Message), qPrintable(opened.Err.Message));
        QStringList after;
        for (const QString& path : paths)
            after << shapeOf(path);
        QCOMPARE(after, shapes);
    }

    // However the home directory is written, the log's path has one
    // separator before its name.
    void homeWithTrailingSlashes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("one slash") << "/";
        QTest::newRow("two slashes") << "//";
    }
    void homeWithTrailingSlashes()
    {
        QFETCH(QString, suffix);
        qputenv("HOME", QFile::encodeName(home_->path() + suffix));
        const QString before = fileTimestamp();
        auto log = open();
        QVERIFY(log);
        const QString after = fileTimestamp();
        closeCsvScanLog(*log);
        // Built from the path without the added slashes, so a doubled separator in the log's path
        // would fail the comparison.
        const QStringList expected { home_->path() + "/wifi-scan-" + before + ".csv",
            home_->path() + "/wifi-scan-" + after + ".csv" };
        QVERIFY2(expected.contains(log->Path), qPrintable(log->Path));
        QCOMPARE(readAll(log->Path), header);
    }

    // Closing flushes what the file still holds; when that fails, one line
    // says so, and the log counts as closed all the same.
    void closeFailureLogsOneLine()
    {
        CsvScanLog log;
        log.Path = QStringLiteral("/dev/full");
        log.File = std::make_unique<QFile>(log.Path);
        // Buffered, unlike in failedBatchLogsOneLine: the bytes written below stay in memory, and
        // the device refuses them only when closing flushes them.
        if (!log.File->open(QIODevice::WriteOnly))
            QSKIP("no /dev/full here");
        log.File->write("pending bytes in the file's own buffer\n");
        StderrCapture capture;
        // No writer was set, so closing has to cope with a null one.
        closeCsvScanLog(log);
        const QString logged = QString::fromUtf8(capture.text());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} "
                                                   "Could not close the scan log /dev/full: No "
                                                   "space left on device\n$"))
                     .match(logged)
                     .hasMatch(),
            qPrintable(logged));
        // File and writer are released in spite of the error, so the second close finds nothing to
        // flush and logs nothing.
        QVERIFY(!log.File);
        QVERIFY(!log.Writer);
        StderrCapture again;
        closeCsvScanLog(log);
        QCOMPARE(again.text(), QByteArray());
    }

    void concurrentBatchesNeverInterleave()
    {
        auto log = open();
        QVERIFY(log);
        constexpr int threads = 12;
        constexpr int batchesPerThread = 40;
        constexpr int rowsPerBatch = 25;
        std::vector<std::thread> workers;
        // The workers hold the log by reference, so all are joined before it is closed and read.
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&log, t] {
                for (int b = 0; b < batchesPerThread; ++b) {
                    QVector<Network> rows;
                    // The name carries thread and batch, such as "3-17", and the address the row's
                    // number, so each line shows where it belongs.
                    const QString batch = QStringLiteral("%1-%2").arg(t).arg(b);
                    for (int r = 0; r < rowsPerBatch; ++r)
                        rows.append(network(batch, QString::number(r), -60, 1));
                    appendCsvScanLog(*log, rows, AuxReading {});
                }
            });
        for (std::thread& w : workers)
            w.join();
        closeCsvScanLog(*log);

        QStringList lines
            = QString::fromUtf8(readAll(log->Path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeFirst();
        // 12 threads with 40 batches of 25 rows make 12000 lines; fewer would mean that rows were
        // lost.
        QCOMPARE(lines.size(), threads * batchesPerThread * rowsPerBatch);
        QSet<QString> seen;
        // Batches may come in any order, but each must fill 25 lines in a row, numbered 0 to 24. A
        // batch torn apart by another would show a foreign name or a wrong number within its
        // block, or turn up a second time in seen.
        for (int i = 0; i < lines.size(); i += rowsPerBatch) {
            const QString batch = lines[i].section(QLatin1Char(','), 3, 3);
            QVERIFY2(!seen.contains(batch), qPrintable(batch));
            seen.insert(batch);
            for (int r = 0; r < rowsPerBatch; ++r) {
                const QString& line = lines[i + r];
                QCOMPARE(line.section(QLatin1Char(','), 3, 3), batch);
                QCOMPARE(line.section(QLatin1Char(','), 4, 4), QString::number(r));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestCsvScanLog)
#include "tst_csv_scan_log.moc"
