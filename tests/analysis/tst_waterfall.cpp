/*
 * Drives a waterfall widget without a main window and checks the picture it builds, its paint on
 * screen and the frequency tip a click brings up. Test data goes in through feedWaterfall, which
 * turns one list of levels into the new top row of Image. A case then reads pixels from Image, or
 * from a rendered copy of the widget, or reads the tool tip after a mouse event. The levels -100,
 * -70 and -40 recur because they land on the start, middle and end of the default colour range, so
 * a wrong row or column shows as a wrong colour.
 */
#include "../views/channel_test_support.h"

#include "analysis/waterfall.h"

#include <QToolTip>
#include <QtTest>
#include <limits>

// The ramp's two ends and its middle, as 0xRRGGBB.
static constexpr QRgb cold = 0x006496; // (0, 100, 150)
static constexpr QRgb hot = 0xff001e; // (255, 0, 30)
// Halfway between the ends, with fractions cut off: red is 255 / 2 = 127.5, kept as 127; green is
// 100 / 2 = 50; blue is (150 + 30) / 2 = 90.
static constexpr QRgb middle = 0x7f325a; // (127, 50, 90)
// Rows of an image that no feed has reached yet. It differs from the background, which shows while
// there is no image at all, so the tests can tell the two states apart.
static constexpr QRgb fill = 0x0a0a14; // (10, 10, 20)
static constexpr QRgb background = 0x0f141e; // (15, 20, 30)

static constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
static constexpr double inf = std::numeric_limits<double>::infinity();

// The point counts 256, 512 and 1024 used below fit this width by whole factors, which keeps the
// expected column patterns exact.
static constexpr int plotW = 512;
static constexpr int plotH = 300;
static constexpr quint64 firstHz = 2400000000ULL;
static constexpr quint64 stepHz = 400000ULL;

// n frequencies from 2.4 GHz in steps of 0.4 MHz.
static FrequencyList frequencies(int n)
{
    FrequencyList list;
    for (int i = 0; i < n; ++i)
        list.append(firstHz + stepHz * static_cast<quint64>(i));
    return list;
}

static LevelList flat(int n, double level)
{
    return LevelList(n, level);
}

// Where the shown tool tip's window sits; (-1, -1) when none shows.
static QPoint shownTipPosition()
{
    // The tip's window is looked up among the application's top-level widgets, as a visible label
    // whose window type is ToolTip.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QLabel") && w->windowType() == Qt::ToolTip && w->isVisible())
            return w->pos();
    return QPoint(-1, -1);
}

// Qt Test runs init and cleanup around every data row as well as every plain case, so no row sees
// the image or colour range of another. Helpers stay above the private slots, since a slot there
// would be run as a test.
class TestWaterfall : public QObject {
    Q_OBJECT
    std::shared_ptr<WaterfallWidget> waterfall;

