/*
 * Paints the radar widget into images and checks the pixels: cross, rings, sweep, dots, labels and
 * fading trails. Small helpers work out where a dot should be and how a translucent colour should
 * look, so the painted result is held against a separate calculation. Painting also writes each
 * dot's place into RadarX and RadarY, which the mouse handling and several tests read, so a paint
 * has to come first. The later tests compare painting through a RadarFrameCache with a full paint,
 * pixel by pixel, over many sweep angles.
 */
#include "radar_fixture.h"

#include "core/level_scale.h"
#include "core/radar_angle.h"
#include "platform/hooked_widget.h"
#include "views/meter_geometry.h"
#include "views/radar_painting.h"

#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QtTest>
#include <cmath>

namespace {

// Expected colours, compared exactly where nothing is blended. Sweep and dot share one colour, so
// a test that looks for a dot has to keep the sweep away from it.
const QColor background(10, 20, 30);
const QColor ring(0, 120, 0);
const QColor cross(0, 180, 0);
const QColor sweep(0, 255, 0);
const QColor dot(0, 255, 0);
const QColor black(0, 0, 0);

// grab() renders the widget off screen through its paint event. The conversion drops alpha, so
// pixels compare equal to the opaque colours above.
QImage grabRadar(RadarWidget& radar)
{
    return radar.Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The cast drops the fraction and so picks the pixel that contains the point: x = 150.9 reads
// column 150.
QColor at(const QImage& image, double x, double y)
{
    return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
}

// For blended colours, where the painter's rounding may differ by a step from the calculation in
// blended().
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Source-over of a translucent colour on the background.
QColor blended(const QColor& top, const QColor& under)
{
    // At alpha 0.5, a channel of 255 over 10 gives 132.5, which lround takes to 133.
    const double a = top.alphaF();
    auto mix = [a](int t, int u) { return static_cast<int>(std::lround(t * a + u * (1 - a))); };
    return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()),
        mix(top.blue(), under.blue()));
}

// Searches a block of 3 by 3 pixels, because a thin line may fall just beside the computed point
// once its coordinates are cut to whole pixels.
bool anyPixelAround(const QImage& image, QPointF p, const QColor& colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (at(image, p.x() + dx, p.y() + dy) == colour)
                return true;
    return false;
}

int countColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

struct Geometry {
    double cx;
    double cy;
    double r;
};

// The shorter side sets the radius, so the circle fits either way: 700 by 450 has its centre at
// (350, 225) and a radius of 450 times the factor.
Geometry geometryOf(int width, int height)
{
    const double r = radarRadiusFactor * std::min(width, height);
    return { 0.5 * width, 0.5 * height, r };
}

// The scale and divisor turn degrees into radians. The sine is subtracted because y grows
// downwards on screen, so 90 degrees points up and angles run counter-clockwise.
QPointF onRadar(const Geometry& g, double angle, double distance)
{
    const double theta = angle * radianScale / radianDivisor;
    return QPointF(g.cx + std::cos(theta) * distance, g.cy - std::sin(theta) * distance);
}

} // namespace

class TestRadarPainting : public QObject {
    Q_OBJECT
private slots:
    void geometryTurnsAFullCircleCounterClockwise()
    {
        const QPointF right = radarPoint(100, 100, 0, 50);
        const QPointF up = radarPoint(100, 100, fullCircle / 4, 50);
        const QPointF turn = radarPoint(100, 100, fullCircle, 50);
        // A small tolerance is needed, as the sine and cosine of a quarter or full turn are not
        // exact in floating point.
        QVERIFY(qAbs(right.x() - 150) < 1e-9 && qAbs(right.y() - 100) < 1e-9);
        QVERIFY(qAbs(up.x() - 100) < 1e-9 && qAbs(up.y() - 50) < 1e-9);
        QVERIFY(qAbs(turn.x() - 150) < 1e-9 && qAbs(turn.y() - 100) < 1e-9);
        QCOMPARE(radarRadius(700, 450), radarRadiusFactor * 450);
        QCOMPARE(radarCentre(700, 450), QPointF(350, 225));
    }

