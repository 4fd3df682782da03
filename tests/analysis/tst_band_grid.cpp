/*
 * Checks the modelled Wi-Fi spectrum: how a list of networks becomes levels over 256 frequency
 * points per band, and what the analysis tab derives from it. The grid, the transmit mask, the
 * channel centres and the per-channel averages are free functions, called directly and compared
 * with worked-out results. Two tests go through analysisOnScan instead; they call Fixture.build()
 * first, because they set combo boxes and read the tab's peaks and status bar. A function ending
 * in _data feeds its rows to the test of the same name.
 */
#include "analysis_fixture.h"

#include "analysis/band_grid.h"

#include <QComboBox>
#include <QStatusBar>
#include <QtTest>

namespace {

// Two calls with the same arguments give separate objects with equal contents, which is how a
// channel gets several networks below.
NetworkRef network(qint32 channel, qint32 level)
{
    auto n = std::make_shared<Network>();
    n->Ssid = QStringLiteral("net %1").arg(channel);
    n->Channel = channel;
    n->Level = level;
    return n;
}

// Put in the status bar before a scan, so that silence can be told from a message: if this text is
// still there afterwards, the scan showed nothing.
const QString marker = QStringLiteral("(earlier message)");
const QString deviationText
    = QStringLiteral("A channel's average network level differs from its peak level.");

} // namespace

class TestBandGrid : public QObject {
    Q_OBJECT

    AnalysisFixture Fixture;

private slots:
    // Qt Test runs this after each test function and each data row, so combo box settings and
    // peaks do not carry over to the next one.
    void cleanup() { Fixture.reset(); }

