/*
 * Checks the numbers and texts that the analysis derives from a sweep. The plain functions for
 * channel peaks, percentiles and frequency text are called directly with tables of limits, ties
 * and NaN. The tick, the badge and the test alert work on a hand-built tab, whose fields and
 * labels are read back afterwards. Expected texts are compared in full, so rounding, units and
 * spacing all count. Tests named with _data fill the rows for the test of the same name.
 */
#include "hand_built_tab.h"

#include "analysis/analysis_profile.h"
#include "analysis/analysis_update.h"
#include "analysis/frequency_format.h"

#include <QtTest>
#include <cstring>
#include <limits>

using ChannelLevels = QMap<qint32, double>;

static const double nanLevel = std::numeric_limits<double>::quiet_NaN();

// Five points across channel 6 with levels -90 to -50, not in order, so a
// percentile that forgets to sort picks the wrong level.
static FrequencyList fivePoints()
{
    // By the rule of 5 MHz steps from 2407 MHz these give 6 up to 6.8, rounded down to channel 6,
    // so a whole sweep ends in a single bar.
    return { mhz(2437), mhz(2438), mhz(2439), mhz(2440), mhz(2441) };
}

// Holds no state of its own: each test or row that needs a tab builds one locally, so no history
// or badge carries over.
class TestAnalysisUpdate : public QObject {
    Q_OBJECT

private slots:
    void channelOfEachFrequency_data()
    {
        QTest::addColumn<quint64>("hz");
        QTest::addColumn<qint32>("channel"); // 0: no bar at all

        // In the 2.4 GHz band the channel is (MHz - 2407) / 5 rounded down, from 2412 up to but
        // not including 2485. So 2481 gives 74 / 5 = 14.8, which is 14. Around 5 GHz it is (MHz -
        // 5000) / 5, so 5180 gives 36, and 5004 comes to 0 and gets no bar.
        QTest::newRow("2411 MHz") << mhz(2411) << 0;
        // One Hz below the limit, to show that the limit is tested in Hz and not after rounding to
        // MHz.
        QTest::newRow("just under 2412 MHz") << mhz(2412) - 1 << 0;
        QTest::newRow("2412 MHz") << mhz(2412) << 1;
        QTest::newRow("2416.999999 MHz") << mhz(2417) - 1 << 1;
        QTest::newRow("2417 MHz") << mhz(2417) << 2;
        QTest::newRow("2481 MHz") << mhz(2481) << 14;
        QTest::newRow("2483 MHz") << mhz(2483) << 15;
        // An exception to the rule of steps: 77 / 5 would give 15, but from 2484 MHz up to just
        // under 2485 MHz the answer is 14. The row above it, 2483, does follow the rule.
        QTest::newRow("2484 MHz") << mhz(2484) << 14;
        QTest::newRow("2484.999999 MHz") << mhz(2485) - 1 << 14;
        QTest::newRow("2485 MHz") << mhz(2485) << 0;
        QTest::newRow("5000 MHz") << mhz(5000) << 0;
        QTest::newRow("5004 MHz") << mhz(5004) << 0;
        QTest::newRow("5005 MHz") << mhz(5005) << 1;
        QTest::newRow("5180 MHz") << mhz(5180) << 36;
        QTest::newRow("5895 MHz") << mhz(5895) << 179;
        // The upper band ends with 5895 MHz itself; 5896 would otherwise still come out as channel
        // 179.
        QTest::newRow("5896 MHz") << mhz(5896) << 0;
        QTest::newRow("largest frequency") << std::numeric_limits<quint64>::max() << 0;
    }
    void channelOfEachFrequency()
    {
        QFETCH(quint64, hz);
        QFETCH(qint32, channel);
        const ChannelLevels peaks = peakPerChannel({ hz }, { -55.5 });
        ChannelLevels expected;
        // A frequency outside the bands must leave the map empty. An entry under channel 0 would
        // fail the comparison.
        if (channel != 0)
            expected.insert(channel, -55.5);
        QCOMPARE(peaks, expected);
    }

