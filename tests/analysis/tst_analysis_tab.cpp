/*
 * Checks how the analysis tab looks and is wired right after it is built, before any sweep has
 * come in. A fixture builds a new tab before each test and drops it afterwards, and the tests read
 * its widgets through a borrowed pointer. Most tests only compare states, texts and parents. The
 * two layout tests show the page at a fixed size, record where a row's widgets sit, change one
 * label and demand that nothing has moved.
 */
#include "analysis_fixture.h"

#include "analysis/analysis_update.h"
#include "analysis/peak_bars.h"
#include "analysis/waterfall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Where each widget of a row sits: left edge and width.
QVector<QPair<int, int>> placesOf(const QWidgetList& widgets)
{
    // Entry i belongs to widget i of the list, which the callers rely on when they compare. The
    // numbers are only current once the layout has been activated.
    QVector<QPair<int, int>> places;
    for (QWidget* w : widgets)
        places.append({ w->x(), w->width() });
    return places;
}

// Keeps the order shown, so one comparison covers the texts, their order and their number.
QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// The tests share no state beyond the fixture, and that is rebuilt for each of them and for each
// data row.
class TestAnalysisTab : public QObject {
    Q_OBJECT

    AnalysisFixture Fixture;
    // Borrowed from the fixture: set in init() and not to be used after cleanup() has reset it.
    AnalysisTab* Tab = nullptr;

private slots:
    void init()
    {
        Fixture.build();
        Tab = Fixture.Tab.get();
    }
    void cleanup() { Fixture.reset(); }

    // The page shown as wide as in the default window, where the rows have
    // room to spare that a wider or narrower label would shift.
    void showPage()
    {
        Fixture.Parent->resize(1180, 620);
        Tab->Page->setGeometry(0, 0, 1180, 620);
        Fixture.Parent->show();
        // Needs a platform that really exposes windows. Where none appears, this check fails after
        // the time limit.
        QVERIFY(QTest::qWaitForWindowExposed(Fixture.Parent.get()));
        // Lays the widgets out now instead of at the next pass of the event loop, so positions
        // read straight after this call are not stale.
        Tab->MainLayout->activate();
    }

    void startsIdleInTheSweepMode()
    {
        // Of the two run buttons only Start is usable, and the source, band and auxiliary controls
        // are off in this mode.
        QVERIFY(Tab->StartButton->isEnabled());
        QVERIFY(!Tab->StopButton->isEnabled());
        QVERIFY(!Tab->SourceCombo->isEnabled());
        QVERIFY(!Tab->BandCombo->isEnabled());
        QVERIFY(!Tab->AuxSourceCheck->isEnabled());
        QVERIFY(!Tab->AuxSourceCheck->isChecked());
        // The element type is spelled out because the pointers are of different widget classes,
        // from which no common type can be deduced.
        for (QWidget* w :
            std::initializer_list<QWidget*> { Tab->CsvButton, Tab->ImageButton, Tab->PdfButton,
                Tab->AlertTestButton, Tab->RangePresetCombo, Tab->RangeStartEdit, Tab->RangeEndEdit,
                Tab->ParamSlider, Tab->OptionCheckA, Tab->OptionCheckB, Tab->OptionalValueCheck,
                Tab->OptionalValueEdit, Tab->ModeCombo, Tab->ScenarioCombo, Tab->QuickButton1,
                Tab->QuickButton2, Tab->QuickButton3, Tab->QuickButton4 })
            QVERIFY2(w->isEnabled(), qPrintable(w->metaObject()->className()));
        // Nothing has been analysed yet, so the results are empty and no timer exists, but the
        // callbacks and the load sampler must already be in place.
        QVERIFY(!Tab->WiFiMode);
        QVERIFY(Tab->AutoExportTimer == nullptr);
        QVERIFY(Tab->Callbacks);
        QVERIFY(Tab->LoadSampler);
        QVERIFY(Tab->ChannelPeaks.isEmpty());
        QVERIFY(Tab->FindingsByTitle.isEmpty());
        QVERIFY(Tab->LastSweep.Freqs.isEmpty());

        QCOMPARE(Tab->IndicatorLabel->text(), QStringLiteral("Idle"));
        QCOMPARE(Tab->StatusBar->currentMessage(),
            QStringLiteral("Sweep mode: sweeps from the sweep producer are analysed."));
        QCOMPARE(Tab->StatusLabel->text(), QStringLiteral("No sweep analysed yet."));
        // The label shows no number until the slider first moves; sliderLabelKeepsItsRowStill()
        // covers the change to "Sensitivity: 29".
        QCOMPARE(Tab->ParamSliderLabel->text(), QStringLiteral("Sensitivity"));
    }