    void emptyRadar_data()
    {
        // The three shapes make neither side, the height and the width the shorter one.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("square") << 400 << 400;
        QTest::newRow("wide") << 700 << 450;
        QTest::newRow("tall") << 420 << 640;
    }
    void emptyRadar()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        RadarFixture fixture(width, height);
        // Keeps the sweep line off the arms of the cross, which are sampled below.
        fixture.radar->SweepAngle = 45;
        const QImage image = grabRadar(*fixture.radar);
        const Geometry g = geometryOf(width, height);
        const double r = g.r;

        // A corner and the middle of the right edge lie outside the circle and must stay bare.
        QCOMPARE(image.pixelColor(0, 0), background);
        QCOMPARE(image.pixelColor(width - 1, height / 2), background);

        // The cross spans 2R both ways, away from the rings that cut it.
        QCOMPARE(at(image, g.cx - 0.9 * r, g.cy), cross);
        QCOMPARE(at(image, g.cx + 0.6 * r, g.cy), cross);
        QCOMPARE(at(image, g.cx, g.cy - 0.9 * r), cross);
        QCOMPARE(at(image, g.cx, g.cy + 0.6 * r), cross);
        QCOMPARE(at(image, g.cx - r - 3, g.cy), background);
        QCOMPARE(at(image, g.cx, g.cy - r - 3), background);

