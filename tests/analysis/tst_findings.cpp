/*
 * Checks how level sweeps turn into findings and how those appear in the table. The detection
 * functions are first called directly with small hand-made lists, then through analysisTick, which
 * also fills the sweep history, the indicator and the status bar. The later tests skip detection
 * and pass ready findings to mergeFinding, which files them by title in FindingsByTitle;
 * FindingsList and the table rows must follow that map in title order. Expected column widths are
 * not written down but taken from a second table that Qt fits itself, so they hold for whatever
 * font is in use.
 */
#include "analysis_fixture.h"
#include "hand_built_tab.h"

#include "analysis/analysis_update.h"
#include "analysis/findings.h"

#include <QHeaderView>
#include <QtTest>
#include <algorithm>
#include <limits>

using History = QVector<LevelList>;
using Bins = QVector<qint32>;
using Merges = QVector<Finding>;
using Rows = QVector<QStringList>;
// QFETCH moves Merges through QVariant, so its element type must be known to Qt's meta-type
// system; Qt handles the vector around it.
Q_DECLARE_METATYPE(Finding)

static const double nanLevel = std::numeric_limits<double>::quiet_NaN();
// With 16 points the centre index is 16 / 2 = 8. Bumps at 5 and 9 lie on either side of it, so a
// title that names the centre cannot be confused with one that names the peak.
static constexpr int pointCount = 16;

// 2437 to 2452 MHz in 1 MHz steps; the centre point is 2445 MHz.
static FrequencyList sixteenPoints()
{
    FrequencyList frequencies;
    for (int i = 0; i < pointCount; ++i)
        frequencies.append(mhz(2437 + static_cast<quint64>(i)));
    return frequencies;
}

// A flat sweep with a 3 dB bump at one point: too small for the excess and
// strong-point checks, so only the unstable-peak check can see it.
static LevelList bumpAt(int index)
{
    // The mean is -90 + 3 / 16 = -89.8125 dBm, so the bump stands 2.8125 dB above it. The rows
    // further down put the limits at 15 dB for the excess and 20 dB for the strong point. The
    // index must lie in 0 to 15.
    LevelList levels(pointCount, -90.0);
    levels[index] = -87.0;
    return levels;
}

// One sweep per index, oldest first: { 5, 5, 9, 9 } gives four sweeps whose peak moves once.
static History bumpsAt(const QVector<int>& indexes)
{
    History history;
    for (int index : indexes)
        history.append(bumpAt(index));
    return history;
}

static QStringList titlesOf(const QVector<Finding>& findings)
{
    QStringList titles;
    for (const Finding& f : findings)
        titles.append(f.Title);
    return titles;
}

// A cell without an item yields a marker text, so a column that was not filled shows up as a
// readable mismatch instead of a null dereference.
static QStringList rowTexts(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(row, column);
        texts.append(item ? item->text() : QStringLiteral("<no item>"));
    }
    return texts;
}

static Rows tableTexts(const QTableWidget* table)
{
    Rows rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows.append(rowTexts(table, row));
    return rows;
}

// A finding as the producer hands it in; the times play no part in the table.
static Finding shown(const QString& title, qint32 kind, quint64 hz, double level, double occupancy,
    double score, const QString& note)
{
    // The values are matched to the fields by position: the 0 is TemplateValue and the two {} are
    // FirstSeen and LastSeen. Reordering the fields of Finding would shift them without a compile
    // error wherever the types convert.
    return Finding { title, kind, hz, 0, level, occupancy, {}, {}, score, note };
}

// A fitted column is at least as wide as its header, so the table under test and the one it is
// compared with must carry the same labels.
static const QStringList findingsHeaderLabels { "Title", "Kind", "Frequency", "Level (dBm)",
    "Occupancy", "Score", "Note" };

// Qt's own answer: a table filled afresh with the texts and fitted whole.
static void verifyFullFitWidths(const QTableWidget* table, const Rows& texts)
{
    QTableWidget fresh(texts.size(), 7);
    // Widths depend on the font, and the table under test may have been given another one, as in
    // aNewFontIsMeasuredAgain.
    fresh.setFont(table->font());
    fresh.setHorizontalHeaderLabels(findingsHeaderLabels);
    // -1 lets the fit look at every row instead of stopping at the default limit, which matters
    // for the 1100 rows of manyRowsAreFittedWhole.
    fresh.horizontalHeader()->setResizeContentsPrecision(-1);
    for (int row = 0; row < texts.size(); ++row)
        for (int column = 0; column < 7; ++column)
            fresh.setItem(row, column, new QTableWidgetItem(texts.at(row).at(column)));
    fresh.resizeColumnsToContents();
    // A failing QVERIFY2 marks the test as failed but returns from this helper only; the calling
    // test carries on after it.
    for (int column = 0; column < 7; ++column)
        QVERIFY2(table->columnWidth(column) == fresh.columnWidth(column),
            qPrintable(QStringLiteral("column %1: %2 px, a full fit gives %3 px")
                           .arg(column)
                           .arg(table->columnWidth(column))
                           .arg(fresh.columnWidth(column))));
}