    void choicesAndTheirFirstItems()
    {
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the QCOMPARE macro. The list with a single item does without them.
        QCOMPARE(itemsOf(Tab->ModeCombo), (QStringList { "Sweeps", "Wi-Fi" }));
        QCOMPARE(itemsOf(Tab->BandCombo), (QStringList { "2.4 GHz", "5 GHz", "Both bands" }));
        QCOMPARE(itemsOf(Tab->SourceCombo), QStringList { "Sweep producer" });
        QCOMPARE(itemsOf(Tab->RangePresetCombo),
            (QStringList { "2.4 GHz band", "5 GHz band", "Custom range" }));
        // Only the number of scenarios is fixed here, not their texts.
        QCOMPARE(Tab->ScenarioCombo->count(), 4);
        for (QComboBox* combo : { Tab->ModeCombo, Tab->BandCombo, Tab->SourceCombo,
                 Tab->RangePresetCombo, Tab->ScenarioCombo })
            QCOMPARE(combo->currentIndex(), 0);
    }

    // No profile file exists, so the defaults show; no preset is applied.
    void defaultProfileInTheControls()
    {
        // The entries show MHz, while the profile behind them stores Hz.
        QCOMPARE(Tab->RangeStartEdit->text(), QStringLiteral("2400"));
        QCOMPARE(Tab->RangeEndEdit->text(), QStringLiteral("2485"));
        QCOMPARE(Tab->OptionalValueEdit->text(), QStringLiteral("1000"));
        QCOMPARE(Tab->ParamSlider->value(), 30);
        QCOMPARE(Tab->ParamSlider->minimum(), 0);
        QCOMPARE(Tab->ParamSlider->maximum(), 50);
        QVERIFY(!Tab->OptionCheckA->isChecked());
        QVERIFY(!Tab->OptionCheckB->isChecked());
        QVERIFY(!Tab->OptionalValueCheck->isChecked());
    }

    void findingsTableHeaders()
    {
        QTableWidget* table = Tab->FindingsTable;
        QCOMPARE(table->rowCount(), 0);
        // Checked before the loop, because a failed comparison leaves the test and so no header
        // beyond the last column is asked for.
        QCOMPARE(table->columnCount(), 7);
        const QStringList expected { "Title", "Kind", "Frequency", "Level (dBm)", "Occupancy",
            "Score", "Note" };
        for (int c = 0; c < 7; ++c)
            QCOMPARE(table->horizontalHeaderItem(c)->text(), expected[c]);
        QVERIFY(!table->toolTip().isEmpty());
    }

    void widgetTree()
    {
        QCOMPARE(Tab->Page->parentWidget(), Fixture.Parent.get());
        QCOMPARE(Tab->Splitter->orientation(), Qt::Horizontal);
        QCOMPARE(Tab->Splitter->count(), 2);
        // The order in the splitter is the order on screen: the waterfall first, then the panel
        // that holds both the peak bars and the findings table.
        QCOMPARE(Tab->Splitter->widget(0), Tab->Waterfall->Widget);
        QWidget* panel = Tab->Splitter->widget(1);
        QCOMPARE(Tab->PeakBars->Widget->parentWidget(), panel);
        QCOMPARE(Tab->FindingsTable->parentWidget(), panel);
        QCOMPARE(Tab->StatusLabel->parentWidget(), Tab->StatusBar);
    }