    void highestLevelPerChannel_data()
    {
        QTest::addColumn<LevelList>("levels");
        QTest::addColumn<ChannelLevels>("expected");

        // The first two points are on channel 6, the third on channel 11.
        QTest::newRow("higher second")
            << LevelList { -60, -50, -70 } << ChannelLevels { { 6, -50 }, { 11, -70 } };
        QTest::newRow("higher first")
            << LevelList { -50, -60, -70 } << ChannelLevels { { 6, -50 }, { 11, -70 } };
        // NaN compares false with everything, so a NaN taken as the first peak would never be
        // replaced by a plain "greater than". This row and the next put it on either side of a
        // real level.
        QTest::newRow("NaN before a level")
            << LevelList { nanLevel, -65, -70 } << ChannelLevels { { 6, -65 }, { 11, -70 } };
        QTest::newRow("NaN after a level")
            << LevelList { -65, nanLevel, -70 } << ChannelLevels { { 6, -65 }, { 11, -70 } };
        // A channel with nothing but NaN is left out of the map and does not appear with a NaN or
        // a floor value.
        QTest::newRow("NaN alone on its channel")
            << LevelList { -65, -66, nanLevel } << ChannelLevels { { 6, -65 } };
        // Lists of different lengths give no peaks at all, not the peaks of the part that matches.
        QTest::newRow("one level short") << LevelList { -60, -50 } << ChannelLevels {};
    }
    void highestLevelPerChannel()
    {
        QFETCH(LevelList, levels);
        // QFETCH is a macro and would split QMap<qint32, double> at its comma, so the type has to
        // come in through the alias.
        QFETCH(ChannelLevels, expected);
        const FrequencyList frequencies { mhz(2437), mhz(2439), mhz(2462) };
        QCOMPARE(peakPerChannel(frequencies, levels), expected);
    }

    void percentile_data()
    {
        QTest::addColumn<LevelList>("levels");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");

        // Sorted, these are -90, -80, -70, -60, -50, and the index is p times 4, rounded. For p
        // 0.2 that is 0.8, so index 1 and -80.
        const LevelList shuffled { -60, -90, -50, -70, -80 };
        QTest::newRow("p 0") << shuffled << 0.0 << -90.0;
        QTest::newRow("p 1") << shuffled << 1.0 << -50.0;
        QTest::newRow("p 0.5") << shuffled << 0.5 << -70.0;
        QTest::newRow("p 0.375, halfway goes up") << shuffled << 0.375 << -70.0;
        // 0.125 x 4 = 0.5 goes up to index 1. Rounding to even would give index 0 and -90, so this
        // row tells the two apart, whereas 0.375 gives 1.5 and index 2 either way.
        QTest::newRow("p 0.125, halfway goes up") << shuffled << 0.125 << -80.0;
        QTest::newRow("p 0.2") << shuffled << 0.2 << -80.0;
        QTest::newRow("p below 0") << shuffled << -0.5 << -90.0;
        QTest::newRow("p above 1") << shuffled << 1.5 << -50.0;
        // A p that is not a number counts as 0 and picks the lowest level, just as a p below 0
        // does.
        QTest::newRow("p NaN") << shuffled << nanLevel << -90.0;
        QTest::newRow("empty") << LevelList {} << 0.5 << 0.0;
        QTest::newRow("one level") << LevelList { -42 } << 0.5 << -42.0;
        // NaN counts as the plot floor, -100 dBm.
        QTest::newRow("NaN is the floor at p 0")
            << LevelList { -60, nanLevel, -50 } << 0.0 << -100.0;
        // With NaN as -100 the sorted list is -120, -100, -50, so the middle is -100. The real
        // -120 stays below the floor and is not raised to it.
        QTest::newRow("NaN is the floor at p 0.5")
            << LevelList { nanLevel, -120, -50 } << 0.5 << -100.0;
        QTest::newRow("NaN is the floor at p 1")
            << LevelList { nanLevel, -120, nanLevel } << 1.0 << -100.0;
        QTest::newRow("only NaN") << LevelList { nanLevel, nanLevel } << 0.5 << -100.0;
    }
    void percentile()
    {
        QFETCH(LevelList, levels);
        QFETCH(double, p);
        QFETCH(double, expected);
        // Shares its data with levels until one of them is written to. A change made through
        // levels would detach it, and this copy would keep the old values.
        const LevelList before = levels;
        QCOMPARE(levelPercentile(levels, p), expected);
        // The caller's list stays as it was (compared bit for bit, NaN too).
        QCOMPARE(levels.size(), before.size());
        // The size comparison has to come first, or this could read past the end of a shorter
        // list. Comparing with == would not do, as NaN is not equal to itself.
        QVERIFY(std::memcmp(levels.constData(), before.constData(),
                    sizeof(double) * static_cast<size_t>(levels.size()))
            == 0);
    }