        // Four dashed rings at quarters of R, nothing of their colour between them.
        int onRing[5] = {};
        int offRing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (image.pixelColor(x, y) != ring)
                    continue;
                // Measures from the centre of the pixel and picks the nearest ring. With R = 180
                // the rings are 45 apart, so a pixel at distance 91 rounds to ring 2 and lies 1 px
                // off it.
                const double d = std::hypot(x + 0.5 - g.cx, y + 0.5 - g.cy);
                const int i = static_cast<int>(std::lround(d / (0.25 * r)));
                // The range test also guards the array: numbers 0 and 5 and above count as off the
                // rings, and slot 0 stays unused.
                if (i >= 1 && i <= 4 && qAbs(d - i * 0.25 * r) < 1.5)
                    ++onRing[i];
                else
                    ++offRing;
            }
        }
        QCOMPARE(offRing, 0);
        for (int i = 1; i <= 4; ++i) {
            // Dashes leave gaps, so 40 percent of the circumference is enough. For ring 2 with R =
            // 180 that is about 565 px around and at least 227 pixels.
            const double circumference = 2 * M_PI * i * 0.25 * r;
            QVERIFY2(onRing[i] > 0.4 * circumference, qPrintable(QString::number(i)));
        }

        // No dot and no trail: nothing carries a black outline.
        QCOMPARE(countColour(image, black), 0);

        // The caption sits in the bottom-left corner, 10 px above the edge.
        bool caption = false;
        for (int y = height - 30; y < height - 8; ++y)
            for (int x = 10; x < 60; ++x)
                caption = caption || image.pixelColor(x, y) != background;
        QVERIFY(caption);
        // The caption must not run down to the edge, so the last row has to be plain background.
        for (int x = 0; x < width; ++x)
            QCOMPARE(image.pixelColor(x, height - 1), background);
    }

    void sweepDirection_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("right") << 0.0;
        QTest::newRow("up") << 90.0;
        QTest::newRow("upper left") << 135.0;
        QTest::newRow("down") << 270.0;
        QTest::newRow("just before the turn") << 355.0;
    }
    void sweepDirection()
    {
        QFETCH(double, angle);
        RadarFixture fixture(500, 420);
        fixture.radar->SweepAngle = angle;
        const QImage image = grabRadar(*fixture.radar);
        const Geometry g = geometryOf(500, 420);
        // Samples near the centre, in the middle and near the rim, so a line that is too short
        // fails.
        for (double share : { 0.3, 0.7, 0.95 })
            QVERIFY(anyPixelAround(image, onRadar(g, angle, share * g.r), sweep));
        // The opposite direction has to be free, which rules out a line across the whole diameter.
        QVERIFY(!anyPixelAround(image, onRadar(g, angle + fullCircle / 2, 0.7 * g.r), sweep));
        // The line has to end at the rim; 4 px beyond it leaves room for the 3 by 3 search.
        QVERIFY(!anyPixelAround(image, onRadar(g, angle, g.r + 4), sweep));
    }

    void dotPosition_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("angle");
        // The share of the level range from -100 to -50, held between 0 and 1: -75 gives 0.5, -140
        // gives 0 and -20 gives 1.
        QTest::addColumn<double>("fraction");
        QTest::newRow("floor") << 400 << 400 << -100 << 30.0 << 0.0;
        QTest::newRow("below the floor") << 400 << 400 << -140 << 30.0 << 0.0;
        QTest::newRow("middle") << 400 << 400 << -75 << 200.0 << 0.5;
        QTest::newRow("ceiling") << 700 << 450 << -50 << 120.0 << 1.0;
        QTest::newRow("above the ceiling") << 700 << 450 << -20 << 120.0 << 1.0;
        QTest::newRow("far above the ceiling") << 700 << 450 << 50 << 300.0 << 1.0;
    }
    void dotPosition()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, level);
        QFETCH(double, angle);
        QFETCH(double, fraction);
        RadarFixture fixture(width, height);
        // Turns the sweep a quarter circle away, as its line has the dot's colour and could hide a
        // misplaced dot.
        fixture.radar->SweepAngle = angle + 90;
        NetworkRef network = makeNetwork("Lab", "aa", level, angle);
        fixture.radar->Networks = { network };
        const QImage image = grabRadar(*fixture.radar);

        const Geometry g = geometryOf(width, height);
        // Even the weakest dot stays 0.1 R from the centre, and a stronger one lies further out.
        // At fraction 0.5 the distance is 0.1 plus half the span, times R.
        const QPointF expected = onRadar(g, angle, (0.1 + blipDistanceSpan * fraction) * g.r);
        QVERIFY(qAbs(network->RadarX - expected.x()) < 1e-9);
        QVERIFY(qAbs(network->RadarY - expected.y()) < 1e-9);
        QCOMPARE(at(image, expected.x(), expected.y()), dot);
        // 2 px off both ways is still inside the dot, while 7 px both ways, nearly 10 px in all,
        // is outside. The samples go down and left because the label sits up and right.
        QCOMPARE(at(image, expected.x() - 2, expected.y() + 2), dot);
        QVERIFY(at(image, expected.x() - 7, expected.y() + 7) != dot);
        // Black is the outline of the dot; emptyRadar shows that there is none without dots.
        QCOMPARE(countColour(image, black) > 0, true);
    }

    void paintedDotAnswersTheMouse()
    {
        RadarFixture fixture(600, 500);
        NetworkRef weak = makeNetwork("Weak", "01", -95, 10);
        NetworkRef strong = makeNetwork("Strong", "02", -52, 250);
        fixture.radar->Networks = { weak, strong };
        // The paint stores the dot positions that the next line aims at; without it the event
        // would not land on a dot.
        grabRadar(*fixture.radar);
        // 4 px right and 3 px up is 5 px from the centre, so the pointer need not hit the exact
        // middle.
        const QPointF p(strong->RadarX + 4, strong->RadarY - 3);
        QMouseEvent event(QEvent::MouseMove, p, fixture.radar->Widget->mapToGlobal(p.toPoint()),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        onRadarMouseMove(*fixture.radar, &event);
        QVERIFY(event.isAccepted());
        QCOMPARE(QToolTip::text(), radarToolTipText(*strong));
        // Takes the tip down so that it does not linger into the next test.
        QToolTip::hideText();
    }

    void labelSitsUpAndRightOfTheDot()
    {
        RadarFixture fixture(500, 500);
        // Points the sweep straight down, away from the dot, which sits straight above the centre.
        fixture.radar->SweepAngle = 270;
        // Wide letters without descenders: the text has many pixels above the baseline and next to
        // none below.
        NetworkRef network = makeNetwork("WWWWWWWW", "aa", -75, 90);
        fixture.radar->Networks = { network };
        const QImage image = grabRadar(*fixture.radar);
        // The text is expected to start radarMarkSize to the right of the dot's centre, with its
        // baseline the same distance above it.
        const int left = static_cast<int>(network->RadarX + radarMarkSize);
        const int baseline = static_cast<int>(network->RadarY - radarMarkSize);
        int above = 0;
        int below = 0;
        int leftOf = 0;
        for (int y = baseline - 30; y < baseline + 30; ++y) {
            for (int x = left - 40; x < left + 80; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Text is smoothed, so look for its light tint rather than the exact colour.
                if (c.red() < 120 || c.blue() < 120)
                    continue;
                // One pixel of slack for the smoothed edge of the first letter.
                if (x < left - 1)
                    ++leftOf;
                else if (y <= baseline)
                    ++above;
                else
                    ++below;
            }
        }
        QVERIFY(above > 20);
        QCOMPARE(leftOf, 0);
        // Leaves room for smoothing under the baseline: with 100 pixels above, up to 24 below
        // pass.
        QVERIFY(below < above / 4);
    }

    void trails_data()
    {
        // Five samples fill the visible trail; ten show that the older five are no longer drawn.
        QTest::addColumn<int>("samples");
        QTest::newRow("one sample") << 1;
        QTest::newRow("five samples") << 5;
        QTest::newRow("ten samples") << 10;
    }
    void trails()
    {
        QFETCH(int, samples);
        RadarFixture fixture(600, 600);
        // The samples lie at 15 to 285 degrees, so the sweep at 350 crosses none of them.
        fixture.radar->SweepAngle = 350;
        // Each scan at its own angle, so every sample has its own spot.
        const auto angleOf = [](int scan) { return 15.0 + 30.0 * scan; };
        // Rises from -98 to -53 over ten scans, so each sample has a colour and a distance of its
        // own.
        const auto levelOf = [](int scan) { return -98 + 5 * scan; };
        // The same id in each scan gathers the samples into one trail.
        for (int scan = 0; scan < samples; ++scan)
            recordHistory(
                *fixture.radar, { makeNetwork("Gone", "aa", levelOf(scan), angleOf(scan)) });
        // The access point has left the scan: trail only, no dot.
        const QImage image = grabRadar(*fixture.radar);
        const Geometry g = geometryOf(600, 600);

        // Indexed by age, with the newest sample at 0.
        const double fades[] = { trailFadeNewest, 0.5, trailFadeMiddle, 0.25, trailFadeOldest };
        for (int scan = 0; scan < samples; ++scan) {
            // With ten samples, scan 9 has age 0 and scan 4 has age 5, the first that must not
            // show.
            const int age = samples - 1 - scan;
            const double fraction = levelFraction(levelOf(scan));
            const QPointF p = onRadar(g, angleOf(scan), (0.1 + blipDistanceSpan * fraction) * g.r);
            const QColor seen = at(image, p.x(), p.y());
            const QString where = QString("scan %1").arg(scan);
            // Has to come before fades is read, since the table ends at age 4.
            if (age >= 5) {
                QVERIFY2(seen == background, qPrintable(where));
                continue;
            }
            const QColor expected = blended(::levelColor(levelOf(scan), fades[age]), background);
            QVERIFY2(near(seen, expected, 2),
                qPrintable(where + " " + seen.name() + " " + expected.name()));
        }
    }

    void olderTrailSampleCoversNewer()
    {
        RadarFixture fixture(400, 400);
        // Keeps the sweep line away from the samples at 45 degrees.
        fixture.radar->SweepAngle = 180;
        // Same place, different colours: what shows is the older one on top.
        fixture.radar->History.insert(
            "aa", { RadarSample { 45, 0.6, -100 }, RadarSample { 45, 0.6, -50 } });
        const QImage image = grabRadar(*fixture.radar);
        const Geometry g = geometryOf(400, 400);
        // Off the rings: 0.58 R.
        const QPointF p = onRadar(g, 45, (0.1 + blipDistanceSpan * 0.6) * g.r);
        // The expected colour is built in paint order: the newer sample over the background, then
        // the older one over that result. Samples are stored oldest first, so -50 is the newer.
        const QColor newer = blended(::levelColor(-50, trailFadeNewest), background);
        const QColor expected = blended(::levelColor(-100, 0.5), newer);
        QVERIFY2(near(at(image, p.x(), p.y()), expected, 2),
            qPrintable(at(image, p.x(), p.y()).name() + " " + expected.name()));
    }

    void levelColor_data()
    {
        // Green climbs from 60 to 255 up to the middle level, then red falls from 255 to 75. Level
        // -87 is 0.26 of the range and 0.52 of the lower half: 60 + 195 * 0.52 = 161.4, cut to
        // 161. Level -60 is 0.6 into the upper half: 255 - 180 * 0.6 = 147.
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("age");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("floor, full") << -100 << 1.0 << QColor(255, 60, 60, 255);
        QTest::newRow("below the floor") << -130 << 1.0 << QColor(255, 60, 60, 255);
        QTest::newRow("lower half drops fractions") << -87 << 0.5 << QColor(255, 161, 60, 127);
        QTest::newRow("middle is yellow") << -75 << 1.0 << QColor(255, 255, 60, 255);
        QTest::newRow("upper half") << -60 << 1.0 << QColor(147, 255, 60, 255);
        QTest::newRow("ceiling is green") << -50 << 1.0 << QColor(75, 255, 60, 255);
        QTest::newRow("above the ceiling") << -10 << 1.0 << QColor(75, 255, 60, 255);
        // Ages outside 0 to 1 are held at the limits, so alpha stays between 0 and 255.
        QTest::newRow("age above one") << -75 << 3.0 << QColor(255, 255, 60, 255);
        QTest::newRow("age below zero") << -75 << -0.5 << QColor(255, 255, 60, 0);
        QTest::newRow("oldest fade")
            << -100 << trailFadeOldest << QColor(255, 60, 60, int(trailFadeOldest * 255));
    }
    void levelColor()
    {
        QFETCH(int, level);
        QFETCH(double, age);
        QFETCH(QColor, colour);
        const QColor c = ::levelColor(level, age);
        // Compares channel by channel, so a failure names the one that differs.
        QCOMPARE(c.red(), colour.red());
        QCOMPARE(c.green(), colour.green());
        QCOMPARE(c.blue(), colour.blue());
        QCOMPARE(c.alpha(), colour.alpha());
    }

    // Outside a paint event QPainter::begin on a widget fails: nothing is
    // drawn, no dot position is written and the frame cache stays empty.
    void failedBeginWritesNothing_data()
    {
        QTest::addColumn<bool>("withCache");
        QTest::newRow("full paint") << false;
        QTest::newRow("cached paint") << true;
    }
    void failedBeginWritesNothing()
    {
        QFETCH(bool, withCache);
        RadarFixture fixture(500, 400);
        RadarWidget& radar = *fixture.radar;
        const NetworkRef net = makeNetwork("Home", "ap1", -60, 30);
        // Values that a paint would not write, since dots lie inside the widget at positive
        // coordinates. If they survive, nothing was written.
        net->RadarX = -7.5;
        net->RadarY = -8.5;
        radar.Networks = { net };
        RadarFrameCache cache;
        // Announces the two warnings in the order they arrive. An announced message that does not
        // come fails the test, so this also proves that begin() failed.
        QTest::ignoreMessage(QtWarningMsg, "QWidget::paintEngine: Should no longer be called");
        QTest::ignoreMessage(
            QtWarningMsg, "QPainter::begin: Paint device returned engine == 0, type: 1");
        // Called directly and not through a paint event, which is what makes begin() fail.
        paintRadar(radar, withCache ? &cache : nullptr);
        QCOMPARE(net->RadarX, -7.5);
        QCOMPARE(net->RadarY, -8.5);
        QVERIFY(cache.Still.isNull());
        QVERIFY(cache.Backdrop.isNull());
        QVERIFY(cache.Entries.empty());
        // The next real paint draws and places the dot.
        const QImage image = grabRadar(radar);
        QCOMPARE(at(image, 1, 1), background);
        QVERIFY(net->RadarX > 0 && net->RadarY > 0);
        QVERIFY(anyPixelAround(image, QPointF(net->RadarX, net->RadarY), dot));
    }

    // A repaint from the cache must give exactly the pixels of a full paint,
    // wherever the sweep stands, also after a resize and after a new scan.
    void cachedFrameMatchesAFullPaint_data()
    {
        // The cache is filled at the first size; the frames are then compared at the second.
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::addColumn<bool>("newScan");
        QTest::newRow("same size") << QSize(600, 450) << QSize(600, 450) << false;
        QTest::newRow("after a resize") << QSize(600, 450) << QSize(480, 700) << false;
        QTest::newRow("after a scan") << QSize(640, 480) << QSize(640, 480) << true;
    }
    void cachedFrameMatchesAFullPaint()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        QFETCH(bool, newScan);
        // A child at an offset, as in the window, grabbed through its parent.
        QWidget parent;
        // Leaves room for the child at (7, 13) at its second size, with 13 px spare on the right
        // and 17 px below.
        parent.resize(second + QSize(20, 30));
        std::shared_ptr<RadarWidget> shared = newRadarWidget(&parent);
        RadarWidget& radar = *shared;
        // The angle must change by the test alone, or the two paints of a pair could show
        // different sweeps.
        radar.SweepTimer->stop();
        radar.Widget->move(7, 13);
        radar.Widget->resize(first);
        // Puts 30 networks at steps of 12 degrees with levels from -100 to -46. Another shift
        // moves the dots: network 0 goes from -100 to -97 with shift 3. Ids stay the same, so the
        // trails grow from scan to scan.
        const auto scan = [&radar](int shift) {
            NetworkList list;
            for (int i = 0; i < 30; ++i) {
                list.push_back(makeNetwork(QString("Network %1 <b>").arg(i), QString("ap%1").arg(i),
                    -100 + (i * 7 + shift) % 55, 12.0 * i));
            }
            radar.Networks = list;
            recordHistory(radar, list);
        };
        scan(0);
        scan(3);

        // The cast is unchecked and relies on newRadarWidget making a HookedWidget. It gives
        // access to the paint hook, which the test swaps between cached and full painting.
        auto* widget = static_cast<HookedWidget<QWidget>*>(radar.Widget);
        RadarFrameCache cache;
        const auto cachedHook
            = [&radar, &cache](QPaintEvent*, const auto&) { paintRadar(radar, &cache); };
        const auto fullHook = [&radar](QPaintEvent*, const auto&) { paintRadar(radar); };
        widget->paintHook = cachedHook;
        // Fills the cache with the first size and the current scan, so the changes that follow
        // meet a cache that no longer fits.
        parent.grab();
        radar.Widget->resize(second);
        if (newScan)
            scan(11);
        // 48 angles around the circle, some right on a network, such as 60, and others between
        // two.
        for (double angle = 0; angle < fullCircle; angle += 7.5) {
            radar.SweepAngle = angle;
            // The full hook is still in place from the turn before, so the cached one has to be
            // set again.
            widget->paintHook = cachedHook;
            const QImage cached = radar.Widget->grab().toImage();
            // Through the parent the radar is painted at its offset, so a cache that mixed up
            // widget and window coordinates would show here.
            const QImage viaParent = parent.grab().toImage();
            widget->paintHook = fullHook;
            const QImage full = radar.Widget->grab().toImage();
            const QImage fullViaParent = parent.grab().toImage();
            QCOMPARE(cached.size(), second);
            QVERIFY2(cached == full, qPrintable(QString::number(angle)));
            QVERIFY2(viaParent == fullViaParent, qPrintable(QString::number(angle)));
        }
        // Shows that the cache was really in use: it has the new size and one entry per network.
        QCOMPARE(cache.Still.size(), second);
        QCOMPARE(cache.Entries.size(), size_t(30));
    }

    // The sweep redraws the names it crosses; whatever a name holds, the
    // redrawn strip must give exactly the pixels of a full paint.
    void cachedNamesMatchAFullPaint_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::newRow("plain") << QString("Office 5G");
        QTest::newRow("runs of spaces") << QString("  two   gaps  ");
        QTest::newRow("markup and ampersand") << QString("<i>Caf&eacute;</i> & Bar");
        QTest::newRow("combining marks") << QString::fromUtf8("Cafe\u0301 n\u0303");
        QTest::newRow("right to left") << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd wifi");
        QTest::newRow("arabic joining") << QString::fromUtf8("\u0634\u0628\u0643\u0629 1");
        QTest::newRow("other scripts")
            << QString::fromUtf8("\u7f51\u7edc \u0421\u0435\u0442\u044c");
        QTest::newRow("outside the basic plane") << QString::fromUtf8("\U0001F4F6 \U0001D400");
        QTest::newRow("tab") << QString("left\tright");
        QTest::newRow("line breaks") << QString::fromUtf8("one\ntwo\rthree\u2028four\u2029five");
        // The literal is split because a hex escape takes in all hex digits that follow: written
        // in one piece, \x01b would be a single character and the letter b would be lost.
        QTest::newRow("control characters") << QString::fromUtf8("a\x01"
                                                                 "b\x7f"
                                                                 "\u0085c");
        QTest::newRow("direction marks") << QString::fromUtf8("\u202eabc\u202c \u200fx\u200d");
        QTest::newRow("empty") << QString();
    }
    void cachedNamesMatchAFullPaint()
    {
        QFETCH(QString, ssid);
        RadarFixture fixture(520, 440);
        RadarWidget& radar = *fixture.radar;
        NetworkList list;
        // The same name 12 times, 30 degrees apart and at growing distances, so the sweep crosses
        // it from many directions. Separate ids keep the trails apart.
        for (int i = 0; i < 12; ++i)
            list.push_back(makeNetwork(ssid, QString("ap%1").arg(i), -95 + i * 4, 30.0 * i));
        radar.Networks = list;
        recordHistory(radar, list);

        auto* widget = static_cast<HookedWidget<QWidget>*>(radar.Widget);
        RadarFrameCache cache;
        const auto cachedHook
            = [&radar, &cache](QPaintEvent*, const auto&) { paintRadar(radar, &cache); };
        const auto fullHook = [&radar](QPaintEvent*, const auto&) { paintRadar(radar); };
        // 80 steps of 4.5 degrees: fine enough to catch the line at different places within a
        // name.
        for (double angle = 0; angle < fullCircle; angle += 4.5) {
            radar.SweepAngle = angle;
            widget->paintHook = cachedHook;
            const QImage cached = radar.Widget->grab().toImage();
            widget->paintHook = fullHook;
            const QImage full = radar.Widget->grab().toImage();
            QVERIFY2(cached == full, qPrintable(QString::number(angle)));
        }
    }

    // A sweep tick asks for less than the whole widget; what is on screen
    // after many ticks must still be exactly a full paint of the last angle.
    void screenAfterSweepTicksMatchesAFullPaint()
    {
        QWidget window;
        window.resize(660, 500);
        std::shared_ptr<RadarWidget> shared = newRadarWidget(&window);
        RadarWidget& radar = *shared;
        // The ticks come from the loop below, so their number and the final angle do not depend on
        // timing.
        radar.SweepTimer->stop();
        radar.Widget->setGeometry(11, 17, 620, 460);
        NetworkList list;
        for (int i = 0; i < 24; ++i)
            list.push_back(makeNetwork(
                QString("Net %1").arg(i), QString("ap%1").arg(i), -100 + (i * 9) % 55, 15.0 * i));
        radar.Networks = list;
        recordHistory(radar, list);
        window.show();
        // The picture is read from the screen, so the window has to be visible there before the
        // first tick.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* widget = static_cast<HookedWidget<QWidget>*>(radar.Widget);
        // The hook that the widget came with is under test here. It is kept so that it can be put
        // back after each full paint.
        const auto liveHook = widget->paintHook;
        const auto fullHook = [&radar](QPaintEvent*, const auto&) { paintRadar(radar); };
        const QRect area = radar.Widget->geometry();
        for (int tick = 0; tick < 130; ++tick) {
            onRadarSweepTick(radar);
            // Delivers the paint that the tick asked for before the next tick. Otherwise several
            // updates could merge into one and the partial repaints would not be tested singly.
            QCoreApplication::processEvents();
            // Compares after ticks 12, 25 and so on up to 129, ten times in all. Leftovers of the
            // ticks in between would add up on screen and show.
            if (tick % 13 != 12)
                continue;
            // Grabs the whole window and cuts out the radar's area, then brings both pictures to
            // one pixel format so that they can be compared directly.
            const QImage shown = window.screen()
                                     ->grabWindow(window.winId())
                                     .toImage()
                                     .copy(area)
                                     .convertToFormat(QImage::Format_RGB32);
            // This paint goes to an off-screen image, so the screen keeps the result of the
            // partial repaints.
            widget->paintHook = fullHook;
            const QImage full
                = radar.Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            widget->paintHook = liveHook;
            QVERIFY2(shown == full, qPrintable(QString::number(radar.SweepAngle)));
        }
    }
};

QTEST_MAIN(TestRadarPainting)
#include "tst_radar_painting.moc"
