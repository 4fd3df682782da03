/*
 * Captures standard error while logLine writes to it, and checks that a line starts with date and
 * time, keeps its text unchanged and stays in one piece when several threads log at once.
 */
#include "../support/stderr_capture.h"
#include "platform/line_logger.h"

#include <QtTest>
#include <thread>

class TestLineLogger : public QObject {
    Q_OBJECT
private slots:
    void datedPlainLine()
    {
        StderrCapture capture;
        // The %1, the percent sign and the tag would be altered if the text were taken as a format
        // or as markup.
        logLine(QStringLiteral("scan failed: %1 100% <b>"));
        const QByteArray text = capture.text();
        const QRegularExpression line(QStringLiteral(
            "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} scan failed: %1 100% <b>\\n$"));
        QVERIFY2(line.match(QString::fromUtf8(text)).hasMatch(), text.constData());
    }

    void linesFromManyThreadsNeverInterleave()
    {
        constexpr int threads = 8;
        constexpr int linesPerThread = 200;
        StderrCapture capture;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([t] {
                const QString body(3000, QLatin1Char('a' + t));
                for (int i = 0; i < linesPerThread; ++i)
                    logLine(body);
            });
        for (std::thread& w : workers)
            w.join();
        const QList<QByteArray> lines = capture.text().split('\n');
        // The 1600 line ends split the text into 1601 pieces, the last one empty.
        QCOMPARE(lines.size(), threads * linesPerThread + 1);
        for (const QByteArray& l : lines.mid(0, lines.size() - 1)) {
            // Skips 19 characters of date and time and one space.
            const QByteArray body = l.mid(20);
            QCOMPARE(body.size(), 3000);
            QCOMPARE(body.count(body.at(0)), 3000);
        }
    }
};

QTEST_APPLESS_MAIN(TestLineLogger)
#include "tst_line_logger.moc"