class TestFindings : public QObject {
    Q_OBJECT

private slots:
    // A point that held the peak in two of four sweeps is reported, one that held it in three is
    // not. So "5 5 9 9" gives both points but "5 5 5 9" only the 9.
    void transientBins_data()
    {
        QTest::addColumn<History>("history");
        QTest::addColumn<Bins>("bins");

        QTest::newRow("5 5 9 9") << bumpsAt({ 5, 5, 9, 9 }) << Bins { 5, 9 };
        QTest::newRow("5 5 5 9") << bumpsAt({ 5, 5, 5, 9 }) << Bins { 9 };
        QTest::newRow("9 5 5 5") << bumpsAt({ 9, 5, 5, 5 }) << Bins { 9 };
        QTest::newRow("5 5 5 5") << bumpsAt({ 5, 5, 5, 5 }) << Bins {};
        // The peak moves every time, yet three sweeps are too few for a verdict.
        QTest::newRow("three sweeps") << bumpsAt({ 5, 9, 7 }) << Bins {};
        QTest::newRow("all equal: point 0 every time")
            << History(4, LevelList(pointCount, -70.0)) << Bins {};

        // Points 5 and 9 are equally high in each sweep. Counting the first one gives 5 5 5 5, a
        // steady peak.
        History twoEqualMaxima = bumpsAt({ 5, 5, 5, 5 });
        for (LevelList& levels : twoEqualMaxima)
            levels[9] = -87.0;
        QTest::newRow("equal maxima count the first") << twoEqualMaxima << Bins {};

        // Comparisons with NaN are false, so a search that starts with point 0 as its maximum
        // would stay there and report 0 as a new peak. Point 5 has to be found all the same.
        History nanFirst = bumpsAt({ 5, 5, 5, 5 });
        nanFirst[3][0] = nanLevel;
        QTest::newRow("NaN before the peak") << nanFirst << Bins {};

        // Two sweeps without a peak come before three with the peak at 5. Taken as point 0, they
        // would make it look like a peak that comes and goes.
        History noPeak = bumpsAt({ 5, 5, 5 });
        noPeak.prepend(LevelList(pointCount, nanLevel));
        noPeak.prepend(LevelList {});
        QTest::newRow("empty and NaN-only sweeps have no peak") << noPeak << Bins {};
    }
    void transientBins()
    {
        QFETCH(History, history);
        QFETCH(Bins, bins);
        Bins found = transientPeakBins(history);
        // The order of the returned points is not part of what is tested, so they are sorted
        // before the comparison.
        std::sort(found.begin(), found.end());
        QCOMPARE(found, bins);
    }

    // The same patterns as above, now sent sweep by sweep through analysisTick, so the history it
    // collects is tested as well.
    void unstablePeakThroughUpdates_data()
    {
        QTest::addColumn<QVector<int>>("peaks");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("badge");

        // The title names the centre point, 2445 MHz, and not the peaks at 2442 MHz (point 5) and
        // 2446 MHz (point 9). A peak that keeps moving thus stays one finding instead of adding a
        // new title each time.
        const QStringList unstable { "Unstable peak at 2445000000 Hz" };
        QTest::newRow("5 5 9 9") << QVector<int> { 5, 5, 9, 9 } << unstable << "Alert";
        QTest::newRow("5 5 5 9") << QVector<int> { 5, 5, 5, 9 } << unstable << "Alert";
        QTest::newRow("5 5 5 5") << QVector<int> { 5, 5, 5, 5 } << QStringList {} << "Idle";
        QTest::newRow("three sweeps") << QVector<int> { 5, 9, 7 } << QStringList {} << "Idle";
    }
    void unstablePeakThroughUpdates()
    {
        QFETCH(QVector<int>, peaks);
        QFETCH(QStringList, titles);
        QFETCH(QString, badge);
        // Each row needs a tab of its own, because the sweep history carries over from one tick to
        // the next.
        HandBuiltTab t;
        for (int peak : peaks)
            analysisTick(t.Tab, sixteenPoints(), bumpAt(peak));
        QCOMPARE(t.Tab.FindingsByTitle.keys(), titles);
        QCOMPARE(t.Tab.IndicatorLabel->text(), badge);
        QCOMPARE(t.Tab.FindingsTable->rowCount(), titles.size());
    }

    // The first value tells whether the excess is above 15 dB, the second how far above: (excess -
    // 15) / 10, capped at 1.
    void excessScore_data()
    {
        QTest::addColumn<LevelList>("levels");
        QTest::addColumn<bool>("fires");
        QTest::addColumn<double>("score");

        // One point of x over n - 1 points of 0: the excess is x (n - 1) / n.
        QTest::newRow("empty") << LevelList {} << false << 0.0;
        QTest::newRow("all equal") << LevelList(4, -70.0) << false << 0.0;
        // 20 * 3 / 4 = 15 dB. The limit has to be exceeded; meeting it is not enough.
        QTest::newRow("exactly at the threshold") << LevelList { 20, 0, 0, 0 } << false << 0.0;
        // 20.5 * 3 / 4 = 15.375 dB, so the score is 0.375 / 10 = 0.0375.
        QTest::newRow("just above") << LevelList { 0, 20.5, 0, 0 } << true << 0.0375;
        // 25 * 4 / 5 = 20 dB, which is 5 dB over the limit and scores 5 / 10 = 0.5.
        QTest::newRow("half a span above") << LevelList { 0, 0, 25, 0, 0 } << true << 0.5;
        // 40 * 7 / 8 = 35 dB would score 20 / 10 = 2 and is capped at 1.
        QTest::newRow("two spans above") << LevelList { 0, 0, 0, 0, 0, 0, 0, 40 } << true << 1.0;
        QTest::newRow("far above") << LevelList { 0, 0, 0, 0, 0, 0, 0, 400 } << true << 1.0;
        // One NaN makes the mean NaN and no comparison with it holds, so the check stays silent
        // although 40 stands out clearly.
        QTest::newRow("NaN level") << LevelList { 0, 0, 0, nanLevel, 0, 0, 0, 40 } << false << 0.0;
    }
    void excessScore()
    {
        QFETCH(LevelList, levels);
        QFETCH(bool, fires);
        QFETCH(double, score);
        const std::pair<bool, double> result = peakExcessScore(levels);
        QCOMPARE(result.first, fires);
        // QCOMPARE allows doubles a small relative error, which is nothing at all around zero:
        // rows that expect 0.0 need an exact zero.
        QCOMPARE(result.second, score);
    }

