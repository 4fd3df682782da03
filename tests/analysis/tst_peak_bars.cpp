/*
 * Checks the channel peak bar chart by handing it levels through setChannelPeaks, then reading
 * pixels of a rendered image and the text of the tool tip. Each test function and each data row
 * starts with a new 440 x 240 widget from init() and ends with its deletion in cleanup(). The
 * expected pixels follow from one layout: 20 px margins, a plot shared equally among the items,
 * and levels from -100 to -40 spread over 200 rows. Where a move may have to change nothing, a
 * marker tip is put up first.
 */
#include "../views/channel_test_support.h"

#include "analysis/peak_bars.h"

#include <QToolTip>
#include <QtTest>
#include <limits>

static constexpr QRgb background = 0x121923; // (18, 25, 35)
static constexpr QRgb emptyTextGrey = 0xb4b4b4; // (180, 180, 180)

static constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
static constexpr double inf = std::numeric_limits<double>::infinity();

// 440 x 240 leaves a plot 400 wide and 200 high; bars stand on y = 220.
static constexpr int chartW = 440;
static constexpr int chartH = 240;

class TestPeakBars : public QObject {
    Q_OBJECT
    std::shared_ptr<ChannelPeakBarsWidget> bars;

    QImage paint() { return render(bars->Widget); }
    // The event goes straight to the widget and is handled before sendEvent returns, so callers
    // can read the tool tip at once. It would arrive even without mouse tracking, which is why
    // construction() checks tracking separately.
    void moveTo(int x)
    {
        QWidget* w = bars->Widget;
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 100), w->mapToGlobal(QPoint(x, 100)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // A tip that a move must either replace or leave alone.
    static void showMarkerTip() { QToolTip::showText(QPoint(5, 5), QStringLiteral("marker")); }
    // The inked rectangle of the picture: every pixel that is not background.
    static QRect inkBounds(const QImage& image)
    {
        // A null rectangle united with a pixel is that pixel, so the first inked pixel starts the
        // bounds. A picture without ink returns the null rectangle, whose left() is 0.
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (rgbAt(image, x, y) != background)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

private slots:
    // Numbers that fit are all drawn; where bars are too narrow for their
    // numbers, a number that would run into the one before it is left out,
    // and no two drawn numbers touch.
    void channelNumbersThatFitAreAllShown_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("all");
        // The pitch is (536 - 40) / 15, about 33 px, here; 141 channels at the same width get
        // about 3.5 px each, and about 42 px at width 6000.
        QTest::newRow("2.4 GHz, 15 channels") << 1 << 15 << 536 << true;
        QTest::newRow("5 GHz, 141 channels") << 30 << 170 << 536 << false;
        QTest::newRow("5 GHz, wide enough") << 30 << 170 << 6000 << true;
    }
    void channelNumbersThatFitAreAllShown()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, width);
        QFETCH(bool, all);
        QVector<ChannelPeak> items;
        for (int channel = first; channel <= last; ++channel)
            items.append({ channel, -60.0 });
        QFont font;
        font.setPixelSize(10);
        const QFontMetrics metrics(font);
        const QVector<bool> shown = channelNumbersShown(items, width, metrics);
        QCOMPARE(shown.size(), items.size());
        QVERIFY(shown.first());
        QCOMPARE(!shown.contains(false), all);
        const double pitch = (width - 40.0) / items.size();
        // Starting below zero lets the first number, at x = 20, pass the check.
        int previousEnd = -1;
        for (int i = 0; i < items.size(); ++i) {
            if (!shown[i])
                continue;
            const int x = static_cast<int>(20 + i * pitch);
            // The end is x plus the advance, so a number starting exactly there would count as
            // touching; hence the strict comparison.
            QVERIFY2(x > previousEnd, qPrintable(QString::number(items[i].Channel)));
            previousEnd = x + metrics.horizontalAdvance(QString::number(items[i].Channel));
        }
    }

    void init()
    {
        bars = newChannelPeakBarsWidget(nullptr);
        bars->Widget->resize(chartW, chartH);
    }
    void cleanup()
    {
        QToolTip::hideText();
        // The widget was made without a parent, so no parent deletes it. It is reached through
        // bars and must go before the reset.
        delete bars->Widget;
        bars.reset();
    }

    void construction()
    {
        QCOMPARE(bars->Widget->minimumSize(), QSize(350, 200));
        QVERIFY(bars->Widget->hasMouseTracking());
        QVERIFY(bars->Items.isEmpty());
    }

    void itemsFollowAscendingChannels()
    {
        QMap<qint32, double> peaks;
        // Inserted out of order on purpose: QMap iterates by ascending key, and each level has to
        // stay with its channel.
        peaks.insert(11, -50);
        peaks.insert(1, -60);
        peaks.insert(6, -70);
        setChannelPeaks(*bars, peaks);
        QCOMPARE(bars->Items.size(), 3);
        const qint32 channels[] = { 1, 6, 11 };
        const double levels[] = { -60, -70, -50 };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bars->Items.at(i).Channel, channels[i]);
            QCOMPARE(bars->Items.at(i).Level, levels[i]);
        }
        // Each update replaces the whole list.
        setChannelPeaks(*bars, { { 36, -80 } });
        QCOMPARE(bars->Items.size(), 1);
        QCOMPARE(bars->Items.at(0).Channel, 36);
    }

    void emptyChartShowsOnlyItsText_data()
    {
        QTest::addColumn<bool>("afterBars");
        QTest::newRow("before the first update") << false;
        QTest::newRow("after an empty update") << true;
    }
    void emptyChartShowsOnlyItsText()
    {
        QFETCH(bool, afterBars);
        // Bars are drawn from data first and then taken away, so a chart that kept old items would
        // show extra ink.
        if (afterBars) {
            setChannelPeaks(*bars, { { 6, -40 } });
            setChannelPeaks(*bars, {});
        }
        const QImage image = paint();
        QCOMPARE(rgbAt(image, 0, 0), background);
        // Only the text, from x = 10 and around its baseline at y = 20: no
        // caption at x = 8, no bars, no channel numbers.
        const QRect ink = inkBounds(image);
        QVERIFY2(ink.left() >= 10 && ink.left() <= 12, qPrintable(QString::number(ink.left())));
        QVERIFY(ink.top() >= 5);
        QVERIFY(ink.bottom() <= 25);
        QVERIFY(ink.right() < chartW - 20);
        bool grey = false;
        // Smoothed glyph edges blend with the background, so one pixel of the exact grey is
        // enough.
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                grey = grey || rgbAt(image, x, y) == emptyTextGrey;
        QVERIFY(grey);

        showMarkerTip();
        moveTo(100);
        QCOMPARE(QToolTip::text(), QStringLiteral("marker"));
    }

    // One bar: pitch 400, bar from x = 20, 280 wide (columns 20 to 299).
    void barHeightAndColour_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<int>("top"); // first filled row; 220 for no bar
        QTest::addColumn<int>("green");
        // With top at 220 the first pixel check falls on row 219, the lowest row a bar could fill,
        // and the checks for bar colour are skipped.
        QTest::newRow("at the floor") << -100.0 << 220 << 0;
        QTest::newRow("below the floor") << -130.0 << 220 << 0;
        QTest::newRow("NaN is the floor") << notANumber << 220 << 0;
        QTest::newRow("minus infinity") << -inf << 220 << 0;
        // -70 is 30 of the 60 dB above the floor, so 100 of 200 rows are filled and the bar starts
        // at 220 - 100 = 120. The green values fit 120 plus 100 times the filled share: 170 at
        // half, 220 at full.
        QTest::newRow("half way") << -70.0 << 120 << 170;
        QTest::newRow("full") << -40.0 << 20 << 220;
        QTest::newRow("above full") << 0.0 << 20 << 220;
        QTest::newRow("plus infinity") << inf << 20 << 220;
    }
    void barHeightAndColour()
    {
        QFETCH(double, level);
        QFETCH(int, top);
        QFETCH(int, green);
        setChannelPeaks(*bars, { { 6, level } });
        const QImage image = paint();
        // qRgb sets the alpha byte to 0xff, while the colours compared here have zero there, so
        // the mask drops it.
        const QRgb bar = qRgb(60, green, 200) & 0xffffffu;
        // Probed near the bar's right end, away from the caption, which starts at x = 8.
        QCOMPARE(rgbAt(image, 290, top - 1), background);
        if (top < 220) {
            QCOMPARE(rgbAt(image, 290, top), bar);
            QCOMPARE(rgbAt(image, 20, 219), bar);
            QCOMPARE(rgbAt(image, 299, 219), bar);
        }
        QCOMPARE(rgbAt(image, 19, 219), background);
        QCOMPARE(rgbAt(image, 300, 219), background);
        QCOMPARE(rgbAt(image, 290, 220), background);
        // The channel number stands under the bar whatever its height.
        QVERIFY(anyInk(image, QRect(20, 222, 30, 18), background));
        // The caption shows once there are bars.
        QVERIFY(anyInk(image, QRect(8, 4, 60, 12), background));
    }

    void barsFollowThePitch()
    {
        // The channel numbers are unevenly spaced, yet the bars must be evenly spaced: position
        // follows the index in the list, not the channel.
        setChannelPeaks(*bars, { { 1, -40 }, { 6, -40 }, { 11, -40 }, { 13, -40 } });
        const QImage image = paint();
        const QRgb full = 0x3cdcc8; // (60, 220, 200)
        // Pitch 100, bars 70 wide: 20-89, 120-189, 220-289, 320-389.
        for (int k = 0; k < 4; ++k) {
            const int left = 20 + 100 * k;
            QCOMPARE(rgbAt(image, left - 1, 150), background);
            QCOMPARE(rgbAt(image, left, 150), full);
            QCOMPARE(rgbAt(image, left + 69, 150), full);
            QCOMPARE(rgbAt(image, left + 70, 150), background);
        }
    }

    void hoverShowsChannelAndLevel_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("tip");
        // The item is the distance from x = 20 divided by the pitch of 100: 119 gives 0, 120 gives
        // 1 and 419 gives 3. Here the distance is -1, which a truncating division would turn into
        // item 0, so the left edge needs its own row.
        QTest::newRow("left of the first bar") << 19 << "marker";
        QTest::newRow("first bar's left edge") << 20 << "Channel 1: -50.0 dBm";
        QTest::newRow("gap after the first bar") << 119 << "Channel 1: -50.0 dBm";
        QTest::newRow("second bar") << 120 << "Channel 6: -52.1 dBm";
        // A level at the floor has no visible bar but still gets a tip with its value; only NaN
        // reads as no level.
        QTest::newRow("third bar") << 250 << "Channel 11: -100.0 dBm";
        QTest::newRow("last pitch's right edge") << 419 << "Channel 13: no level";
        QTest::newRow("just beyond the last pitch") << 420 << "marker";
        QTest::newRow("far right") << 439 << "marker";
    }
    void hoverShowsChannelAndLevel()
    {
        QFETCH(int, x);
        QFETCH(QString, tip);
        setChannelPeaks(*bars, { { 1, -50 }, { 6, -52.06 }, { 11, -100 }, { 13, notANumber } });
        showMarkerTip();
        moveTo(x);
        QCOMPARE(QToolTip::text(), tip);
    }

    void hoverMapsByCurrentWidth()
    {
        setChannelPeaks(*bars, { { 1, -50 }, { 6, -60 } });
        // Widened after the items were set. With the old width the pitch would be 200 and x = 419
        // would already fall on the second item.
        bars->Widget->resize(840, chartH);
        // Pitch 400: the second item starts at x = 420.
        moveTo(419);
        QCOMPARE(QToolTip::text(), QStringLiteral("Channel 1: -50.0 dBm"));
        moveTo(420);
        QCOMPARE(QToolTip::text(), QStringLiteral("Channel 6: -60.0 dBm"));
    }

    void tipLevelText_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("tip");
        // -97.25 is exact in binary, so it is a true tie and goes to the even digit, -97.2 and not
        // -97.3.
        QTest::newRow("exact tie to even") << -97.25 << "Channel 36: -97.2 dBm";
        QTest::newRow("carry into a new digit") << -99.96 << "Channel 36: -100.0 dBm";
        QTest::newRow("negative zero") << -0.0 << "Channel 36: -0.0 dBm";
        QTest::newRow("minus infinity")
            << -std::numeric_limits<double>::infinity() << "Channel 36: -inf dBm";
        // The sign bit must not reach the text as a minus.
        QTest::newRow("NaN with its sign bit set") << -notANumber << "Channel 36: no level";
    }
    void tipLevelText()
    {
        QFETCH(double, level);
        QFETCH(QString, tip);
        QCOMPARE(channelPeakToolTipText(ChannelPeak { 36, level }), tip);
    }
};

QTEST_MAIN(TestPeakBars)
#include "tst_peak_bars.moc"