    // The slider's label is as wide as its widest text from the start, so
    // neither the first move nor a change of digits shifts the row.
    void sliderLabelKeepsItsRowStill()
    {
        showPage();
        // Takes in widgets on both sides of the label, since a wider label could push those after
        // it or squeeze those before it.
        const QWidgetList row { Tab->StartButton, Tab->StopButton, Tab->SourceCombo,
            Tab->RangePresetCombo, Tab->RangeStartEdit, Tab->RangeEndEdit, Tab->ParamSliderLabel,
            Tab->ParamSlider, Tab->ScenarioCombo };
        // Recorded while the label still reads "Sensitivity" without a number, so the very first
        // move is tested as well.
        const auto before = placesOf(row);
        // The slider starts at 30, so 29 is a real change; setting the current value again would
        // send no signal and leave the label as it was. The sequence then crosses between one and
        // two digits both ways: 29 to 0, 9 to 10 and 50 to 1.
        for (int value : { 29, 0, 9, 10, 49, 50, 1 }) {
            Tab->ParamSlider->setValue(value);
            // The new text only marks the layout as out of date. Without this call the old
            // positions would be compared with themselves.
            Tab->MainLayout->activate();
            QCOMPARE(Tab->ParamSliderLabel->text(), QStringLiteral("Sensitivity: %1").arg(value));
            for (int i = 0; i < row.size(); ++i) {
                QCOMPARE(row[i]->x(), before[i].first);
                QCOMPARE(row[i]->width(), before[i].second);
            }
        }
    }

    // The badge keeps the width of its widest state, so scan after scan in
    // the Wi-Fi mode the entry and the boxes beside it stay where they are.
    void badgeKeepsItsRowStill_data()
    {
        // Each row starts from a new tab whose badge reads "Idle", so every state is reached
        // straight from idle and not from the row before it. The last row sets the idle state once
        // more.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::newRow("alert") << "Alert"
                               << "#c62828";
        QTest::newRow("test alert") << "Test alert"
                                    << "#c62828";
        QTest::newRow("error") << "Error"
                               << "#e8a317";
        QTest::newRow("idle again") << "Idle"
                                    << "#d9d9d9";
    }
    void badgeKeepsItsRowStill()
    {
        QFETCH(QString, text);
        QFETCH(QString, colour);
        showPage();
        const QWidgetList row { Tab->OptionCheckA, Tab->OptionCheckB, Tab->AuxSourceCheck,
            Tab->OptionalValueCheck, Tab->OptionalValueEdit, Tab->ModeCombo, Tab->BandCombo,
            Tab->IndicatorLabel };
        const auto before = placesOf(row);
        // Changes the text and the style sheet together, and either could alter the size the label
        // asks for.
        setIndicator(*Tab, text, colour);
        Tab->MainLayout->activate();
        QCOMPARE(Tab->IndicatorLabel->text(), text);
        for (int i = 0; i < row.size(); ++i) {
            QCOMPARE(row[i]->x(), before[i].first);
            QCOMPARE(row[i]->width(), before[i].second);
        }
    }

    // Fifteen controls explain themselves; the others stay quiet.
    void toolTips()
    {
        // Both lists are kept by hand, so a new control has to be added to one of them to be
        // covered.
        for (QWidget* w :
            std::initializer_list<QWidget*> { Tab->StartButton, Tab->StopButton, Tab->ParamSlider,
                Tab->OptionCheckA, Tab->OptionCheckB, Tab->AuxSourceCheck, Tab->OptionalValueCheck,
                Tab->OptionalValueEdit, Tab->ModeCombo, Tab->BandCombo, Tab->ScenarioCombo,
                Tab->CsvButton, Tab->ImageButton, Tab->PdfButton, Tab->AlertTestButton })
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->metaObject()->className()));
        // On failure the message prints the unexpected tip itself, which points to the widget
        // better than its class name would.
        for (QWidget* w : std::initializer_list<QWidget*> { Tab->SourceCombo, Tab->RangePresetCombo,
                 Tab->RangeStartEdit, Tab->RangeEndEdit, Tab->QuickButton1, Tab->QuickButton2,
                 Tab->QuickButton3, Tab->QuickButton4, Tab->ParamSliderLabel, Tab->IndicatorLabel,
                 Tab->StatusLabel })
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->toolTip()));
    }
};

QTEST_MAIN(TestAnalysisTab)
#include "tst_analysis_tab.moc"
