/*
 * Checks appendSessionLog by writing to real files under a temporary configuration home and
 * reading them back. init() sets up that home anew, and each test then builds a LogFixture,
 * appends lines and compares the file with what is expected. A line holds the time, the event, two
 * frequencies and the selected source. The path found by the first successful lookup stays in the
 * tab's SessionLogPath, and the later tests pin that failures neither print anything nor disturb
 * what already lies at the log's name.
 */
#include "../support/config_home.h"
#include "../support/library_output.h"
#include "../support/special_files.h"
#include "../support/stderr_capture.h"
#include "analysis/analysis_tab.h"
#include "analysis/session_log.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The few parts of a tab that logging needs here. The combo box is a child of page, which deletes
// it; page is declared before tab and so outlives it.
struct LogFixture {
    QWidget page;
    AnalysisTab tab;
    LogFixture()
    {
        tab.Page = &page;
        tab.SourceCombo = new QComboBox(&page);
        // The first entry becomes the current one. The second contains a comma, which shows that
        // the source is written as it is, without quotes.
        tab.SourceCombo->addItems({ "Simulation", "Receiver, port 2" });
    }
};

// The time stamp varies; everything after it is pinned.
void checkLine(const QByteArray& line, const QByteArray& rest)
{
    static const QRegularExpression stamp(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d, "));
    const QString text = QString::fromUtf8(line);
    const QRegularExpressionMatch match = stamp.match(text);
    // On failure this returns from checkLine only: the test is marked as failed, but its remaining
    // lines still run.
    QVERIFY2(match.hasMatch(), line.constData());
    // The pattern is anchored at the start, so the matched length, 21 characters, is also where
    // the rest begins.
    QCOMPARE(text.mid(match.capturedLength()), QString::fromUtf8(rest));
}

} // namespace

class TestSessionLog : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> dir_;
    const QString sessionLogName = QStringLiteral("analysis_sessions.log");
    QString expectedPath() const
    {
        // Built from the temporary folder and not from the environment, so it stays valid after a
        // test unsets the variables.
        return dir_->filePath(QStringLiteral("config/Wi-Fi Analyser/analysis_sessions.log"));
    }

