#include "../support/stderr_capture.h"
#include "core/level_scale.h"
#include "core/texts.h"
#include "store/csv_scan_log.h"
#include "store/csv_writer.h"

#include <QtTest>
#include <thread>

namespace {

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
    rows.removeFirst();
    for (QString& row : rows)
        row = row.mid(row.indexOf(QLatin1Char(',')));
    return rows;
}

} // namespace

class TestCsvScanLog : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> home_;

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
        home_.reset(new QTemporaryDir);
        qputenv("HOME", home_->path().toUtf8());
    }

    void headerOnlyWhenClosedAtOnce()
    {
        const QString before = fileTimestamp();
        auto log = open();
        QVERIFY(log);
        const QString after = fileTimestamp();
        const QString name = QFileInfo(log->Path).fileName();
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
        QVERIFY(log);
        appendCsvScanLog(*log,
            { network("Home", "aa:01", -60, 6), network("a,b \"c\"", "aa:02", -100, 0),
                network(" lead", "", -30, 165, 7) },
            AuxReading { 1.5, -2.25, false });
        appendCsvScanLog(*log, {}, AuxReading {});
        appendCsvScanLog(*log, { network("x", "y", -75, 1) }, AuxReading { 1.5, -2.25, true });
        closeCsvScanLog(*log);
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
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVector<Network> rows(50, network("n", "b", -70, 1));
        appendCsvScanLog(*log, rows, AuxReading {});
        closeCsvScanLog(*log);
        const QStringList lines
            = QString::fromUtf8(readAll(log->Path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 51);
        const QString time = lines[1].section(QLatin1Char(','), 0, 0);
        const QDateTime stamp = QDateTime::fromString(time, rowTimestampLayout);
        QVERIFY2(stamp.isValid(), qPrintable(time));
        QVERIFY(stamp >= before && stamp <= QDateTime::currentDateTime());
        for (const QString& line : lines.mid(1))
            QVERIFY(line.startsWith(time + QLatin1Char(',')));
    }

    void openFailsWithoutHome()
    {
        qunsetenv("HOME");
        const CsvScanLogResult opened = openCsvScanLog();
        QVERIFY(opened.Err);
        QVERIFY(!opened.Log);
    }

    void openFailsInMissingFolder()
    {
        qputenv("HOME", home_->filePath(QStringLiteral("missing")).toUtf8());
        const CsvScanLogResult opened = openCsvScanLog();
        QVERIFY(opened.Err);
        QVERIFY(!opened.Log);
    }

    void failedBatchLogsOneLine()
    {
        CsvScanLog log;
        log.Path = QStringLiteral("/dev/full");
        log.File = std::make_unique<QFile>(log.Path);
        if (!log.File->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        log.Writer = std::make_unique<CsvWriter>(log.File.get());
        StderrCapture capture;
        appendCsvScanLog(log, QVector<Network>(3, network("a", "b", -60, 1)), AuxReading {});
        appendCsvScanLog(log, QVector<Network>(200, network("a", "b", -60, 1)), AuxReading {});
        const QStringList lines
            = QString::fromUtf8(capture.text()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(QStringLiteral(" 3 of 3 rows ")), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(QStringLiteral(" 200 of 200 rows ")), qPrintable(lines[1]));
        closeCsvScanLog(log);
    }

    // The header is written, but it cannot reach the file: opening fails
    // with that error and hands out no log.
    void headerThatCannotBeWrittenFailsTheOpening()
    {
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("no /dev/full here");
        // The log's name carries the second it is opened in; every name of
        // the next few seconds leads to a full device.
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s < 5; ++s) {
            const QString name = QStringLiteral("wifi-scan-%1.csv")
                                     .arg(now.addSecs(s).toString(fileTimestampLayout));
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), home_->filePath(name)));
        }
        StderrCapture capture;
        const CsvScanLogResult opened = openCsvScanLog();
        QCOMPARE(capture.text(), QByteArray());
        QVERIFY(!opened.Log);
        const QRegularExpression expected(
            QStringLiteral("^cannot write to the scan log %1/wifi-scan-\\d{8}-\\d{6}\\.csv: No "
                           "space left on device$")
                .arg(QRegularExpression::escape(home_->path())));
        QVERIFY2(expected.match(opened.Err.Message).hasMatch(), qPrintable(opened.Err.Message));
    }

    // Closing flushes what the file still holds; when that fails, one line
    // says so, and the log counts as closed all the same.
    void closeFailureLogsOneLine()
    {
        CsvScanLog log;
        log.Path = QStringLiteral("/dev/full");
        log.File = std::make_unique<QFile>(log.Path);
        if (!log.File->open(QIODevice::WriteOnly))
            QSKIP("no /dev/full here");
        log.File->write("pending bytes in the file's own buffer\n");
        StderrCapture capture;
        closeCsvScanLog(log);
        const QString logged = QString::fromUtf8(capture.text());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} "
                                                   "Could not close the scan log /dev/full: No "
                                                   "space left on device\n$"))
                     .match(logged)
                     .hasMatch(),
            qPrintable(logged));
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
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&log, t] {
                for (int b = 0; b < batchesPerThread; ++b) {
                    QVector<Network> rows;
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
        QCOMPARE(lines.size(), threads * batchesPerThread * rowsPerBatch);
        QSet<QString> seen;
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