    void statusLine_data()
    {
        QTest::addColumn<LevelList>("levels");
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("line");

        const LevelList five { -60, -90, -50, -70, -80 };
        // Three of the five levels, -70, -60 and -50, are at or above -70, hence 60 %. The 20th
        // percentile is index 0.2 x 4 = 0.8, rounded to 1, so -80.
        QTest::newRow("level at the threshold is occupied")
            << five << true << -70.0
            << "20th pct. -80.0 dBm \u00b7 Peak -50.0 dBm \u00b7 Occupied 60.0 % \u00b7 CPU load "
               "n/a";
        QTest::newRow("threshold above every level") << five << true << -49.5
                                                     << "20th pct. -80.0 dBm \u00b7 Peak -50.0 dBm "
                                                        "\u00b7 Occupied 0.0 % \u00b7 CPU load n/a";
        // Without a profile the limit is -80 dBm, which four of the five levels reach. The
        // threshold column is not used in this row.
        QTest::newRow("no profile: -80 dBm") << five << false << 0.0
                                             << "20th pct. -80.0 dBm \u00b7 Peak -50.0 dBm \u00b7 "
                                                "Occupied 80.0 % \u00b7 CPU load n/a";
        // NaN stands in as -100 for the percentile, so index 1 of the sorted list is -90. It is
        // still not counted as occupied, although the threshold is -100 too: four of five give 80
        // %.
        QTest::newRow("NaN first is never the peak nor occupied")
            << LevelList { nanLevel, -90, -50, -70, -80 } << true << -100.0
            << "20th pct. -90.0 dBm \u00b7 Peak -50.0 dBm \u00b7 Occupied 80.0 % \u00b7 CPU load "
               "n/a";
        QTest::newRow("only NaN") << LevelList { nanLevel, nanLevel, nanLevel, nanLevel, nanLevel }
                                  << true << -100.0
                                  << "20th pct. -100.0 dBm \u00b7 Peak -100.0 dBm \u00b7 Occupied "
                                     "0.0 % \u00b7 CPU load n/a";
        // 15 of 16 levels at -97.25: the percentile; one of 16 occupied: 6.25 %.
        LevelList ties(16, -97.25);
        // The values -97.25, -40.25 and 6.25 are exact in binary, so they are true ties; rounding
        // away from zero would print 97.3, 40.3 and 6.3. There are 16 levels to five frequencies
        // here, which shows that the line is worked out from the levels alone.
        ties[7] = -40.25;
        QTest::newRow("exact ties round to even")
            << ties << true << -50.0
            << "20th pct. -97.2 dBm \u00b7 Peak -40.2 dBm \u00b7 Occupied 6.2 % \u00b7 CPU load "
               "n/a";
        QTest::newRow("negative zero keeps its sign")
            << LevelList(5, -0.0) << true << -100.0
            << "20th pct. -0.0 dBm \u00b7 Peak -0.0 dBm \u00b7 Occupied 100.0 % \u00b7 CPU load "
               "n/a";
    }
    void statusLine()
    {
        QFETCH(LevelList, levels);
        QFETCH(bool, hasProfile);
        QFETCH(double, threshold);
        QFETCH(QString, line);
        HandBuiltTab t;
        // Rows without a profile leave the tab's pointer as the hand-built tab has it, so the
        // fallback limit is what gets tested.
        if (hasProfile) {
            t.Tab.Profile = std::make_shared<AnalysisProfile>();
            t.Tab.Profile->LevelThreshold = threshold;
        }
        analysisTick(t.Tab, fivePoints(), levels);
        QCOMPARE(t.Tab.StatusLabel->text(), line);
    }