private slots:
    // Runs before each test and data row. Some tests unset the variables, and the ones after them
    // rely on this call to bring the configuration home back.
    void init() { QVERIFY(useFreshConfigHome(dir_)); }

    void firstLineCreatesFolderAndFile()
    {
        LogFixture f;
        appendSessionLog(f.tab, QStringLiteral("start"), 2400000000ULL, 2485000000ULL);
        QCOMPARE(f.tab.SessionLogPath, expectedPath());

        const QByteArray text = readAll(expectedPath());
        QVERIFY(text.endsWith('\n'));
        QVERIFY(!text.contains('\r'));
        const QList<QByteArray> lines = text.split('\n');
        // The text ends in a line feed, so split() yields one empty element after the last line:
        // one line gives two elements.
        QCOMPARE(lines.size(), 2);
        checkLine(lines[0], "start, 2400000000, 2485000000, Simulation");

        const QFileInfo file(expectedPath());
        checkUserFilePermissions(file);
    }

    void laterLinesAppendWithTheCachedPath()
    {
        LogFixture f;
        // The end is the largest 64-bit unsigned value; written as a signed number it would come
        // out as -1.
        appendSessionLog(f.tab, QStringLiteral("start"), 5150000000ULL, 18446744073709551615ULL);
        // The path found first is used from then on, even when the
        // configuration directory can no longer be determined.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("HOME");
        f.tab.SourceCombo->setCurrentIndex(1);
        appendSessionLog(f.tab, QStringLiteral("stop"), 0, 0);
        // The event text holds a placeholder of QString::arg. It has to reach the file unchanged
        // instead of being filled with one of the later fields.
        appendSessionLog(f.tab, QStringLiteral("start %1"), 1, 2);

        const QList<QByteArray> lines = readAll(expectedPath()).split('\n');
        QCOMPARE(lines.size(), 4);
        checkLine(lines[0], "start, 5150000000, 18446744073709551615, Simulation");
        checkLine(lines[1], "stop, 0, 0, Receiver, port 2");
        checkLine(lines[2], "start %1, 1, 2, Receiver, port 2");
        QCOMPARE(lines[3], QByteArray());
    }

    void existingLinesAreKept()
    {
        // The folder and file exist before the first call here, so the append must neither fail on
        // the folder nor truncate the file. The inner block closes the file before the log opens
        // it.
        QVERIFY(QDir().mkpath(QFileInfo(expectedPath()).path()));
        {
            QFile file(expectedPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier line\n");
        }
        LogFixture f;
        appendSessionLog(f.tab, QStringLiteral("stop"), 0, 0);
        const QList<QByteArray> lines = readAll(expectedPath()).split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QByteArray("earlier line"));
        checkLine(lines[1], "stop, 0, 0, Simulation");
    }

    void noConfigurationDirectory()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("HOME");
        LogFixture f;
        appendSessionLog(f.tab, QStringLiteral("start"), 1, 2);
        // A failed lookup leaves the path empty, so the next call looks again.
        QCOMPARE(f.tab.SessionLogPath, QString());
        QCOMPARE(
            QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        // Once it is known again, the next call finds it.
        qputenv("XDG_CONFIG_HOME", dir_->filePath(QStringLiteral("config")).toUtf8());
        appendSessionLog(f.tab, QStringLiteral("stop"), 0, 0);
        QCOMPARE(f.tab.SessionLogPath, expectedPath());
        // One line only: the entry that could not be written earlier is not kept for later.
        QCOMPARE(readAll(expectedPath()).count('\n'), 1);
    }

    void failuresAreSilent()
    {
        // A folder where the file should be: nothing can be appended.
        QVERIFY(QDir().mkpath(expectedPath()));
        LogFixture f;
        StderrCapture capture;
        appendSessionLog(f.tab, QStringLiteral("start"), 1, 2);
        QCOMPARE(capture.text(), QByteArray());
        QVERIFY(QFileInfo(expectedPath()).isDir());
        // The path is stored even though the append failed, since finding the path and opening the
        // file are separate steps.
        QCOMPARE(f.tab.SessionLogPath, expectedPath());
    }

    // Whatever lies at the log's name and is not a regular file is left as
    // it is, without waiting for it and without a word.
    void specialFileAtTheNameIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readerPresent");
        QTest::newRow("pipe with a reader") << "pipe" << true;
        // Opening a pipe for writing normally blocks until someone opens it for reading, so this
        // row would hang if the log simply waited.
        QTest::newRow("pipe without a reader") << "pipe" << false;
        QTest::newRow("device") << "device" << false;
        QTest::newRow("socket") << "socket" << false;
        QTest::newRow("link to a pipe") << "link to a pipe" << true;
        QTest::newRow("link to a device") << "link to a device" << false;
        QTest::newRow("link to a folder") << "link to a folder" << false;
    }
    void specialFileAtTheNameIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readerPresent);
        const QString path = expectedPath();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // A non-empty result is the reason why this kind could not be made, and the row is then
        // skipped.
        const QString made = makeSpecialFile(kind, path, dir_->filePath(QStringLiteral("targets")));
        if (!made.isEmpty())
            QSKIP(qPrintable(made));
        const QString shape = shapeOf(path);
        LogFixture f;
        {
            const std::unique_ptr<PipeReader> pipe = readerOfPipe(kind, path, readerPresent);
            LibraryOutput library;
            appendSessionLog(f.tab, QStringLiteral("start"), 1, 2);
            if (pipe) {
                QVERIFY2(!pipe->released(), "the log waited for a reader of the pipe");
                QCOMPARE(pipe->received(), QByteArray());
            }
            QCOMPARE(library.text(), QString());
        }
        QCOMPARE(shapeOf(path), shape);
        // The folder still holds just this one name, so no extra file was left beside it.
        QCOMPARE(entriesIn(QFileInfo(path).path()), QStringList { sessionLogName });
    }
};

QTEST_MAIN(TestSessionLog)
#include "tst_session_log.moc"
