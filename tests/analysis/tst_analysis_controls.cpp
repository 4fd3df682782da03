/*
 * Works the controls of an analysis tab and checks what follows in the widgets, the status bar,
 * the computed sweep and the session log. The test framework calls init and cleanup around each
 * test and each data row, so every one starts with a fresh tab. The fixture itself, with its
 * temporary home directory, lives as long as the test object, so files written by one test are
 * still there for the next.
 */
#include "analysis_fixture.h"

#include "analysis/band_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QtTest>

namespace {

// Stands in the status bar when a test begins; finding it afterwards shows that no other message
// took its place.
const QString marker = QStringLiteral("(earlier message)");
const QString highWarning = QStringLiteral("High sensitivity: weak signals may become findings.");
const QString lowWarning
    = QStringLiteral("Low sensitivity: only very strong signals will be reported.");
const QString wifiMessage
    = QStringLiteral("Wi-Fi mode: every scan is analysed as a frequency grid.");
const QString sweepMessage
    = QStringLiteral("Sweep mode: sweeps from the sweep producer are analysed.");

// A scan with a single network. The tests that use it look at the number of grid points and the
// first frequency, not at the level or channel set here.
NetworkList oneNetwork()
{
    auto n = std::make_shared<Network>();
    n->Ssid = QStringLiteral("Cafe");
    n->Level = -45;
    n->Channel = 6;
    return { n };
}

} // namespace

class TestAnalysisControls : public QObject {
    Q_OBJECT

    AnalysisFixture Fixture;
    // Borrowed from the fixture, and valid only from init until cleanup, which drops the fixture's
    // hold on the tab.
    AnalysisTab* Tab = nullptr;

    // Takes the number as in the button's name, 1 to 4, so 1 picks index 0; other numbers are out
    // of range.
    QPushButton* quickButton(int number) const
    {
        return QVector<QPushButton*> { Tab->QuickButton1, Tab->QuickButton2, Tab->QuickButton3,
            Tab->QuickButton4 }[number - 1];
    }
    // Renames the second entry and then selects it. The text must be in place before the index
    // changes, since the change is what makes the tab read it. The list must not stand on that
    // entry already, because a combo box signals nothing when its index stays the same.
    void chooseMode(const QString& text)
    {
        Tab->ModeCombo->setItemText(1, text);
        Tab->ModeCombo->setCurrentIndex(1);
    }

private slots:
    void init()
    {
        Fixture.build();
        Tab = Fixture.Tab.get();
        // Written after the build, so it also replaces any message shown while the page was set
        // up.
        Tab->StatusBar->showMessage(marker);
    }
    void cleanup() { Fixture.reset(); }