    void tickKeepsTheSweepAndItsPeaks()
    {
        HandBuiltTab t;
        const FrequencyList frequencies = fivePoints();
        const LevelList levels { -60, -90, -50, -70, -80 };
        analysisTick(t.Tab, frequencies, levels);
        // The very lists, shared rather than copied.
        QCOMPARE(t.Tab.LastSweep.Freqs.constData(), frequencies.constData());
        // Comparing the data pointers shows that the tab holds the same buffer. That lasts only as
        // long as neither side writes to its list, since a write would detach it.
        QCOMPARE(t.Tab.LastSweep.Levels.constData(), levels.constData());
        QCOMPARE(t.Tab.LastSweep.CenterHz, quint64(0));
        QVERIFY(t.Tab.LastSweep.Time.isValid());
        // All five points are on channel 6, so only the highest level, -50, remains.
        QCOMPARE(t.Tab.ChannelPeaks, (ChannelLevels { { 6, -50 } }));
        QCOMPARE(t.Tab.SweepHistory, QVector<LevelList> { levels });
    }

    void emptyListChangesNothing_data()
    {
        QTest::addColumn<FrequencyList>("frequencies");
        QTest::addColumn<LevelList>("levels");
        // One empty list is enough to make a pass do nothing, whichever of the two it is.
        QTest::newRow("no levels") << fivePoints() << LevelList {};
        QTest::newRow("no frequencies") << FrequencyList {} << LevelList { -60, -90 };
    }
    void emptyListChangesNothing()
    {
        QFETCH(FrequencyList, frequencies);
        QFETCH(LevelList, levels);
        HandBuiltTab t;
        // A real pass comes first, so there is a line, a time, a history entry and a peak that the
        // second call could wrongly overwrite or clear.
        analysisTick(t.Tab, fivePoints(), { -60, -90, -50, -70, -80 });
        const QString line = t.Tab.StatusLabel->text();
        const QDateTime time = t.Tab.LastSweep.Time;

        analysisTick(t.Tab, frequencies, levels);
        QCOMPARE(t.Tab.StatusLabel->text(), line);
        QCOMPARE(t.Tab.SweepHistory.size(), 1);
        QCOMPARE(t.Tab.LastSweep.Time, time);
        QCOMPARE(t.Tab.LastSweep.Levels, (LevelList { -60, -90, -50, -70, -80 }));
        QCOMPARE(t.Tab.ChannelPeaks, (ChannelLevels { { 6, -50 } }));
    }

    void indicatorForeground_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("styleSheet");