    // When the check does not fire the index is 0, which is also a valid point, so callers have to
    // look at the flag first.
    void strongPoint_data()
    {
        QTest::addColumn<LevelList>("levels");
        QTest::addColumn<bool>("fires");
        QTest::addColumn<qint32>("index");

        QTest::newRow("empty") << LevelList {} << false << 0;
        // The mean is 60 / 8 = 7.5, so both maxima stand 22.5 dB above it, over the limit of 20
        // dB. Point 2 wins over point 3.
        QTest::newRow("equal maxima give the first")
            << LevelList { 0, 0, 30, 30, 0, 0, 0, 0 } << true << 2;
        // The mean is 5 and the peak stands exactly 20 dB above it; as with the excess, meeting
        // the limit does not fire.
        QTest::newRow("exactly at the threshold") << LevelList { 0, 0, 0, 0, 25 } << false << 0;
        QTest::newRow("NaN level") << LevelList { nanLevel, 0, 0, 30, 0, 0, 0, 0 } << false << 0;
    }
    void strongPoint()
    {
        QFETCH(LevelList, levels);
        QFETCH(bool, fires);
        QFETCH(qint32, index);
        const std::pair<bool, qint32> result = peakBinAboveMean(levels);
        QCOMPARE(result.first, fires);
        QCOMPARE(result.second, index);
    }

    // The mean comes from the levels passed in, while the values counted against it come from the
    // whole history. The share is the number of values at least 6 dB above that mean, divided by
    // the number of all values.
    void occupancy_data()
    {
        QTest::addColumn<History>("history");
        QTest::addColumn<LevelList>("levels");
        QTest::addColumn<double>("share");

        // Mean -82.5 dBm, so levels from -76.5 dBm on are occupied.
        const LevelList current { -90, -90, -90, -60 };
        // The first sweep has one occupied value (-60), the second two (-76.5 and -70), which
        // makes 3 / 8 = 0.375.
        QTest::newRow("a level at the threshold counts")
            << History { current, { -76.5, -80, -70, -90 } } << current << 0.375;
        // The four NaN values enlarge the total but not the count: 1 / 8 = 0.125.
        QTest::newRow("NaN is counted, never occupied")
            << History { current, LevelList(4, nanLevel) } << current << 0.125;
        QTest::newRow("NaN mean occupies nothing")
            << History { { -60, -60 } } << LevelList { -90, nanLevel } << 0.0;
        // The mean is -90 and the limit -84 dBm, so both values of -60 count.
        QTest::newRow("everything occupied")
            << History { { -60, -60 } } << LevelList { -90, -90 } << 1.0;
        QTest::newRow("no history") << History {} << current << 0.0;
        QTest::newRow("no levels") << History { current } << LevelList {} << 0.0;
        // There are sweeps but no values, so the total is zero; the share must be 0 and not the
        // NaN of 0 / 0.
        QTest::newRow("only empty lists") << History { {}, {} } << current << 0.0;
    }
    void occupancy()
    {
        QFETCH(History, history);
        QFETCH(LevelList, levels);
        QFETCH(double, share);
        QCOMPARE(occupancyAboveMean(history, levels), share);
    }

    // Each sweep is 1 dB higher than the one before, from -90 to -70 dBm, so its level tells which
    // one it is. The 21st pushes out the -90 sweep: -89 is then the oldest and -70 the newest, at
    // the end of the list.
    void historyKeepsTheLatestTwenty()
    {
        HandBuiltTab t;
        for (int n = 0; n < 21; ++n)
            analysisTick(t.Tab, sixteenPoints(), LevelList(pointCount, -90.0 + n));
        QCOMPARE(t.Tab.SweepHistory.size(), 20);
        QCOMPARE(t.Tab.SweepHistory.first(), LevelList(pointCount, -89.0));
        QCOMPARE(t.Tab.SweepHistory.last(), LevelList(pointCount, -70.0));
    }