    // The rows sit on both sides of each threshold: 5 still warns of low sensitivity and 6 does
    // not, 44 is still quiet and 45 warns of high.
    void sliderLabelAndWarnings_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        QTest::newRow("0 is low") << 0 << "Sensitivity: 0" << lowWarning;
        QTest::newRow("5 is low") << 5 << "Sensitivity: 5" << lowWarning;
        QTest::newRow("6 only labels") << 6 << "Sensitivity: 6" << marker;
        QTest::newRow("44 only labels") << 44 << "Sensitivity: 44" << marker;
        QTest::newRow("45 is high") << 45 << "Sensitivity: 45" << highWarning;
        QTest::newRow("50 is high") << 50 << "Sensitivity: 50" << highWarning;
    }
    void sliderLabelAndWarnings()
    {
        QFETCH(int, value);
        QFETCH(QString, label);
        QFETCH(QString, message);
        // A slider signals only a change of value, so the rows that expect a warning rely on the
        // fresh slider standing elsewhere.
        Tab->ParamSlider->setValue(value);
        QCOMPARE(Tab->ParamSliderLabel->text(), label);
        QCOMPARE(Tab->StatusBar->currentMessage(), message);
    }

    // A warning stays until another message replaces it.
    void warningOutlivesTheValue()
    {
        // 47 brings up the high warning; 30 lies between the two thresholds, so only the label
        // follows it.
        Tab->ParamSlider->setValue(47);
        Tab->ParamSlider->setValue(30);
        QCOMPARE(Tab->ParamSliderLabel->text(), QStringLiteral("Sensitivity: 30"));
        QCOMPARE(Tab->StatusBar->currentMessage(), highWarning);
    }

    // Entry 2 is picked while the fields hold 1 and 2, to show that it leaves typed limits alone;
    // entries 1 and 0 then overwrite them. Coming to 0 from 1 makes it a real change, which the
    // combo box needs in order to signal. The marker at the end shows that presets post no
    // message.
    void rangePresets()
    {
        Tab->RangeStartEdit->setText(QStringLiteral("1"));
        Tab->RangeEndEdit->setText(QStringLiteral("2"));
        Tab->RangePresetCombo->setCurrentIndex(2);
        QCOMPARE(Tab->RangeStartEdit->text(), QStringLiteral("1"));
        QCOMPARE(Tab->RangeEndEdit->text(), QStringLiteral("2"));
        Tab->RangePresetCombo->setCurrentIndex(1);
        QCOMPARE(Tab->RangeStartEdit->text(), QStringLiteral("5150"));
        QCOMPARE(Tab->RangeEndEdit->text(), QStringLiteral("5850"));
        Tab->RangePresetCombo->setCurrentIndex(0);
        QCOMPARE(Tab->RangeStartEdit->text(), QStringLiteral("2400"));
        QCOMPARE(Tab->RangeEndEdit->text(), QStringLiteral("2485"));
        QCOMPARE(Tab->StatusBar->currentMessage(), marker);
    }

    // Only the scenario and option B differ between buttons; the range is the same for all four,
    // so it is checked in the test body.
    void quickButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("scenario");
        QTest::addColumn<bool>("optionB");
        QTest::newRow("1: first preset") << 1 << 0 << false;
        QTest::newRow("2: channel comparison") << 2 << 2 << false;
        QTest::newRow("3: first preset") << 3 << 0 << false;
        QTest::newRow("4: extended run") << 4 << 1 << true;
    }
    void quickButtons()
    {
        QFETCH(int, button);
        QFETCH(int, scenario);
        QFETCH(bool, optionB);
        Tab->RangePresetCombo->setCurrentIndex(1);
        // Typed after the preset is chosen, because choosing it writes 5150 and 5850 into these
        // fields.
        Tab->RangeStartEdit->setText(QStringLiteral("100"));
        Tab->RangeEndEdit->setText(QStringLiteral("200"));
        // The second click shows that a button sets a state and does not toggle it: option B must
        // still be on after button 4 is pressed twice.
        for (int click = 0; click < 2; ++click) {
            quickButton(button)->click();
            QCOMPARE(Tab->RangeStartEdit->text(), QStringLiteral("2400"));
            QCOMPARE(Tab->RangeEndEdit->text(), QStringLiteral("2485"));
            QCOMPARE(Tab->ScenarioCombo->currentIndex(), scenario);
            QCOMPARE(Tab->OptionCheckB->isChecked(), optionB);
        }
        // The preset choice itself is left alone.
        QCOMPARE(Tab->RangePresetCombo->currentIndex(), 1);
    }

    // The mode is recognised by the exact text of the entry. A difference in case, an outer space
    // or a missing hyphen leaves the tab in the sweep mode.
    void modeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wifi");
        QTest::newRow("exact") << "Wi-Fi" << true;
        QTest::newRow("lower case") << "wi-fi" << false;
        QTest::newRow("upper case") << "WI-FI" << false;
        QTest::newRow("trailing space") << "Wi-Fi " << false;
        QTest::newRow("leading space") << " Wi-Fi" << false;
        QTest::newRow("without hyphen") << "WiFi" << false;
    }
    void modeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, wifi);
        chooseMode(text);
        QCOMPARE(Tab->WiFiMode, wifi);
        // These serve the sweep mode only, so they must be enabled exactly when the Wi-Fi mode is
        // off.
        for (QWidget* w : std::initializer_list<QWidget*> { Tab->StartButton, Tab->SourceCombo,
                 Tab->ParamSlider, Tab->OptionalValueCheck, Tab->OptionalValueEdit,
                 Tab->RangePresetCombo, Tab->RangeStartEdit, Tab->RangeEndEdit })
            QCOMPARE(w->isEnabled(), !wifi);
        // No run has been started, so there is nothing to stop in either mode.
        QVERIFY(!Tab->StopButton->isEnabled());
        QCOMPARE(Tab->BandCombo->isEnabled(), wifi);
        QCOMPARE(Tab->StatusBar->currentMessage(), wifi ? wifiMessage : sweepMessage);
        // Mode-independent controls keep their state.
        for (QWidget* w :
            std::initializer_list<QWidget*> { Tab->OptionCheckA, Tab->OptionCheckB, Tab->ModeCombo,
                Tab->ScenarioCombo, Tab->QuickButton1, Tab->CsvButton, Tab->AlertTestButton })
            QVERIFY(w->isEnabled());
        QVERIFY(!Tab->AuxSourceCheck->isEnabled());
    }

    // Back in the sweep mode the buttons are idle, whatever they were.
    void leavingTheWifiMode()
    {
        chooseMode(QStringLiteral("Wi-Fi"));
        // Switched on by hand so that leaving the mode has something to undo; otherwise the check
        // below could pass without any reset.
        Tab->StopButton->setEnabled(true);
        Tab->ModeCombo->setCurrentIndex(0);
        QVERIFY(!Tab->WiFiMode);
        QVERIFY(Tab->StartButton->isEnabled());
        QVERIFY(!Tab->StopButton->isEnabled());
        QVERIFY(Tab->SourceCombo->isEnabled());
        // A switch that filled the list again without clearing it would show up here as a second
        // entry.
        QCOMPARE(Tab->SourceCombo->count(), 1);
        QVERIFY(!Tab->BandCombo->isEnabled());
        QCOMPARE(Tab->StatusBar->currentMessage(), sweepMessage);
    }

    // Before the first scan there is nothing to analyse.
    void wifiModeBeforeTheFirstScan()
    {
        chooseMode(QStringLiteral("Wi-Fi"));
        QVERIFY(Tab->LastSweep.Freqs.isEmpty());
        QVERIFY(Tab->ChannelPeaks.isEmpty());
        QCOMPARE(Tab->StatusLabel->text(), QStringLiteral("No sweep analysed yet."));
        // The first scan is analysed at once.
        analysisOnScan(*Tab, oneNetwork());
        // One band makes 256 points, and a fresh tab's band begins at 2400 MHz.
        QCOMPARE(Tab->LastSweep.Freqs.size(), 256);
        QCOMPARE(Tab->LastSweep.Freqs.first(), quint64(2400000000ULL));
    }

    // Entering the Wi-Fi mode analyses the latest scan of the sweep mode.
    void wifiModeAnalysesTheLatestScan()
    {
        analysisOnScan(*Tab, oneNetwork());
        // In the sweep mode a scan is remembered but not analysed, so the sweep stays empty until
        // the mode changes.
        QVERIFY(Tab->LastSweep.Freqs.isEmpty());
        chooseMode(QStringLiteral("Wi-Fi"));
        QCOMPARE(Tab->LastSweep.Freqs.size(), 256);
    }

    // Both bands together give 2 x 256 = 512 points and start with the lower band, hence the 2.4
    // GHz first frequency.
    void bandChangeRecomputes_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("points");
        QTest::addColumn<quint64>("first");
        QTest::newRow("5 GHz") << 1 << 256 << quint64(5150000000ULL);
        QTest::newRow("both bands") << 2 << 512 << quint64(2400000000ULL);
    }
    void bandChangeRecomputes()
    {
        QFETCH(int, band);
        QFETCH(int, points);
        QFETCH(quint64, first);
        chooseMode(QStringLiteral("Wi-Fi"));
        analysisOnScan(*Tab, oneNetwork());
        // No scan arrives after this, so the new grid can only come from the band change working
        // on the remembered one.
        Tab->BandCombo->setCurrentIndex(band);
        QCOMPARE(Tab->LastSweep.Freqs.size(), points);
        QCOMPARE(Tab->LastSweep.Freqs.first(), first);
    }

    // A scan is waiting and the index really changes, so empty results show that it is the mode
    // that holds the analysis back.
    void bandChangeInTheSweepModeDoesNothing()
    {
        analysisOnScan(*Tab, oneNetwork());
        Tab->BandCombo->setEnabled(true);
        Tab->BandCombo->setCurrentIndex(2);
        QVERIFY(Tab->LastSweep.Freqs.isEmpty());
        QVERIFY(Tab->ChannelPeaks.isEmpty());
    }

    // Each button reaches its own action: a swapped or missing connection
    // shows another message or none.
    void buttonsReachTheirActions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("Start") << "Start"
                               << "Option A is on: Start saves the settings";
        QTest::newRow("CSV") << "Export CSV"
                             << "CSV report saved to ";
        QTest::newRow("image") << "Export image"
                               << "Image saved to ";
        QTest::newRow("PDF") << "Export PDF"
                             << "PDF saved to ";
        QTest::newRow("test alert")
            << "Test alert"
            << "Test alert only: nothing was detected.";
    }
    void buttonsReachTheirActions()
    {
        QFETCH(QString, button);
        QFETCH(QString, messageStart);
        QPushButton* pressed = nullptr;
        // Found by its caption and not through the tab's fields, so the button pressed is the one
        // a user would read. If two shared a caption, the last one found would be pressed.
        for (QPushButton* b : Tab->Page->findChildren<QPushButton*>())
            if (b->text() == button)
                pressed = b;
        // A failed check leaves the test function, so a missing caption never leads to a click on
        // a null button.
        QVERIFY(pressed != nullptr);
        pressed->click();
        // Only the beginning is compared, as what follows "saved to" can vary from run to run.
        QVERIFY2(Tab->StatusBar->currentMessage().startsWith(messageStart),
            qPrintable(Tab->StatusBar->currentMessage()));
        if (button == QLatin1String("Test alert"))
            QCOMPARE(Tab->IndicatorLabel->text(), QStringLiteral("Test alert"));
    }

    // Start and Stop swap which of them is enabled, and each press adds one line to the session
    // log.
    void startAndStopButtonsSwitchTheRun()
    {
        Tab->OptionCheckA->setChecked(true);
        Tab->StartButton->click();
        QVERIFY(!Tab->StartButton->isEnabled());
        QVERIFY(Tab->StopButton->isEnabled());
        Tab->StopButton->click();
        QVERIFY(Tab->StartButton->isEnabled());
        QVERIFY(!Tab->StopButton->isEnabled());
        // The fixture's constructor points the configuration folder at this temporary home before
        // a tab is built, which keeps the log out of the user's profile.
        QFile log(Fixture.Home.filePath(QStringLiteral("Wi-Fi Analyser/analysis_sessions.log")));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QList<QByteArray> lines = log.readAll().split('\n');
        // The home directory is shared by the whole run, so the exact count also requires that no
        // earlier test left a line in this log.
        QCOMPARE(lines.size(), 3); // two lines and the empty rest after the last line feed
        // The range fields hold MHz and the log holds Hz: 2400 and 2485 become 2400000000 and
        // 2485000000. A stop line carries zeros in their place.
        QVERIFY(lines.at(0).contains(", start, 2400000000, 2485000000, "));
        QVERIFY(lines.at(1).contains(", stop, 0, 0, "));
    }
};

// Supplies a main function with the QApplication that must exist before init can build widgets.
QTEST_MAIN(TestAnalysisControls)
#include "tst_analysis_controls.moc"