    void shapeByBandText_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QVector<quint64>>("firsts");
        QTest::addColumn<QVector<quint64>>("lasts");
        const QVector<quint64> lo24 { 2400000000ULL }, hi24 { 2485000000ULL };
        QTest::newRow("2.4 GHz") << "2.4 GHz" << lo24 << hi24;
        QTest::newRow("5 GHz") << "5 GHz" << QVector<quint64> { 5150000000ULL }
                               << QVector<quint64> { 5850000000ULL };
        QTest::newRow("both bands")
            << "Both bands" << QVector<quint64> { 2400000000ULL, 5150000000ULL }
            << QVector<quint64> { 2485000000ULL, 5850000000ULL };
        // The band text is matched exactly, case and spaces included. The four rows from here on
        // match none of the spellings above and expect the 2.4 GHz range, even the one that asks
        // for both bands.
        QTest::newRow("lower-case 5 ghz") << "5 ghz" << lo24 << hi24;
        QTest::newRow("both, other case") << "Both Bands" << lo24 << hi24;
        QTest::newRow("5 with a space") << "5 GHz " << lo24 << hi24;
        QTest::newRow("empty") << "" << lo24 << hi24;
    }
    void shapeByBandText()
    {
        QFETCH(QString, band);
        QFETCH(QVector<quint64>, firsts);
        QFETCH(QVector<quint64>, lasts);
        const BandGrid grid = buildBandGrid({}, band);
        // Range r fills points 256 * r to 256 * r + 255, with both ends of the band included, so
        // with both bands the 5 GHz part starts at point 256.
        QCOMPARE(grid.Frequencies.size(), 256 * firsts.size());
        QCOMPARE(grid.Levels.size(), grid.Frequencies.size());
        for (int r = 0; r < firsts.size(); ++r) {
            QCOMPARE(grid.Frequencies[256 * r], firsts[r]);
            QCOMPARE(grid.Frequencies[256 * r + 255], lasts[r]);
        }
        // Without networks every point is at the floor.
        for (double level : grid.Levels)
            QCOMPARE(level, -100.0);
    }

    void pointSpacing()
    {
        const BandGrid grid = buildBandGrid({}, QStringLiteral("2.4 GHz"));
        // 255 steps span 85 MHz, so one step is 333333.33 Hz and the results are cut to whole
        // hertz. Point 254 lies 84666666.67 Hz above the start and is stored as 2484666666; adding
        // a rounded step 254 times would end at 2484666582.
        QCOMPARE(grid.Frequencies[1], quint64(2400333333ULL));
        QCOMPARE(grid.Frequencies[111], quint64(2437000000ULL));
        QCOMPARE(grid.Frequencies[254], quint64(2484666666ULL));
    }

    void transmitMask_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<double>("db");
        QTest::newRow("0 MHz") << 0.0 << true << 0.0;
        QTest::newRow("9 MHz") << 9.0 << true << 0.0;
        QTest::newRow("10 MHz") << 10.0 << true << -10.0;
        QTest::newRow("11 MHz") << 11.0 << true << -20.0;
        // The mask falls in straight lines between its corners: halfway from -20 dB at 11 MHz to
        // -28 dB at 20 MHz lies -24 dB at 15.5 MHz. The rows at 10 and 25 MHz are midpoints in the
        // same way.
        QTest::newRow("15.5 MHz") << 15.5 << true << -24.0;
        QTest::newRow("20 MHz") << 20.0 << true << -28.0;
        QTest::newRow("25 MHz") << 25.0 << true << -34.0;
        QTest::newRow("30 MHz") << 30.0 << true << -40.0;
        // Past 30 MHz there is no value at all, as opposed to 0 dB, which means full power. The db
        // column is not looked at in such rows.
        QTest::newRow("31 MHz") << 31.0 << false << 0.0;
        QTest::newRow("-10 MHz, below the centre") << -10.0 << true << -10.0;
        QTest::newRow("NaN") << qQNaN() << false << 0.0;
    }
    void transmitMask()
    {
        QFETCH(double, offset);
        QFETCH(bool, inside);
        QFETCH(double, db);
        const std::optional<double> mask = transmitMaskDb(offset);
        QCOMPARE(mask.has_value(), inside);
        if (inside)
            QCOMPARE(*mask, db);
    }

    void channelCentres_data()
    {
        QTest::addColumn<qint32>("channel");
        QTest::addColumn<qint64>("hz");
        // Channel 13 is 2407 + 5 * 13 = 2472 MHz, while 14 stands apart at 2484 MHz; channel 36
        // counts from 5000 MHz. The casts are needed because Qt Test wants the streamed type to
        // match the column's type.
        QTest::newRow("1") << 1 << qint64(2412000000);
        QTest::newRow("13") << 13 << qint64(2472000000);
        QTest::newRow("14") << 14 << qint64(2484000000);
        QTest::newRow("36") << 36 << qint64(5180000000);
        QTest::newRow("165") << 165 << qint64(5825000000);
        QTest::newRow("0") << 0 << qint64(0);
        QTest::newRow("-6") << -6 << qint64(0);
        // 5000 + 5 * 2147483647 is 10737423235 MHz, so the product has to be formed in 64 bits.
        QTest::newRow("largest") << std::numeric_limits<qint32>::max() << qint64(10737423235000000);
    }
    void channelCentres()
    {
        QFETCH(qint32, channel);
        QFETCH(qint64, hz);
        QCOMPARE(channelCenterHz(channel), hz);
    }

    // Powers add: one network at -50 dBm, then two, over the -100 dBm floor.
    void networksAddAsPowers()
    {
        // -50 dBm is 1e-5 mW and the floor 1e-10 mW; their sum is -49.99995657 dBm. A second equal
        // network doubles the power, which adds 10 * log10(2) = 3.0103 dB.
        const BandGrid one = buildBandGrid({ network(6, -50) }, QStringLiteral("2.4 GHz"));
        const BandGrid two
            = buildBandGrid({ network(6, -50), network(6, -50) }, QStringLiteral("2.4 GHz"));
        QCOMPARE(one.Frequencies[111], quint64(2437000000ULL));
        QVERIFY(qAbs(one.Levels[111] - -49.99995657) < 1e-6);
        QVERIFY(qAbs(two.Levels[111] - -46.98967833) < 1e-6);
        QVERIFY(qAbs(two.Levels[111] - one.Levels[111] - 3.0103) < 1e-4);
    }

    // Channel 1 at 2412 MHz reaches 2442 MHz (point 126, -40 dB) and no further.
    void spreadEndsAt30Mhz()
    {
        const BandGrid grid = buildBandGrid({ network(1, -50) }, QStringLiteral("2.4 GHz"));
        QCOMPARE(grid.Frequencies[126], quint64(2442000000ULL));
        // -50 dBm less 40 dB is 1e-9 mW; with the floor's 1e-10 mW that makes 1.1e-9 mW, or
        // -89.586 dBm. The next point is 30.33 MHz out and stays exactly at the floor.
        QVERIFY(qAbs(grid.Levels[126] - -89.58607315) < 1e-6);
        QCOMPARE(grid.Levels[127], -100.0);
        QCOMPARE(grid.Levels[255], -100.0);
        // 2412 - 30 MHz lies below the range: the lowest points are reached.
        QVERIFY(grid.Levels[0] > -100.0);
    }

    void networksThatAddNothing_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<qint32>("channel");
        QTest::newRow("channel 0") << "Both bands" << 0;
        QTest::newRow("negative channel") << "Both bands" << -3;
        QTest::newRow("5 GHz channel, 2.4 GHz band") << "2.4 GHz" << 36;
        QTest::newRow("2.4 GHz channel, 5 GHz band") << "5 GHz" << 6;
    }
    void networksThatAddNothing()
    {
        QFETCH(QString, band);
        QFETCH(qint32, channel);
        // The null entry has to be skipped, not read. At -30 dBm the network would stand out
        // clearly if it reached a range it does not belong to.
        const BandGrid grid = buildBandGrid({ network(channel, -30), nullptr }, band);
        for (double level : grid.Levels)
            QCOMPARE(level, -100.0);
    }

    // Both bands: each network shows in its own range only.
    void bothBandsKeepTheirNetworks()
    {
        const BandGrid grid
            = buildBandGrid({ network(36, -60), network(11, -55) }, QStringLiteral("Both bands"));
        // The 5 GHz points lie 700/255 MHz apart: point 11 is 0.196 MHz above
        // channel 36's centre.
        // The mask's top is flat over 18 MHz, so the highest level is the
        // centre's, shared with its neighbours.
        const auto top = [&](int from) {
            // Searches one range's 256 points only, so that a peak in one band cannot hide a wrong
            // one in the other.
            return *std::max_element(grid.Levels.begin() + from, grid.Levels.begin() + from + 256);
        };
        QCOMPARE(grid.Frequencies[186], quint64(2462000000ULL));
        QVERIFY(qAbs(grid.Levels[186] - -55.0) < 1e-3);
        QCOMPARE(grid.Levels[186], top(0));
        QCOMPARE(grid.Frequencies[256 + 11], quint64(5180196078ULL));
        QVERIFY(qAbs(grid.Levels[256 + 11] - -60.0) < 1e-3);
        QCOMPARE(grid.Levels[256 + 11], top(256));
        // Channel 11 does not reach the 5 GHz range, nor 36 the 2.4 GHz one.
        QCOMPARE(grid.Levels[256 + 40], -100.0);
        QCOMPARE(grid.Levels[0], -100.0);
    }

    // In the Wi-Fi mode a strong network is its channel's highest peak.
    void strongNetworkPeaksOnItsChannel()
    {
        Fixture.build();
        AnalysisTab& tab = *Fixture.Tab;
        // The mode has to be chosen before the scan: in this one the scan fills LastSweep and
        // ChannelPeaks from the networks.
        tab.ModeCombo->setCurrentIndex(1);
        analysisOnScan(tab, { network(6, -40), network(13, -90) });
        QCOMPARE(tab.LastSweep.Freqs.size(), 256);
        // A missing channel reads as 0.0 here, which fails the next check.
        const double peak = tab.ChannelPeaks.value(6, 0.0);
        QVERIFY2(qAbs(peak - -40.0) < 1e-4, qPrintable(QString::number(peak)));
        for (double other : tab.ChannelPeaks)
            QVERIFY(other <= peak + 1e-6);
        // Channel 13 lies beyond channel 6's reach (its -90 dBm over the floor);
        // channel 1 sees channel 6's skirt.
        QVERIFY(qAbs(tab.ChannelPeaks.value(13) - -89.58607315) < 1e-6);
        // Channel 1's centre is 25 MHz below channel 6's, where the mask leaves -40 - 34 = -74
        // dBm. A peak above -70 dBm therefore needs a search over a stretch around the centre, not
        // the centre alone.
        QVERIFY(tab.ChannelPeaks.value(1) < -60.0);
        QVERIFY(tab.ChannelPeaks.value(1) > -70.0);
    }

    void groupByChannelCounts()
    {
        const QMap<qint32, ChannelStat> stats = groupByChannel({ network(1, -50), nullptr,
            network(0, -30), network(1, -70), network(6, -61), network(-2, -40) });
        // Null entries and channel 0 are dropped, but a negative channel keeps a group of its own.
        QCOMPARE(stats.keys(), (QList<qint32> { -2, 1, 6 }));
        QCOMPARE(stats[1].Channel, 1);
        QCOMPARE(stats[1].Count, 2);
        // The mean is taken over the dBm figures: (-50 - 70) / 2 = -60. Averaging the powers would
        // give about -53.
        QCOMPARE(stats[1].AvgLevel, -60.0);
        QCOMPARE(stats[6].Count, 1);
        QCOMPARE(stats[6].AvgLevel, -61.0);
        QCOMPARE(stats[-2].AvgLevel, -40.0);
    }

    void deviationMessage_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QList<qint32>>("peakChannels");
        QTest::addColumn<double>("peak");
        QTest::addColumn<qint32>("channel");
        QTest::addColumn<bool>("shown");
        const QList<qint32> one { 1 };
        QTest::newRow("close to the peak") << 2 << one << -55.0 << 1 << false;
        // The average is -60 dBm, so this peak is 15 dB away and still silent. The next two rows
        // are 16 dB away, one above and one below, and both show the message: the sign of the
        // difference does not matter.
        QTest::newRow("exactly the threshold") << 2 << one << -45.0 << 1 << false;
        QTest::newRow("above the threshold") << 2 << one << -44.0 << 1 << true;
        QTest::newRow("below the peak") << 2 << one << -76.0 << 1 << true;
        QTest::newRow("channel missing from the peaks") << 2 << QList<qint32>() << 0.0 << 1 << true;
        QTest::newRow("channel 0 is not counted") << 2 << QList<qint32>() << 0.0 << 0 << false;
        QTest::newRow("other scenario") << 1 << QList<qint32>() << 0.0 << 1 << false;
    }
    void deviationMessage()
    {
        QFETCH(int, scenario);
        QFETCH(QList<qint32>, peakChannels);
        QFETCH(double, peak);
        QFETCH(qint32, channel);
        QFETCH(bool, shown);
        Fixture.build();
        AnalysisTab& tab = *Fixture.Tab;
        tab.ScenarioCombo->setCurrentIndex(scenario);
        // The peaks are set by hand, so the mode is not switched to index 1, where the scan fills
        // them itself.
        for (qint32 c : peakChannels)
            tab.ChannelPeaks.insert(c, peak);
        tab.StatusBar->showMessage(marker);
        // The networks of the channel average -60 dBm.
        analysisOnScan(tab, { network(channel, -50), nullptr, network(channel, -70) });
        QCOMPARE(tab.StatusBar->currentMessage(), shown ? deviationText : marker);
        // The tab keeps the list as it came, null entry included, although the average leaves that
        // entry out.
        QCOMPARE(int(tab.LastNetworks.size()), 3);
    }
};

QTEST_MAIN(TestBandGrid)
#include "tst_band_grid.moc"