    void feed(const LevelList& levels)
    {
        // The frequency list takes its length from the levels, so both always match here. Cases
        // that need unequal lists call feedWaterfall directly.
        feedWaterfall(*waterfall, frequencies(levels.size()), levels);
    }
    // The mask drops the alpha byte, so that pixels compare equal to the colour constants, which
    // have none.
    QRgb imageAt(int x, int y) const { return waterfall->Image.pixel(x, y) & 0xffffffu; }
    // Sends a lone press straight to the widget. With no release following, Qt's hiding of tips on
    // release plays no part in the result.
    void press(int x)
    {
        QWidget* w = waterfall->Widget;
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, 10), w->mapToGlobal(QPoint(x, 10)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // A tip that a press must either replace or leave alone.
    static void showMarkerTip() { QToolTip::showText(QPoint(5, 5), QStringLiteral("marker")); }

private slots:
    void init()
    {
        waterfall = newWaterfallWidget(nullptr);
        waterfall->Widget->resize(plotW, plotH);
    }
    void cleanup()
    {
        // The tool tip belongs to the whole application, not to this widget, so one left showing
        // could be mistaken for the next case's.
        QToolTip::hideText();
        // The widget is reached through the record, so it has to be deleted before the record is
        // let go.
        delete waterfall->Widget;
        waterfall.reset();
    }

    void startsEmpty()
    {
        QCOMPARE(waterfall->Widget->minimumSize(), QSize(400, 300));
        QVERIFY(!waterfall->Widget->hasMouseTracking());
        QCOMPARE(waterfall->LevelLow, -100.0);
        QCOMPARE(waterfall->LevelHigh, -40.0);
        QVERIFY(waterfall->Image.isNull());
        const QImage shown = render(waterfall->Widget);
        QCOMPARE(rgbAt(shown, 300, 150), background);
        QCOMPARE(rgbAt(shown, plotW - 1, plotH - 1), background);
        // Before the first feed the caption area must already hold painted text, while the points
        // checked above are plain background.
        QVERIFY(anyInk(shown, QRect(8, 4, 200, 18), background));
    }

    void rowsAreNewestFirst()
    {
        feed(flat(64, -100));
        feed(flat(64, -40));
        feed(flat(64, -70));
        QCOMPARE(waterfall->Image.size(), QSize(plotW, plotH));
        QCOMPARE(waterfall->Image.format(), QImage::Format_RGB32);
        // Away from the caption, the widget shows the image unscaled.
        const QImage shown = render(waterfall->Widget);
        const QRgb expected[] = { middle, hot, cold, fill };
        for (int y = 0; y < 4; ++y) {
            QCOMPARE(imageAt(0, y), expected[y]);
            QCOMPARE(imageAt(plotW - 1, y), expected[y]);
            QCOMPARE(rgbAt(shown, plotW - 1, y), expected[y]);
        }
        QCOMPARE(imageAt(200, plotH - 1), fill);
        QCOMPARE(rgbAt(shown, 200, plotH - 1), fill);
    }

    void oldestRowFallsOffTheBottom()
    {
        feed(flat(8, -40));
        // One hot row and 299 cold ones fill the 300 rows exactly, leaving the hot one at the
        // bottom. The next feed must push it out.
        for (int k = 1; k < plotH; ++k)
            feed(flat(8, -100));
        QCOMPARE(imageAt(3, plotH - 1), hot);
        feed(flat(8, -100));
        QCOMPARE(imageAt(3, plotH - 1), cold);
        QCOMPARE(imageAt(3, 0), cold);
    }

    void rampEnds_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("at the floor") << -100.0 << -100.0 << -40.0 << cold;
        QTest::newRow("below the floor") << -130.0 << -100.0 << -40.0 << cold;
        // (-70 + 100) / (-40 + 100) = 0.5, the middle of the ramp.
        QTest::newRow("half way") << -70.0 << -100.0 << -40.0 << middle;
        QTest::newRow("at the ceiling") << -40.0 << -100.0 << -40.0 << hot;
        QTest::newRow("above the ceiling") << -5.0 << -100.0 << -40.0 << hot;
        QTest::newRow("NaN is the floor") << notANumber << -100.0 << -40.0 << cold;
        QTest::newRow("plus infinity") << inf << -100.0 << -40.0 << hot;
        QTest::newRow("minus infinity") << -inf << -100.0 << -40.0 << cold;
        // With low equal to high, a level's place in the range would be a division by zero. Black
        // is not a colour of the ramp, so this result can't pass for a real level.
        QTest::newRow("empty range is black") << -70.0 << -70.0 << -70.0 << QRgb(0);
        QTest::newRow("reversed range is black") << -70.0 << -40.0 << -100.0 << QRgb(0);
    }
    void rampEnds()
    {
        QFETCH(double, level);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QRgb, expected);
        // The range is set before the feed, because the row's colours are checked in Image
        // straight afterwards, with no repaint in between.
        waterfall->LevelLow = low;
        waterfall->LevelHigh = high;
        feed(flat(3, level));
        QCOMPARE(imageAt(0, 0), expected);
        QCOMPARE(imageAt(plotW - 1, 0), expected);
    }

    // Levels repeat levelCycle; column x must show columnCycle[x % size].
    void columnSampling_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<double>>("levelCycle");
        QTest::addColumn<QVector<QRgb>>("columnCycle");
        // Column x shows point x * 256 / 512, rounded down: columns 0 and 1 show point 0, columns
        // 2 and 3 show point 1.
        QTest::newRow("256 points, two columns each")
            << 256 << QVector<double> { -100, -40 } << QVector<QRgb> { cold, cold, hot, hot };
        // Column x shows point 2x, so the -70 levels at odd points must not appear. Averaging or
        // taking the peak of neighbours would give other colours and fail.
        QTest::newRow("1024 points, every second one")
            << 1024 << QVector<double> { -100, -70, -40, -70 } << QVector<QRgb> { cold, hot };
        QTest::newRow("512 points, one each")
            << 512 << QVector<double> { -100, -70, -40 } << QVector<QRgb> { cold, middle, hot };
    }
    void columnSampling()
    {
        QFETCH(int, count);
        QFETCH(QVector<double>, levelCycle);
        QFETCH(QVector<QRgb>, columnCycle);
        LevelList levels;
        for (int i = 0; i < count; ++i)
            levels.append(levelCycle.at(i % levelCycle.size()));
        feed(levels);
        for (int x = 0; x < plotW; ++x)
            QCOMPARE(imageAt(x, 0), columnCycle.at(x % columnCycle.size()));
    }

    void emptyFeedChangesNothing_data()
    {
        QTest::addColumn<bool>("noFrequencies");
        QTest::addColumn<bool>("noLevels");
        QTest::newRow("no frequencies") << true << false;
        QTest::newRow("no levels") << false << true;
        QTest::newRow("neither") << true << true;
    }
    void emptyFeedChangesNothing()
    {
        QFETCH(bool, noFrequencies);
        QFETCH(bool, noLevels);
        // Two rows of different colours, so that even a shift by one row would change the picture.
        feed(flat(256, -70));
        feed(flat(256, -40));
        const QImage image = waterfall->Image.copy();
        const QImage shown = render(waterfall->Widget);
        feedWaterfall(*waterfall, noFrequencies ? FrequencyList() : frequencies(16),
            noLevels ? LevelList() : flat(16, -100));
        QCOMPARE(waterfall->Image, image);
        QCOMPARE(render(waterfall->Widget), shown);
        QCOMPARE(waterfall->Frequencies.size(), 256);
        // The last of the 256 points: 2400 MHz + 255 * 0.4 MHz = 2502 MHz. A feed that stored its
        // 16 new frequencies would end at 2406 MHz.
        QCOMPARE(waterfall->Frequencies.last(), 2502000000ULL);
    }

    void clickShowsFrequency_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("tip");
        QTest::newRow("first column") << 256 << 0 << "2.400 GHz";
        QTest::newRow("second column, same point") << 256 << 1 << "2.400 GHz";
        QTest::newRow("middle") << 256 << 256 << "2.451 GHz";
        QTest::newRow("last column") << 256 << plotW - 1 << "2.502 GHz";
        // Column 511 shows point 511 * 1024 / 512 = 1022, at 2400 + 1022 * 0.4 = 2808.8 MHz, which
        // rounds to 2.809 GHz.
        QTest::newRow("1024 points, last column") << 1024 << plotW - 1 << "2.809 GHz";
        QTest::newRow("one point") << 1 << plotW - 1 << "2.400 GHz";
    }
    void clickShowsFrequency()
    {
        QFETCH(int, count);
        QFETCH(int, x);
        QFETCH(QString, tip);
        feed(flat(count, -70));
        // With a tip already up, the text check proves that the press replaced it.
        showMarkerTip();
        press(x);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
    }

    // Qt hides a tool tip on every mouse release; the click tip must still
    // stay its 3 s, unless the button comes up outside the widget.
    void clickTipOutlivesTheRelease_data()
    {
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<bool>("stays");
        QTest::newRow("released where pressed") << QPoint(256, 10) << true;
        QTest::newRow("released elsewhere in the widget") << QPoint(40, 200) << true;
        QTest::newRow("released outside the widget") << QPoint(plotW + 30, 10) << false;
    }
    void clickTipOutlivesTheRelease()
    {
        QFETCH(QPoint, releaseAt);
        QFETCH(bool, stays);
        feed(flat(256, -70));
        QWidget* w = waterfall->Widget;
        QElapsedTimer sincePress;
        // Started before the press, so the measured time is never shorter than the tip's age and
        // the later check against 2500 ms errs towards skipping.
        sincePress.start();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(256, 10));
        const QPoint shownAt = shownTipPosition();
        QVERIFY(shownAt != QPoint(-1, -1));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, releaseAt);
        if (!stays) {
            QVERIFY(!QToolTip::isVisible());
            return;
        }
        // Leaves time for a delayed hide after the release to take effect. Looking at once could
        // pass although the tip was about to vanish.
        QTest::qWait(1000);
        if (sincePress.elapsed() > 2500)
            QSKIP("too busy to look while the tip's 3 s last");
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("2.451 GHz"));
        // The same text at another place would mean the tip had moved since the press.
        QCOMPARE(shownTipPosition(), shownAt);
    }

    void clickTipEndsWhenThePointerLeaves()
    {
        feed(flat(256, -70));
        QWidget* w = waterfall->Widget;
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(511, 10));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(511, 10));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("2.502 GHz"));
        // The leave event is sent by hand, so the test doesn't depend on where the real pointer
        // is.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
        // Well before the tip's own 3 s run out.
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
    }

    void clickBeforeFeedShowsNothing()
    {
        showMarkerTip();
        press(10);
        QCOMPARE(QToolTip::text(), QStringLiteral("marker"));
    }

    void resizeDropsOldRows()
    {
        feed(flat(256, -40));
        feed(flat(256, -40));
        waterfall->Widget->resize(1024, 320);
        // Until the next feed the tip maps the new width onto the old points.
        press(1023);
        // Column 1023 of 1024 maps to point 1023 * 256 / 1024 = 255, rounded down, and column 512
        // to point 128.
        QCOMPARE(QToolTip::text(), QStringLiteral("2.502 GHz"));
        press(512);
        QCOMPARE(QToolTip::text(), QStringLiteral("2.451 GHz"));
        feed(flat(256, -100));
        QCOMPARE(waterfall->Image.size(), QSize(1024, 320));
        QCOMPARE(imageAt(1023, 0), cold);
        // The two earlier feeds were hot, so fill in the rows below the new one shows that the
        // resize dropped them instead of scaling them.
        QCOMPARE(imageAt(1023, 1), fill);
        QCOMPARE(imageAt(0, 2), fill);
    }

    void collapsedWidgetFeedsNothing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("no width") << QSize(0, plotH);
        QTest::newRow("no height") << QSize(plotW, 0);
        QTest::newRow("neither") << QSize(0, 0);
    }
    void collapsedWidgetFeedsNothing()
    {
        QFETCH(QSize, size);
        // The widget's own minimum of 400 x 300 would otherwise stop the resize from reaching
        // zero.
        waterfall->Widget->setMinimumSize(0, 0);
        waterfall->Widget->resize(size);
        QCOMPARE(waterfall->Widget->size(), size);
        feed(flat(256, -40));
        QVERIFY(waterfall->Image.isNull());
        QVERIFY(waterfall->Frequencies.isEmpty());
        // Painting with no image and no size has nothing to show; the case only requires that it
        // returns.
        paintWaterfall(*waterfall);

        // Opened again, the next feed starts a picture of the new size.
        waterfall->Widget->resize(plotW, plotH);
        feed(flat(256, -40));
        QCOMPARE(waterfall->Image.size(), QSize(plotW, plotH));
        QCOMPARE(imageAt(0, 0), hot);
        QCOMPARE(imageAt(0, 1), fill);
    }

    void collapseKeepsTheLastPicture()
    {
        feed(flat(256, -40));
        const QImage image = waterfall->Image.copy();
        waterfall->Widget->setMinimumSize(0, 0);
        waterfall->Widget->resize(0, plotH);
        // Both the length and the colour differ from the first feed, so a stored frequency list or
        // a drawn row would be noticed.
        feed(flat(16, -100));
        QCOMPARE(waterfall->Image, image);
        QCOMPARE(waterfall->Frequencies.size(), 256);
    }
};

QTEST_MAIN(TestWaterfall)
#include "tst_waterfall.moc"