    void detectedRowsShowTheirValues()
    {
        HandBuiltTab t;
        // Seven points at -80 dBm and one at -40 dBm: mean -75, excess 35.
        FrequencyList frequencies;
        // Eight points have their centre at index 4, 2438 MHz, the very point that gets -40 dBm
        // below. That is why both titles name the same frequency here; threeChecksOfOneSweep tells
        // them apart.
        for (quint64 m = 2434; m <= 2441; ++m)
            frequencies.append(mhz(m));
        analysisTick(t.Tab, frequencies, { -80, -80, -80, -80, -40, -80, -80, -80 });

        // One sweep is not enough history for the unstable-peak check, so only the other two add a
        // row.
        QCOMPARE(t.Tab.FindingsTable->rowCount(), 2);
        // The occupancy limit is -75 + 6 = -69 dBm and one value of eight reaches it: 12.5 %. The
        // excess of 35 dB gives the capped score of 100 %. The strong point in the next row shows
        // 0.0 % occupancy for the same sweep.
        QCOMPARE(rowTexts(t.Tab.FindingsTable, 0),
            (QStringList { "Level excess at 2438000000 Hz", "Level excess", "2.438 GHz",
                "-40.0 dBm", "12.5 %", "100.0 %",
                "Highest level stands far above the sweep mean" }));
        QCOMPARE(rowTexts(t.Tab.FindingsTable, 1),
            (QStringList { "Strong point at 2438000000 Hz", "Strong point", "2.438 GHz",
                "-40.0 dBm", "0.0 %", "75.0 %", "One point stands far above the sweep mean" }));
        QCOMPARE(t.Tab.FindingsList.size(), 2);
        QCOMPARE(t.Tab.FindingsList.at(0).Title, QString("Level excess at 2438000000 Hz"));
        QCOMPARE(t.Tab.FindingsList.at(0).Kind, 1);
        QCOMPARE(t.Tab.FindingsList.at(1).Kind, 2);
        QCOMPARE(t.Tab.StatusBar->currentMessage(),
            QString("Signals found in the latest sweep: see the findings table."));
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString("Alert"));
    }

    // Three sweeps peak at point 5, then one at point 9, the "5 5 5 9" pattern. The last one also
    // stands far above its mean, so one tick must add all three findings.
    void threeChecksOfOneSweep()
    {
        HandBuiltTab t;
        for (int peak : { 5, 5, 5 })
            analysisTick(t.Tab, sixteenPoints(), bumpAt(peak));
        LevelList strong = bumpAt(9);
        // The mean is (15 * -90 - 40) / 16 = -86.875 dBm, so the peak stands 46.875 dB above it
        // and passes both limits.
        strong[9] = -40;
        analysisTick(t.Tab, sixteenPoints(), strong);

        // The excess and the unstable peak name the centre, 2445 MHz; only the strong point names
        // its own place, 2437 + 9 = 2446 MHz.
        QCOMPARE(t.Tab.FindingsByTitle.keys(),
            (QStringList { "Level excess at 2445000000 Hz", "Strong point at 2446000000 Hz",
                "Unstable peak at 2445000000 Hz" }));
        QCOMPARE(t.Tab.FindingsByTitle.value("Level excess at 2445000000 Hz").FreqHz,
            quint64(2445000000));
        QCOMPARE(t.Tab.FindingsByTitle.value("Unstable peak at 2445000000 Hz").FreqHz,
            quint64(2445000000));
        QCOMPARE(t.Tab.FindingsByTitle.value("Unstable peak at 2445000000 Hz").Level, -40.0);
        QCOMPARE(t.Tab.FindingsTable->rowCount(), 3);
        QCOMPARE(rowTexts(t.Tab.FindingsTable, 2),
            (QStringList { "Unstable peak at 2445000000 Hz", "Unstable peak", "2.445 GHz",
                "-40.0 dBm", "0.0 %", "50.0 %",
                "The strongest point moves between recent sweeps" }));
    }

    void titlesAndFrequencies_data()
    {
        QTest::addColumn<FrequencyList>("frequencies");
        QTest::addColumn<LevelList>("levels");
        QTest::addColumn<QStringList>("titles");

        // A signed 64-bit conversion would print such a value as negative, and a double, whose
        // steps are 2048 wide at this size, would lose the + 1 of the centre point.
        const quint64 high = 10000000000000000000ULL; // above 2^63
        QTest::newRow("above 2^63 Hz")
            << FrequencyList { high, high + 1, high + 2 } << LevelList { -90, -30, -90 }
            << QStringList { "Level excess at 10000000000000000001 Hz",
                   "Strong point at 10000000000000000001 Hz" };
        // Six levels meet three frequencies, and the maximum at index 5 has no frequency. The
        // strong point is then left out instead of being read past the end, while the excess still
        // names the centre, 2438 MHz.
        QTest::newRow("strongest point beyond the frequencies")
            << FrequencyList { mhz(2437), mhz(2438), mhz(2439) }
            << LevelList { -90, -90, -90, -90, -90, -30 }
            << QStringList { "Level excess at 2438000000 Hz" };
    }
    void titlesAndFrequencies()
    {
        QFETCH(FrequencyList, frequencies);
        QFETCH(LevelList, levels);
        QFETCH(QStringList, titles);
        Sweep sweep { frequencies, levels, QDateTime::currentDateTime(),
            frequencies.at(frequencies.size() / 2) };
        // The history holds this one sweep only, so the unstable-peak check cannot add a third
        // title.
        const QVector<Finding> findings = detectFindings(sweep, { levels }, frequencies);
        QCOMPARE(titlesOf(findings), titles);
        // Index 1 is the centre of three points, 3 / 2 = 1, in both rows.
        QCOMPARE(findings.first().FreqHz, frequencies.at(1));
        // A finding just made has been seen once, so both times are the same. They only move apart
        // when a later finding is merged into it.
        QCOMPARE(findings.first().FirstSeen, findings.first().LastSeen);
    }

    // Both findings have the same title and differ in everything else. Kind, frequency,
    // TemplateValue, FirstSeen and the note stay as first merged; level, occupancy, score and
    // LastSeen come from the newer one.
    void mergeKeepsTheIdentity()
    {
        HandBuiltTab t;
        const QDateTime first(QDate(2024, 5, 1), QTime(10, 0, 0));
        const QDateTime later(QDate(2024, 5, 1), QTime(10, 5, 0));
        mergeFinding(t.Tab,
            Finding { "Carrier near 2.4 GHz", 4, 2400000000ULL, 9, -50, 0.25, first, first, 0.1,
                "first note" });
        mergeFinding(t.Tab,
            Finding {
                "Carrier near 2.4 GHz", 5, 1ULL, 10, -40, 0.5, later, later, 0.9, "second note" });

        QCOMPARE(t.Tab.FindingsByTitle.size(), 1);
        const Finding kept = t.Tab.FindingsByTitle.value("Carrier near 2.4 GHz");
        QCOMPARE(kept.Kind, 4);
        QCOMPARE(kept.FreqHz, quint64(2400000000));
        QCOMPARE(kept.TemplateValue, qint64(9));
        QCOMPARE(kept.FirstSeen, first);
        QCOMPARE(kept.Note, QString("first note"));
        QCOMPARE(kept.Level, -40.0);
        QCOMPARE(kept.Occupancy, 0.5);
        QCOMPARE(kept.LastSeen, later);
        QCOMPARE(kept.Score, 0.9);
        QCOMPARE(t.Tab.FindingsList.size(), 1);
        QCOMPARE(t.Tab.FindingsTable->rowCount(), 1);
        QCOMPARE(rowTexts(t.Tab.FindingsTable, 0),
            (QStringList { "Carrier near 2.4 GHz", "Carrier", "2.400 GHz", "-40.0 dBm", "50.0 %",
                "90.0 %", "first note" }));
    }

    // Cells keep their items between refreshes; the column widths must
    // still be those of a table filled afresh and fitted as a whole.
    void columnsFitTheirTexts()
    {
        HandBuiltTab t;
        Finding a { "A long title for a finding from the producer", 4, 2400000000ULL, 0, -40, 0.5,
            {}, {}, 0.25, "A note that is much longer than any other text of its row" };
        Finding b { "Short", 1, 999ULL, 0, -60, 0, {}, {}, 1, "Note" };
        // The vector holds copies, so the changes made to a further down do not reach the entries
        // already in it.
        QVector<Finding> merges { a, b };
        a.Level = -100.25; // a wider level text
        merges.append(a);
        a.Level = -5; // and a narrower one again
        a.Occupancy = 1;
        merges.append(a);

        QTableWidget fresh(0, 7);
        for (const Finding& f : merges) {
            mergeFinding(t.Tab, f);
            const QTableWidget* table = t.Tab.FindingsTable;
            // This deletes the items of the previous round but keeps the row count, which the next
            // line brings in step.
            fresh.clearContents();
            fresh.setRowCount(table->rowCount());
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < 7; ++column)
                    fresh.setItem(
                        row, column, new QTableWidgetItem(table->item(row, column)->text()));
            fresh.resizeColumnsToContents();
            // Compared after every merge and not just at the end, since a width left over from one
            // step could be hidden by the next.
            for (int column = 0; column < 7; ++column)
                QCOMPARE(table->columnWidth(column), fresh.columnWidth(column));
        }
        QCOMPARE(rowTexts(t.Tab.FindingsTable, 0),
            (QStringList { "A long title for a finding from the producer", "Carrier", "2.400 GHz",
                "-5.0 dBm", "100.0 %", "25.0 %",
                "A note that is much longer than any other text of its row" }));
    }

    // A merge changes only its own row and fits the columns from what it
    // measured; the table must still show what a table refreshed whole
    // shows: rows in title order, their texts, and the widths of a full fit,
    // which take the widest remaining cell when the widest shrinks and the
    // header's own width when it is wider than every cell.
    void tableFollowsMerges_data()
    {
        // Each row is a series of merges that begins with the same three findings; the ones added
        // after them make the case. The expected rows are the state after the last merge.
        QTest::addColumn<Merges>("merges");
        QTest::addColumn<int>("resizedColumn"); // by hand, before the last merge; -1: none
        QTest::addColumn<int>("resizedWidth");
        QTest::addColumn<Rows>("rows");

        const Finding carrier
            = shown("Carrier at 2437000000 Hz", 4, 2437000000ULL, -50, 0.25, 0.5, "Steady carrier");
        const Finding interference
            = shown("Interference at 2462000000 Hz", 6, 2462000000ULL, -60, 0.5, 0.75, "Bursts");
        const Finding wideband
            = shown("Wideband signal at 5180000000 Hz", 5, 5180000000ULL, -70, 1, 1, "Wide");
        // Deliberately not in title order, so the table has to sort: Carrier, Interference,
        // Wideband.
        const Merges fixture { wideband, carrier, interference };
        // The finding is taken by value, so the originals stay as they are and can be changed
        // again from the same start. Title and kind are kept, which makes the result an update of
        // a row and not a new one.
        auto with = [](Finding f, double level, double score) {
            f.Level = level;
            f.Score = score;
            return f;
        };

        const QStringList carrierRow { "Carrier at 2437000000 Hz", "Carrier", "2.437 GHz",
            "-50.0 dBm", "25.0 %", "50.0 %", "Steady carrier" };
        const QStringList interferenceRow { "Interference at 2462000000 Hz", "Interference",
            "2.462 GHz", "-60.0 dBm", "50.0 %", "75.0 %", "Bursts" };
        const QStringList widebandRow { "Wideband signal at 5180000000 Hz", "Wideband signal",
            "5.180 GHz", "-70.0 dBm", "100.0 %", "100.0 %", "Wide" };

        QTest::newRow("three findings")
            << fixture << -1 << 0 << Rows { carrierRow, interferenceRow, widebandRow };
        // The new row goes in at the top and moves all others down, so anything remembered by row
        // number has to move along.
        QTest::newRow("a new title before all")
            << fixture
                + Merges { shown(
                    "Another signal at 2412000000 Hz", 0, 2412000000ULL, -80, 0, 0.1, "Seen once") }
            << -1 << 0
            << Rows { { "Another signal at 2412000000 Hz", "Other", "2.412 GHz", "-80.0 dBm",
                          "0.0 %", "10.0 %", "Seen once" },
                   carrierRow, interferenceRow, widebandRow };
        // Lands at row 1, between Carrier and Interference, and brings a longer title than theirs.
        QTest::newRow("a new and longer title in between")
            << fixture
                + Merges { shown("Drifting carrier with a long name at 2447000000 Hz", 4,
                    2447000000ULL, -55, 0.5, 0.5, "Moves") }
            << -1 << 0
            << Rows { carrierRow,
                   { "Drifting carrier with a long name at 2447000000 Hz", "Carrier", "2.447 GHz",
                       "-55.0 dBm", "50.0 %", "50.0 %", "Moves" },
                   interferenceRow, widebandRow };
        QTest::newRow("a new title after all")
            << fixture
                + Merges { shown("Zigbee at 2480000000 Hz", 7, 2480000000ULL, -65, 0.1, 0.2,
                    "A note longer than every other note of the table") }
            << -1 << 0
            << Rows { carrierRow, interferenceRow, widebandRow,
                   { "Zigbee at 2480000000 Hz", "Other", "2.480 GHz", "-65.0 dBm", "10.0 %",
                       "20.0 %", "A note longer than every other note of the table" } };
        const QStringList carrierWide { "Carrier at 2437000000 Hz", "Carrier", "2.437 GHz",
            "-123456.7 dBm", "25.0 %", "50.0 %", "Steady carrier" };
        // This makes one row the widest of the level column, so the column has to grow.
        QTest::newRow("a level grows wider")
            << fixture + Merges { with(carrier, -123456.7, 0.5) } << -1 << 0
            << Rows { carrierWide, interferenceRow, widebandRow };
        const QStringList carrierNarrow { "Carrier at 2437000000 Hz", "Carrier", "2.437 GHz",
            "-5.0 dBm", "25.0 %", "50.0 %", "Steady carrier" };
        // The row that set the width shrinks to "-5.0 dBm", so the column has to fall back to the
        // widest of the texts still there.
        QTest::newRow("the widest level shrinks back")
            << fixture + Merges { with(carrier, -123456.7, 0.5), with(carrier, -5, 0.5) } << -1 << 0
            << Rows { carrierNarrow, interferenceRow, widebandRow };
        const QStringList interferenceWide { "Interference at 2462000000 Hz", "Interference",
            "2.462 GHz", "-123456.7 dBm", "50.0 %", "75.0 %", "Bursts" };
        // Two rows share the greatest width. When the carrier shrinks, the interference row still
        // needs all of it.
        QTest::newRow("one of two widest levels shrinks")
            << fixture
                + Merges { with(carrier, -123456.7, 0.5), with(interference, -123456.7, 0.75),
                      with(carrier, -5, 0.5) }
            << -1 << 0 << Rows { carrierNarrow, interferenceWide, widebandRow };
        // Only when the second of the two shrinks as well may the column become narrower.
        QTest::newRow("both widest levels shrink")
            << fixture
                + Merges { with(carrier, -123456.7, 0.5), with(interference, -123456.7, 0.75),
                      with(carrier, -5, 0.5), with(interference, -6, 0.75) }
            << -1 << 0
            << Rows { carrierNarrow,
                   { "Interference at 2462000000 Hz", "Interference", "2.462 GHz", "-6.0 dBm",
                       "50.0 %", "75.0 %", "Bursts" },
                   widebandRow };
        // All scores drop to "0.0 %" one after the other, until the header is what sets the width
        // of the column.
        QTest::newRow("scores fall below their header")
            << fixture
                + Merges { with(carrier, -50, 0), with(interference, -60, 0),
                      with(wideband, -70, 0) }
            << -1 << 0
            << Rows { { "Carrier at 2437000000 Hz", "Carrier", "2.437 GHz", "-50.0 dBm", "25.0 %",
                          "0.0 %", "Steady carrier" },
                   { "Interference at 2462000000 Hz", "Interference", "2.462 GHz", "-60.0 dBm",
                       "50.0 %", "0.0 %", "Bursts" },
                   { "Wideband signal at 5180000000 Hz", "Wideband signal", "5.180 GHz",
                       "-70.0 dBm", "100.0 %", "0.0 %", "Wide" } };
        const QStringList widebandLower { "Wideband signal at 5180000000 Hz", "Wideband signal",
            "5.180 GHz", "-71.0 dBm", "100.0 %", "100.0 %", "Wide" };
        // The merge changes a level text while column 0 was the one resized, so refitting only the
        // columns whose text changed would leave it at 40 pixels.
        QTest::newRow("a column narrowed by hand is fitted again")
            << fixture + Merges { with(wideband, -71, 1) } << 0 << 40
            << Rows { carrierRow, interferenceRow, widebandLower };
        QTest::newRow("a column widened by hand is fitted again")
            << fixture + Merges { with(wideband, -71, 1) } << 6 << 400
            << Rows { carrierRow, interferenceRow, widebandLower };
        // The same finding again: no text differs, yet the width set by hand must not survive the
        // merge.
        QTest::newRow("a merge that changes no text fits a hand-sized column")
            << fixture + Merges { carrier } << 1 << 300
            << Rows { carrierRow, interferenceRow, widebandRow };
    }
    void tableFollowsMerges()
    {
        QFETCH(Merges, merges);
        QFETCH(int, resizedColumn);
        QFETCH(int, resizedWidth);
        QFETCH(Rows, rows);
        HandBuiltTab t;
        QTableWidget* table = t.Tab.FindingsTable;
        table->setHorizontalHeaderLabels(findingsHeaderLabels);
        for (int n = 0; n < merges.size(); ++n) {
            // Resizing waits for the last merge, because an earlier one would already fit the
            // column again and leave nothing to test.
            if (n == merges.size() - 1 && resizedColumn >= 0) {
                table->horizontalHeader()->resizeSection(resizedColumn, resizedWidth);
                // Makes sure that the header took the new width. If it had refused, the merge
                // would have nothing to repair and the row would prove nothing.
                QCOMPARE(table->columnWidth(resizedColumn), resizedWidth);
            }
            mergeFinding(t.Tab, merges.at(n));
        }

        QCOMPARE(tableTexts(table), rows);
        QStringList titles;
        for (const Finding& f : t.Tab.FindingsList)
            titles.append(f.Title);
        QStringList firstColumn;
        for (const QStringList& row : rows)
            firstColumn.append(row.first());
        // FindingsList must run in step with the rows, so that a row number finds the same finding
        // in both.
        QCOMPARE(titles, firstColumn);
        verifyFullFitWidths(table, rows);
    }

    // Qt's fit measures 1,000 rows unless told to measure all; the merges
    // fit every row of the program's own table, wherever its widest text is,
    // and they find the place of each title among many.
    void manyRowsAreFittedWhole()
    {
        AnalysisFixture fixture;
        fixture.build();
        AnalysisTab& tab = *fixture.Tab;
        constexpr int count = 1100;
        // Every title once, in a scattered order (7 and 1100 share no factor).
        for (int n = 0; n < count; ++n) {
            // n = 0, 1, 2 give 0, 7, 14, and n = 157 gives 1099, the title with the longest note.
            // That one is merged early but ends in the last row, beyond the first 1000 that Qt
            // measures by default.
            const int i = n * 7 % count;
            const QString note
                = i == count - 1 ? "The last note is the longest note of them all" : "Seen before";
            mergeFinding(tab,
                shown(
                    QString::asprintf("Finding %04d", i), 4, 2437000000ULL, -50, 0.25, 0.5, note));
        }
        Rows rows;
        // Four digits with leading zeros make text order equal number order, so row i holds title
        // i.
        for (int i = 0; i < count; ++i)
            rows.append({ QString::asprintf("Finding %04d", i), "Carrier", "2.437 GHz", "-50.0 dBm",
                "25.0 %", "50.0 %",
                i == count - 1 ? "The last note is the longest note of them all" : "Seen before" });
        QCOMPARE(tableTexts(tab.FindingsTable), rows);
        verifyFullFitWidths(tab.FindingsTable, rows);

        // Qt's own fit of the table, as a double click on a column's edge
        // asks for it, agrees.
        QVector<int> widths;
        // The widths are saved first, since the fit below overwrites them.
        for (int column = 0; column < 7; ++column)
            widths.append(tab.FindingsTable->columnWidth(column));
        tab.FindingsTable->resizeColumnsToContents();
        for (int column = 0; column < 7; ++column)
            QCOMPARE(tab.FindingsTable->columnWidth(column), widths.at(column));
        fixture.reset();
    }

    // A font change (the user's desktop settings) changes every width; the
    // next merge fits the columns to the texts in the new font.
    void aNewFontIsMeasuredAgain()
    {
        HandBuiltTab t;
        QTableWidget* table = t.Tab.FindingsTable;
        table->setHorizontalHeaderLabels(findingsHeaderLabels);
        mergeFinding(t.Tab,
            shown("Carrier at 2437000000 Hz", 4, 2437000000ULL, -50, 0.25, 0.5, "Steady carrier"));
        QFont larger = table->font();
        larger.setPointSize(larger.pointSize() * 2);
        table->setFont(larger);
        // Only the level text differs from the first merge. The other columns keep their texts but
        // need new widths too, so a width remembered for a text is valid for one font only.
        mergeFinding(t.Tab,
            shown("Carrier at 2437000000 Hz", 4, 2437000000ULL, -51, 0.25, 0.5, "Steady carrier"));

        verifyFullFitWidths(table,
            { { "Carrier at 2437000000 Hz", "Carrier", "2.437 GHz", "-51.0 dBm", "25.0 %", "50.0 %",
                "Steady carrier" } });
    }

    // Findings put into the map without a table refresh, as the benchmarks
    // fill it, are shown all the same after the next merge.
    void aMapAheadOfTheTableIsShownWhole()
    {
        HandBuiltTab t;
        t.Tab.FindingsTable->setHorizontalHeaderLabels(findingsHeaderLabels);
        mergeFinding(t.Tab, shown("B", 1, 999ULL, -60, 0, 1, "Note"));
        const Finding early = shown("A", 2, 1000ULL, -61, 0.5, 0.5, "Put in directly");
        // The map now holds two findings while the table still has one row, and A belongs above B.
        // The next merge cannot just insert its own row; it has to notice the difference and
        // rebuild.
        t.Tab.FindingsByTitle.insert(early.Title, early);
        mergeFinding(t.Tab, shown("C", 3, 1000000ULL, -62, 1, 0, "Merged"));

        // The frequencies also show where the unit changes: 999 stays in Hz, 1000 becomes 1.000
        // kHz and 1000000 becomes 1.000 MHz.
        const Rows rows { { "A", "Strong point", "1.000 kHz", "-61.0 dBm", "50.0 %", "50.0 %",
                              "Put in directly" },
            { "B", "Level excess", "999 Hz", "-60.0 dBm", "0.0 %", "100.0 %", "Note" },
            { "C", "Unstable peak", "1.000 MHz", "-62.0 dBm", "100.0 %", "0.0 %", "Merged" } };
        QCOMPARE(tableTexts(t.Tab.FindingsTable), rows);
        QCOMPARE(t.Tab.FindingsList.size(), 3);
        QCOMPARE(t.Tab.FindingsList.at(0).Title, QString("A"));
        verifyFullFitWidths(t.Tab.FindingsTable, rows);
    }

    // The benchmarks empty the map and fill it anew between runs: the rows
    // that went must not keep their widths in the fit.
    void aRefreshAfterFewerFindingsForgetsTheRest()
    {
        HandBuiltTab t;
        t.Tab.FindingsTable->setHorizontalHeaderLabels(findingsHeaderLabels);
        mergeFinding(t.Tab, shown("A", 1, 999ULL, -60, 0, 1, "Note"));
        mergeFinding(t.Tab,
            shown("B with the longest title", 2, 1000ULL, -123456.7, 0.5, 0.5,
                "The longest note of the table"));
        // Whoever changes the map directly has to call refreshFindingsTable afterwards. B held the
        // widest title, level and note, so all three columns must shrink.
        t.Tab.FindingsByTitle.remove("B with the longest title");
        refreshFindingsTable(t.Tab);

        const Rows rows { { "A", "Level excess", "999 Hz", "-60.0 dBm", "0.0 %", "100.0 %",
            "Note" } };
        QCOMPARE(tableTexts(t.Tab.FindingsTable), rows);
        verifyFullFitWidths(t.Tab.FindingsTable, rows);
    }

    // 1 to 6 have names of their own. Whatever lies outside, on either side, reads "Other", so an
    // unknown kind still gets a row.
    void kindNames_data()
    {
        QTest::addColumn<qint32>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Other";
        QTest::newRow("1") << 1 << "Level excess";
        QTest::newRow("2") << 2 << "Strong point";
        QTest::newRow("3") << 3 << "Unstable peak";
        QTest::newRow("4") << 4 << "Carrier";
        QTest::newRow("5") << 5 << "Wideband signal";
        QTest::newRow("6") << 6 << "Interference";
        QTest::newRow("7") << 7 << "Other";
        QTest::newRow("-1") << -1 << "Other";
    }
    void kindNames()
    {
        QFETCH(qint32, kind);
        QFETCH(QString, name);
        HandBuiltTab t;
        Finding f;
        f.Title = "From the producer";
        f.Kind = kind;
        mergeFinding(t.Tab, f);
        QCOMPARE(t.Tab.FindingsTable->item(0, 1)->text(), name);
    }

    // Columns 2 to 5 as printf shows them: exact binary ties go to the even
    // digit and a negative zero keeps its sign.
    void numberColumns_data()
    {
        QTest::addColumn<quint64>("hz");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("occupancy");
        QTest::addColumn<double>("score");
        QTest::addColumn<QStringList>("texts");

        // 3312500 Hz is 3.3125 MHz, a tie that binary holds exactly: the even digit gives 3.312,
        // rounding up would give 3.313. In the same way -97.25 gives -97.2, 6.25 gives 6.2 and
        // 81.25 gives 81.2.
        QTest::newRow("ties round to even")
            << quint64(3312500) << -97.25 << 0.0625 << 0.8125
            << QStringList { "3.312 MHz", "-97.2 dBm", "6.2 %", "81.2 %" };
        // 1.0625 GHz is a tie as well. 9.99 % rounds up to 10.0 % and 99.995 % to 100.0 %, both
        // one digit longer than before.
        QTest::newRow("giga tie, negative zero, carry into a new digit")
            << quint64(1062500000) << -0.0 << 0.0999 << 0.99995
            << QStringList { "1.062 GHz", "-0.0 dBm", "10.0 %", "100.0 %" };
        // A producer may hand in levels that are no numbers.
        QTest::newRow("NaN and infinity")
            << quint64(2437) << -nanLevel << std::numeric_limits<double>::infinity() << -0.0
            << QStringList { "2.437 kHz", "nan dBm", "inf %", "-0.0 %" };
    }
    void numberColumns()
    {
        QFETCH(quint64, hz);
        QFETCH(double, level);
        QFETCH(double, occupancy);
        QFETCH(double, score);
        QFETCH(QStringList, texts);
        HandBuiltTab t;
        Finding f;
        f.Title = "From the producer";
        f.FreqHz = hz;
        f.Level = level;
        f.Occupancy = occupancy;
        f.Score = score;
        mergeFinding(t.Tab, f);
        // mid(2, 4) takes columns 2 to 5: frequency, level, occupancy and score.
        QCOMPARE(rowTexts(t.Tab.FindingsTable, 0).mid(2, 4), texts);
    }

    // A test alert must not leave a finding behind, and sweeps without a signal must bring the
    // indicator back to idle. Flat sweeps have no excess, and their first maximum is point 0 each
    // time, so no check fires.
    void quietSweepsEndATestAlert()
    {
        HandBuiltTab t;
        showTestAlert(t.Tab);
        for (int n = 0; n < 5; ++n)
            analysisTick(t.Tab, sixteenPoints(), LevelList(pointCount, -70.0));
        QVERIFY(t.Tab.FindingsByTitle.isEmpty());
        QCOMPARE(t.Tab.FindingsTable->rowCount(), 0);
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString("Idle"));
    }
};

// Tables and fonts need a full QApplication, so a main for a QCoreApplication would not do here.
QTEST_MAIN(TestFindings)
#include "tst_findings.moc"
