// Start and Stop of the default mode, and the auto-export timer: what the
// user sees in the status bar and the buttons, and what lands in the files.

#include "analysis/analysis_profile.h"
#include "analysis/analysis_tab.h"
#include "analysis/sweep_callbacks.h"
#include "../support/stderr_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Both the Start that only ticks option A and the Start that really runs end on this text, so it
// cannot tell the two apart. The tests look at the buttons, the files and the timer for that.
const QString startNoticeText = QStringLiteral(
    "Option A is on: Start saves the settings, logs the run, times CSV reports.");
const QString wifiNoticeText = QStringLiteral(
    "In the Wi-Fi mode every scan is analysed: Start and Stop are not used.");

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same here. Tests that need a file to be absent ask QFile::exists instead.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Counts log records by newline. "a\nb\n" splits into "a", "b" and an empty tail, and dropping the
// tail leaves 2. Empty text splits into one empty piece and so gives 0 lines. Only one tail is
// dropped, so a stray blank line still raises the count.
QList<QByteArray> lines(const QByteArray& text)
{
    QList<QByteArray> result = text.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

class AnalysisRunTest : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run. init() empties it instead of making a new one, so the path
    // stays the same from test to test.
    QTemporaryDir home;
    // Owned by this class and parent of the page added in newTab(). It outlives the tab handle
    // local to a test, and the next init() or cleanupTestCase() deletes it.
    QTabWidget* tabs = nullptr;

    // The "config" part must match the XDG_CONFIG_HOME set in init(), or the checks would look in
    // a folder the tab does not use.
    QString folder() const { return home.filePath(QStringLiteral("config/Wi-Fi Analyser")); }
    QString profilePath() const
    {
        return QDir(folder()).filePath(QStringLiteral("analysis_profile.yaml"));
    }
    QString sessionLogPath() const
    {
        return QDir(folder()).filePath(QStringLiteral("analysis_sessions.log"));
    }

    std::shared_ptr<AnalysisTab> newTab()
    {
        // Building a tab already leaves a profile file behind. Tests that ask whether Start saves
        // one therefore remove it first.
        auto tab = newAnalysisTab(tabs);
        tabs->addTab(tab->Page, QStringLiteral("Analysis"));
        return tab;
    }

    // A tab whose first Start has already ticked option A.
    std::shared_ptr<AnalysisTab> readyTab()
    {
        auto tab = newTab();
        // Ticking the box by hand stands in for the first Start, so the next onAnalysisStart() is
        // a real run and the session log is still empty before it.
        tab->OptionCheckA->setChecked(true);
        return tab;
    }

    QString status(const AnalysisTab& tab) const { return tab.StatusBar->currentMessage(); }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // rows do not see each other's files or widgets.
    void init()
    {
        QVERIFY(home.isValid());
        // removeRecursively() deletes the folder itself as well, which is why the next line has to
        // make it again.
        QDir(home.path()).removeRecursively();
        QDir().mkpath(home.path());
        // Both variables must be set before a tab is built, because building it already writes the
        // profile. HOME matters too: the CSV reports are looked for directly in this folder.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        delete tabs;
        tabs = new QTabWidget();
    }

    void cleanupTestCase() { delete tabs; }

    void firstStartOnlyTicksOptionA()
    {
        auto tab = newTab();
        // The check on remove() proves that the file was there, so its absence after Start shows
        // that Start did not save.
        QVERIFY(QFile::remove(profilePath()));
        QVERIFY(!tab->OptionCheckA->isChecked());

        onAnalysisStart(*tab);

        QCOMPARE(status(*tab), startNoticeText);
        QVERIFY(tab->OptionCheckA->isChecked());
        QVERIFY(tab->StartButton->isEnabled());
        QVERIFY(!tab->StopButton->isEnabled());
        QVERIFY(!QFile::exists(profilePath()));
        QVERIFY(!QFile::exists(sessionLogPath()));
        QCOMPARE(tab->AutoExportTimer, nullptr);
    }

    void secondStartRuns()
    {
        auto tab = newTab();
        onAnalysisStart(*tab);
        // Removed between the two calls, so the profile read below can only come from the second
        // Start.
        QVERIFY(QFile::remove(profilePath()));

        onAnalysisStart(*tab);

        QCOMPARE(status(*tab), startNoticeText);
        QVERIFY(!tab->StartButton->isEnabled());
        QVERIFY(tab->StopButton->isEnabled());
        const QList<QByteArray> logged = lines(readAll(sessionLogPath()));
        QCOMPARE(logged.size(), 1);
        // The default range of 2400 to 2485 MHz, logged in Hz.
        QVERIFY2(logged[0].contains("start") && logged[0].contains("2400000000")
                && logged[0].contains("2485000000"),
            logged[0].constData());
        QVERIFY(readAll(profilePath()).contains("2485000000"));
        QVERIFY(tab->AutoExportTimer != nullptr);
        QVERIFY(tab->AutoExportTimer->isActive());
        // 5 minutes of 60000 ms each.
        QCOMPARE(tab->AutoExportTimer->interval(), 300000);
    }

    // A range entered the wrong way round is accepted and is neither swapped nor clamped. The
    // entries are in MHz and the profile holds Hz, so 2400.5 becomes 2400500000.
    void rangeStartAboveEndIsStoredUnchanged()
    {
        auto tab = readyTab();
        tab->RangeStartEdit->setText(QStringLiteral("5000"));
        tab->RangeEndEdit->setText(QStringLiteral("2400.5"));

        onAnalysisStart(*tab);

        QCOMPARE(tab->Profile->RangeStartHz, Q_UINT64_C(5000000000));
        QCOMPARE(tab->Profile->RangeEndHz, Q_UINT64_C(2400500000));
        QVERIFY(!tab->StartButton->isEnabled());
    }

    // Each row spoils one entry and names the start of the message it must give. For the optional
    // value, 0 and negative numbers are refused like text; an empty entry is a separate case,
    // tested below, and does not stop Start.
    void entryErrorsStopStart_data()
    {
        QTest::addColumn<QString>("rangeStart");
        QTest::addColumn<QString>("rangeEnd");
        QTest::addColumn<bool>("optionalTicked");
        QTest::addColumn<QString>("optional");
        QTest::addColumn<QString>("messageStart");

        QTest::newRow("empty range start") << "" << "2485" << false << "" << "Not started: range ";
        QTest::newRow("range end not a number") << "2400" << "abc" << false << "" << "Not started: range ";
        QTest::newRow("optional value not a number") << "2400" << "2485" << true << "x" << "Not started: optional value ";
        QTest::newRow("optional value of 0") << "2400" << "2485" << true << "0" << "Not started: optional value ";
        QTest::newRow("negative optional value") << "2400" << "2485" << true << "-5" << "Not started: optional value ";
    }

    void entryErrorsStopStart()
    {
        QFETCH(QString, rangeStart);
        QFETCH(QString, rangeEnd);
        QFETCH(bool, optionalTicked);
        QFETCH(QString, optional);
        QFETCH(QString, messageStart);

        auto tab = readyTab();
        QVERIFY(QFile::remove(profilePath()));
        tab->RangeStartEdit->setText(rangeStart);
        tab->RangeEndEdit->setText(rangeEnd);
        tab->OptionalValueCheck->setChecked(optionalTicked);
        tab->OptionalValueEdit->setText(optional);

        onAnalysisStart(*tab);

        QVERIFY2(status(*tab).startsWith(messageStart), qPrintable(status(*tab)));
        // The message must go on after the fixed beginning, so a bare prefix without a reason
        // fails.
        QVERIFY(status(*tab).size() > messageStart.size());
        QVERIFY(tab->StartButton->isEnabled());
        QVERIFY(!QFile::exists(profilePath()));
        QVERIFY(!QFile::exists(sessionLogPath()));
    }

    // An empty entry means "leave it as it is": Start goes on, and the stored default of
    // 1000000000 stays while the tick itself is taken over.
    void tickedOptionalValueWithEmptyEntryKeepsTheStoredValue()
    {
        auto tab = readyTab();
        tab->OptionalValueCheck->setChecked(true);
        tab->OptionalValueEdit->clear();

        onAnalysisStart(*tab);

        QVERIFY(!tab->StartButton->isEnabled());
        QCOMPARE(tab->Profile->OptionalValue, Q_UINT64_C(1000000000));
        QVERIFY(tab->Profile->OptionalValueEnabled);
    }

    void startInTheWifiModeShowsItsNotice()
    {
        auto tab = readyTab();
        // Removed before the mode changes, so the checks below cover the switch as well as Start:
        // neither may write the profile.
        QVERIFY(QFile::remove(profilePath()));
        tab->ModeCombo->setCurrentIndex(1);

        onAnalysisStart(*tab);

        QCOMPARE(status(*tab), wifiNoticeText);
        QVERIFY(!QFile::exists(profilePath()));
        QVERIFY(!QFile::exists(sessionLogPath()));
    }

    void failingAuxiliarySourceIsUntickedAndStartGoesOn()
    {
        auto tab = readyTab();
        tab->AuxSourceCheck->setChecked(true);
        QStringList shown;
        // Connected after the box is ticked, so only messages from Start are collected. The
        // failure message is soon replaced by the start notice, and currentMessage() alone would
        // miss it.
        connect(tab->StatusBar, &QStatusBar::messageChanged, [&](const QString& m) { shown << m; });

        onAnalysisStart(*tab);

        QVERIFY(!tab->AuxSourceCheck->isChecked());
        QVERIFY(!tab->AuxStop);
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].startsWith(
                     QStringLiteral("Auxiliary source not started, the run goes on without it: ")),
            qPrintable(shown[0]));
        QCOMPARE(shown[1], startNoticeText);
        QVERIFY(!tab->StartButton->isEnabled());
        QVERIFY(tab->AutoExportTimer->isActive());
    }

    void profileSaveFailureIsLoggedAndStartGoesOn()
    {
        auto tab = readyTab();
        QVERIFY(QFile::remove(profilePath()));
        // A folder where the file should be: the save cannot replace it.
        QVERIFY(QDir().mkpath(profilePath()));

        // Begins after the setup, so the text captured is what Start wrote to stderr. The path is
        // compared in the encoding used for file names.
        StderrCapture capture;
        onAnalysisStart(*tab);
        const QByteArray logged = capture.text();

        QVERIFY2(logged.contains(QFile::encodeName(profilePath())), logged.constData());
        QVERIFY(!tab->StartButton->isEnabled());
        QCOMPARE(lines(readAll(sessionLogPath())).size(), 1);
        QCOMPARE(status(*tab), startNoticeText);
    }

    // A profile that the tab could not decode, in whole or in part, survives
    // the Start that saves over it: as its copy beside it, byte for byte,
    // which the log names. The saved profile holds what did decode.
    void startKeepsAProfileThatDoesNotDecode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("unparsable text")
            << QByteArray("slider_value: 12\nperiods: [{name: Night, from: 22:00\n")
            << QByteArray("\nslider_value: 30\n");
        QTest::newRow("one entry did not decode")
            << QByteArray("slider_value: 12\nrange_start_hz: 2.4 GHz\n")
            << QByteArray("\nslider_value: 12\n");
    }
    void startKeepsAProfileThatDoesNotDecode()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, saved);
        QVERIFY(QDir().mkpath(folder()));
        QFile file(profilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        StderrCapture capture;
        auto tab = readyTab();
        onAnalysisStart(*tab);
        const QList<QByteArray> logged = lines(capture.text());

        QCOMPARE(logged.size(), 2);
        QVERIFY2(logged[0].contains(" Analysis profile could not be loaded: cannot decode the "
                                    "analysis profile "),
            logged[0].constData());
        const QByteArray copy = QFile::encodeName(profilePath()) + ".unreadable";
        QVERIFY2(logged[1].endsWith(" " + QFile::encodeName(profilePath())
                     + " could not be read in full, so its text is kept in " + copy
                     + " before it is replaced"),
            logged[1].constData());
        QCOMPARE(readAll(copy), text);
        QVERIFY(tab->StopButton->isEnabled());
        QVERIFY2(readAll(profilePath()).contains(saved), readAll(profilePath()).constData());
        QVERIFY(readAll(profilePath()).startsWith("range_start_hz: 2400000000\n"));
        QCOMPARE(QDir(folder()).entryList(QDir::Files),
            QStringList({ "analysis_profile.yaml", "analysis_profile.yaml.unreadable",
                "analysis_sessions.log" }));
    }

    void modeSwitchDuringARunThenStartAgain()
    {
        auto tab = readyTab();
        tab->ScenarioCombo->setCurrentIndex(1);
        onAnalysisStart(*tab);
        // The second scenario exports every 10 minutes: 10 x 60000 ms.
        QCOMPARE(tab->AutoExportTimer->interval(), 600000);

        // Going to the Wi-Fi mode and back frees the Start button but does not end the run's
        // timer, so a second Start meets a timer that is still active.
        tab->ModeCombo->setCurrentIndex(1);
        tab->ModeCombo->setCurrentIndex(0);
        QVERIFY(tab->StartButton->isEnabled());
        QVERIFY(!tab->StopButton->isEnabled());
        QVERIFY(tab->AutoExportTimer->isActive());

        QTimer* timer = tab->AutoExportTimer;
        tab->ScenarioCombo->setCurrentIndex(3);
        onAnalysisStart(*tab);

        // The same timer object must be reused with the new period. A second one would leave the
        // first running, and Stop could then reach only one of them.
        QCOMPARE(tab->AutoExportTimer, timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 300000);
        const QList<QByteArray> logged = lines(readAll(sessionLogPath()));
        // Two starts in a row with no stop between them: the mode switch itself logs nothing.
        QCOMPARE(logged.size(), 2);
        QVERIFY(logged[0].contains("start") && logged[1].contains("start"));

        onAnalysisStop(*tab);
        QVERIFY(!timer->isActive());
    }

    void stopLogsZeroRangeAndStopsTheTimer()
    {
        auto tab = readyTab();
        onAnalysisStart(*tab);
        const QString before = status(*tab);

        onAnalysisStop(*tab);

        QVERIFY(tab->StartButton->isEnabled());
        QVERIFY(!tab->StopButton->isEnabled());
        QVERIFY(!tab->AutoExportTimer->isActive());
        // Stop leaves the status bar alone, so the start notice is still there afterwards.
        QCOMPARE(status(*tab), before);
        const QList<QByteArray> logged = lines(readAll(sessionLogPath()));
        QCOMPARE(logged.size(), 2);
        QVERIFY2(logged[1].contains("stop"), logged[1].constData());
        QVERIFY2(!logged[1].contains("2400000000"), logged[1].constData());
    }

    void busyIsReportedFalseWhenSet()
    {
        auto tab = readyTab();
        QList<bool> calls;
        tab->Callbacks->OnBusy = [&calls](bool busy) { calls << busy; };

        onAnalysisStart(*tab);

        // Exactly one call, with false: a Start in the default mode never reports itself as busy.
        QCOMPARE(calls, QList<bool>({ false }));
    }

    // Minutes times 60000, capped at 2147483647, the largest interval an int can hold. 35791
    // minutes give 2147460000 and still fit; 35792 would give 2147520000 and are cut. Negative
    // minutes are not clamped here; startAutoExportTimer() is what turns them away.
    void autoExportPeriod_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("period");
        QTest::newRow("zero") << 0 << qint64(0);
        QTest::newRow("negative") << -3 << qint64(-180000);
        QTest::newRow("one") << 1 << qint64(60000);
        QTest::newRow("largest that fits") << 35791 << qint64(2147460000);
        QTest::newRow("past a Qt timer") << 35792 << qint64(2147483647);
        QTest::newRow("huge") << 2147483647 << qint64(2147483647);
    }

    void autoExportPeriod()
    {
        QFETCH(int, minutes);
        QFETCH(qint64, period);
        QCOMPARE(autoExportPeriodMs(minutes), period);
    }

    void noTimerWithoutPositiveMinutes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
    }

    void noTimerWithoutPositiveMinutes()
    {
        QFETCH(int, minutes);
        auto tab = readyTab();
        // Set straight in the profile, with no Start in between, so no scenario can replace the
        // number before the timer function reads it.
        tab->Profile->AutoExportMinutes = minutes;
        startAutoExportTimer(*tab);
        QCOMPARE(tab->AutoExportTimer, nullptr);
    }

    void hugeMinutesStartTheLongestTimer()
    {
        auto tab = readyTab();
        tab->Profile->AutoExportMinutes = 1000000;
        // 1000000 minutes would be 60000000000 ms, so the capped period is used, a little under 25
        // days.
        startAutoExportTimer(*tab);
        QVERIFY(tab->AutoExportTimer->isActive());
        QCOMPARE(tab->AutoExportTimer->interval(), 2147483647);
    }

    void aTickWritesACsvReport()
    {
        auto tab = readyTab();
        // The folder must hold no report beforehand, or the single file counted after the tick
        // would prove nothing.
        const QStringList before = QDir(home.path()).entryList({ QStringLiteral("*.csv") });
        QVERIFY(before.isEmpty());

        onAutoExportTick(*tab);

        const QStringList after = QDir(home.path()).entryList({ QStringLiteral("*.csv") });
        QCOMPARE(after.size(), 1);
        QVERIFY(readAll(QDir(home.path()).filePath(after[0])).startsWith("time,aux_a,aux_b,"));
    }
};

// The generated code is included below because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(AnalysisRunTest)
#include "tst_analysis_run.moc"