        // The text is dark from lightness 140 upwards and white below. For a grey the lightness is
        // the channel value itself: 0x8c is 140 and 0x8b is 139.
        QTest::newRow("lightness 140") << "#8c8c8c"
                                       << "QLabel { background-color: #8c8c8c; color: #1a1a1a; "
                                          "border-radius: 4px; padding: 2px 8px; }";
        QTest::newRow("lightness 139") << "#8b8b8b"
                                       << "QLabel { background-color: #8b8b8b; color: #ffffff; "
                                          "border-radius: 4px; padding: 2px 8px; }";
        // The name is used to work out the lightness but goes into the style sheet as it was
        // given, not turned into a hex value.
        QTest::newRow("named colour") << "white"
                                      << "QLabel { background-color: white; color: #1a1a1a; "
                                         "border-radius: 4px; padding: 2px 8px; }";
        // A name that is no colour still goes into the style sheet unchanged, and the text colour
        // is then white, as on a dark background.
        QTest::newRow("not a colour") << "no such colour"
                                      << "QLabel { background-color: no such colour; color: "
                                         "#ffffff; border-radius: 4px; padding: 2px 8px; }";
    }
    void indicatorForeground()
    {
        QFETCH(QString, colour);
        QFETCH(QString, styleSheet);
        HandBuiltTab t;
        setIndicator(t.Tab, "Some state", colour);
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString("Some state"));
        QCOMPARE(t.Tab.IndicatorLabel->styleSheet(), styleSheet);
    }

    void testAlertKeepsTheAlertColour()
    {
        HandBuiltTab t;
        // One point 40 dB above the others: a finding, so the badge alerts.
        analysisTick(t.Tab, fivePoints(), { -90, -90, -50, -90, -90 });
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString("Alert"));
        // The red has lightness (198 + 40) / 2 = 119, below 140, hence the white text.
        const QString alertStyle = "QLabel { background-color: #c62828; color: #ffffff; "
                                   "border-radius: 4px; padding: 2px 8px; }";
        QCOMPARE(t.Tab.IndicatorLabel->styleSheet(), alertStyle);
        // Kept as a number to compare with, so the test does not depend on how many findings that
        // sweep gives.
        const int findings = t.Tab.FindingsByTitle.size();

        showTestAlert(t.Tab);
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString("Test alert"));
        QCOMPARE(t.Tab.IndicatorLabel->styleSheet(), alertStyle);
        QCOMPARE(
            t.Tab.StatusBar->currentMessage(), QString("Test alert only: nothing was detected."));
        // The test alert touches the badge and the status bar only. It adds no finding, and the
        // history still holds just the one sweep from the tick above.
        QCOMPARE(t.Tab.FindingsByTitle.size(), findings);
        QCOMPARE(t.Tab.SweepHistory.size(), 1);

        // The next quiet pass puts the badge back to idle.
        analysisTick(t.Tab, fivePoints(), { -90, -90, -90, -90, -90 });
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString("Idle"));
        QCOMPARE(t.Tab.IndicatorLabel->styleSheet(),
            QString("QLabel { background-color: #d9d9d9; color: #1a1a1a; border-radius: 4px; "
                    "padding: 2px 8px; }"));
    }

    void frequencyText_data()
    {
        QTest::addColumn<quint64>("hz");
        QTest::addColumn<QString>("text");

        // The unit changes exactly at 1000, 1000000 and 1000000000. Plain Hz are printed without
        // decimals, the larger units with three.
        QTest::newRow("0 Hz") << quint64(0) << "0 Hz";
        QTest::newRow("999 Hz") << quint64(999) << "999 Hz";
        QTest::newRow("1 kHz") << quint64(1000) << "1.000 kHz";
        QTest::newRow("999999 Hz") << quint64(999999) << "999.999 kHz";
        QTest::newRow("1 MHz") << quint64(1000000) << "1.000 MHz";
        QTest::newRow("2437 MHz") << mhz(2437) << "2.437 GHz";
        // 3.3125 lies exactly between 3.312 and 3.313, and the even last digit wins. In the 2.4375
        // GHz row the same rule goes up, to 2.438.
        QTest::newRow("3312500 Hz, a tie, to even") << quint64(3312500) << "3.312 MHz";
        QTest::newRow("1062500 Hz, a tie, to even") << quint64(1062500) << "1.062 MHz";
        QTest::newRow("2437500000 Hz, a tie, to even") << quint64(2437500000) << "2.438 GHz";
        // The unit is chosen before rounding: the value is still below 1 GHz, so 999.9995 is
        // rounded within MHz and is not moved on to "1.000 GHz".
        QTest::newRow("999999500 Hz carries into a new digit")
            << quint64(999999500) << "1000.000 MHz";
        QTest::newRow("1 GHz") << quint64(1000000000) << "1.000 GHz";
        // One more than a signed 64-bit integer can hold, so a detour through a signed type would
        // show up here as a negative number.
        QTest::newRow("2^63 Hz") << quint64(9223372036854775808ULL) << "9223372036.855 GHz";
        QTest::newRow("2^64 - 1 Hz")
            << std::numeric_limits<quint64>::max() << "18446744073.710 GHz";
    }
    void frequencyText()
    {
        QFETCH(quint64, hz);
        QFETCH(QString, text);
        QCOMPARE(formatFrequency(hz), text);
    }
};

// The macro defines main(), so this file has to be linked into a test program of its own, apart
// from the other test files.
QTEST_MAIN(TestAnalysisUpdate)
#include "tst_analysis_update.moc"
