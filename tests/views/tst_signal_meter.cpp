/*
 * Drives a signal gauge without showing it on screen: tests set the networks, the selected name,
 * the sweep angle and the pulse phase on a record, grab the widget into an image, and look for
 * exact colours at points worked out from the same geometry functions. The tick, distance, target
 * choice and text line are also checked by direct calls. Each test builds its own state, so the
 * order of tests does not matter. Nothing here runs an event loop, so a value set on the record
 * stays put until the grab.
 */
#include "core/level_scale.h"
#include "core/radar_angle.h"
#include "core/texts.h"
#include "platform/hooked_widget.h"
#include "views/meter_geometry.h"
#include "views/signal_meter.h"
#include "views/signal_meter_painting.h"

#include <QFontMetrics>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The image checks compare whole RGB values with these, so a shade changed in the painting has to
// be changed here too. The two text colours carry far more red than the others, which isTextInk
// relies on.
const QColor background(7, 10, 18);
const QColor pulseColor(0, 160, 120);
const QColor ringColor(0, 200, 160);
const QColor sweepColor(0, 255, 180);
// Same value as sweepColor, so a pixel of this colour may belong to either the dot or the line.
// Tests that need to tell them apart use outlineColor, or leave out the network so that no dot is
// drawn.
const QColor dotColor(0, 255, 180);
const QColor outlineColor(0, 80, 60);
const QColor targetTextColor(180, 255, 220);
const QColor noTargetTextColor(140, 200, 180);

// Builds a scan entry whose BSSID is the same for all callers; two entries with the same name and
// level then have equal fields, and only the pointer tells them apart.
NetworkRef network(const QString& ssid, int level, int channel = 6)
{
    auto n = std::make_shared<Network>();
    n->Ssid = ssid;
    n->Bssid = QStringLiteral("00:11:22:33:44:55");
    n->Level = level;
    n->Channel = channel;
    return n;
}

// A top-level meter that the test owns and deletes.
struct Meter {
    // Must stay declared before owner, whose initialiser reads Widget from it. Members are
    // destroyed in reverse order, so the widget goes first while this reference still keeps the
    // record alive.
    std::shared_ptr<SignalMeterWidget> record = newSignalMeterWidget(nullptr);
    std::unique_ptr<QWidget> owner { record->Widget };

    explicit Meter(QSize size = QSize(meterMinimumSide, meterMinimumSide))
    {
        record->Widget->resize(size);
    }
    // grab() paints the widget into a pixmap at once, even though it has not been shown, so the
    // image reflects the record as it is at this call.
    QImage render() const { return record->Widget->grab().toImage(); }
    MeterGeometry geometry() const { return meterGeometry(record->Widget->size()); }
};

bool near(double a, double b)
{
    // The tolerance is absolute and does not wrap: a phase left a hair below 1 is not near 0, so a
    // missed wrap fails the test.
    return std::abs(a - b) < 1e-9;
}

// True when a pixel of the colour lies within `slack` pixels of (x, y).
bool colourNear(const QImage& image, double x, double y, const QColor& colour, int slack = 1)
{
    // The cast drops the fraction to get the pixel holding the point. A slack of 1 then searches a
    // 3 by 3 block and a slack of 2 a 5 by 5 block; the checks that a colour is absent use the
    // wider one. Pixels beyond the image edge are skipped, so a point outside simply finds
    // nothing.
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx)
            if (image.valid(px + dx, py + dy) && image.pixelColor(px + dx, py + dy) == colour)
                return true;
    return false;
}

// Both texts are drawn in light colours with a strong red part, while the
// background and every part of the gauge have almost none; so a pixel with
// red is text, whatever share of it the font smoothing gave.
bool isTextInk(const QColor& colour)
{
    // The background has red 7 and the no-target text 140, so with linear blending a pixel needs
    // about a quarter of text coverage to count: 7 + 0.25 * 133 is just over 40.
    return colour.red() >= 40;
}

// Takes theta in radians, counterclockwise from the right. Image rows grow downwards, hence the
// minus on the sine: a quarter turn gives a point above the centre.
QPointF polar(const MeterGeometry& g, double theta, double distance)
{
    return QPointF(g.CentreX + std::cos(theta) * distance, g.CentreY - std::sin(theta) * distance);
}

int countColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++count;
    return count;
}

} // namespace

class TestSignalMeter : public QObject {
    Q_OBJECT
private slots:
    void creation()
    {
        Meter m;
        QVERIFY(m.record->Networks.empty());
        QVERIFY(m.record->SelectedSsid.isEmpty());
        QCOMPARE(m.record->Widget->minimumSize(), QSize(400, 400));
        QVERIFY(m.record->AnimationTimer);
        // As a child of the widget, the timer is deleted along with it and cannot tick for a
        // widget that is gone.
        QCOMPARE(m.record->AnimationTimer->parent(), m.record->Widget);
        QVERIFY(m.record->AnimationTimer->isActive());
        QCOMPARE(m.record->AnimationTimer->interval(), 45);
        QVERIFY(!m.record->AnimationTimer->isSingleShot());
    }

    void animationTick_data()
    {
        QTest::addColumn<double>("sweepBefore");
        QTest::addColumn<double>("pulseBefore");
        QTest::addColumn<double>("sweepAfter");
        QTest::addColumn<double>("pulseAfter");
        QTest::newRow("first tick") << 0.0 << 0.0 << meterSweepStep << pulseStep;
        QTest::newRow("sweep lands on a full turn")
            << fullCircle - meterSweepStep << 0.5 << 0.0 << 0.5 + pulseStep;
        // A wrap has to keep the excess and not restart at zero: one degree short of a full turn
        // plus one step ends at the step less one degree. The pulse row below does the same, since
        // 1 - step / 2 + step leaves step / 2.
        QTest::newRow("sweep passes a full turn")
            << fullCircle - 1 << 0.5 << meterSweepStep - 1 << 0.5 + pulseStep;
        QTest::newRow("pulse lands on one") << 10.0 << 1 - pulseStep << 10 + meterSweepStep << 0.0;
        QTest::newRow("pulse passes one")
            << 10.0 << 1 - pulseStep / 2 << 10 + meterSweepStep << pulseStep / 2;
    }
    void animationTick()
    {
        QFETCH(double, sweepBefore);
        QFETCH(double, pulseBefore);
        QFETCH(double, sweepAfter);
        QFETCH(double, pulseAfter);
        Meter m;
        m.record->SweepAngle = sweepBefore;
        m.record->PulsePhase = pulseBefore;
        onMeterAnimationTick(*m.record);
        QVERIFY2(near(m.record->SweepAngle, sweepAfter),
            qPrintable(QString::number(m.record->SweepAngle, 'g', 17)));
        QVERIFY2(near(m.record->PulsePhase, pulseAfter),
            qPrintable(QString::number(m.record->PulsePhase, 'g', 17)));
    }

    void animationStaysInRange()
    {
        Meter m;
        // At 45 ms a tick this stands for 4500 seconds, or 75 minutes, of animation, enough for
        // rounding errors to add up. Both ranges are half open: the upper end itself must already
        // have wrapped to the start.
        for (int i = 0; i < 100000; ++i) {
            onMeterAnimationTick(*m.record);
            QVERIFY(m.record->SweepAngle >= 0 && m.record->SweepAngle < fullCircle);
            QVERIFY(m.record->PulsePhase >= 0 && m.record->PulsePhase < 1);
        }
    }

    void levelToDistance_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("metres");
        // The rows need whole-number levels, so the constants are cast to int; the expected metres
        // hold as long as both constants have no fraction. Each step weaker multiplies the
        // distance by ten, each step stronger divides it by ten.
        const int ref = static_cast<int>(distanceRefLevel);
        const int step = static_cast<int>(distanceDivisor);
        QTest::newRow("reference level") << ref << 1.0;
        QTest::newRow("one step weaker") << ref - step << 10.0;
        QTest::newRow("two steps weaker") << ref - 2 * step << 100.0;
        QTest::newRow("one step stronger") << ref + step << 0.1;
    }
    void levelToDistance()
    {
        QFETCH(int, level);
        QFETCH(double, metres);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function. The tolerance is relative, so 0.1 m and 100 m are held to the same precision.
        QVERIFY(std::abs(::levelToDistance(level) - metres) < metres * 1e-12);
    }

    void chooseTarget_data()
    {
        QTest::addColumn<QStringList>("ssids");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("target");
        // An access point that hides its name has an empty SSID, which equals the empty selection.
        // Without a separate test for no selection it would be taken as the target.
        QTest::newRow("nothing selected, hidden network in scan")
            << QStringList { "", "Home" } << QList<int> { -40, -40 } << "" << -1;
        QTest::newRow("stronger later access point") << QStringList { "Home", "Office", "Home" }
                                                     << QList<int> { -60, -30, -55 } << "Home" << 2;
        QTest::newRow("stronger earlier access point")
            << QStringList { "Home", "Home" } << QList<int> { -55, -60 } << "Home" << 0;
        QTest::newRow("equal levels: the first") << QStringList { "Office", "Home", "Home" }
                                                 << QList<int> { -30, -60, -60 } << "Home" << 1;
        QTest::newRow("strictly higher replaces an earlier equal") << QStringList { "Home", "Home",
            "Home" } << QList<int> { -70, -60, -60 } << "Home" << 1;
        QTest::newRow("other letter case is not a target")
            << QStringList { "home", "HOME" } << QList<int> { -40, -40 } << "Home" << -1;
        QTest::newRow("trailing space is not a target")
            << QStringList { "Home " } << QList<int> { -40 } << "Home" << -1;
        QTest::newRow("not in the scan")
            << QStringList { "Office" } << QList<int> { -40 } << "Home" << -1;
        QTest::newRow("empty scan") << QStringList {} << QList<int> {} << "Home" << -1;
    }
    void chooseTarget()
    {
        QFETCH(QStringList, ssids);
        QFETCH(QList<int>, levels);
        QFETCH(QString, selected);
        QFETCH(int, target);
        Meter m;
        for (int i = 0; i < ssids.size(); ++i)
            m.record->Networks.push_back(network(ssids[i], levels[i]));
        m.record->SelectedSsid = selected;
        // The result is compared by pointer, because the rows with equal levels hold entries whose
        // fields are all the same; only identity shows that the first one won. A target of -1 in
        // the table stands for a null result.
        const NetworkRef chosen = chooseMeterTarget(*m.record);
        if (target < 0)
            QVERIFY(!chosen);
        else
            QCOMPARE(chosen.get(), m.record->Networks[static_cast<size_t>(target)].get());
    }

    // The dot's distance from the centre, as a share of the radius, along its
    // fixed direction; the other end of the scale must stay empty.
    void dotDistance_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("emptyShare");
        // The dot runs from a tenth of the radius at the strongest level outwards by
        // blipDistanceSpan at the weakest, and levels beyond either end are clamped to it. In the
        // last row -55 lies a tenth of the way along and -60 two tenths, so the dot must sit at
        // the first spot and leave the second empty.
        const double nearShare = 0.1;
        const double farShare = 0.1 + blipDistanceSpan;
        QTest::newRow("at the strongest level")
            << QList<int> { int(levelMax) } << nearShare << farShare;
        QTest::newRow("above the strongest level") << QList<int> { -20 } << nearShare << farShare;
        QTest::newRow("at the weakest level")
            << QList<int> { int(levelMin) } << farShare << nearShare;
        QTest::newRow("below the weakest level") << QList<int> { -130 } << farShare << nearShare;
        QTest::newRow("halfway") << QList<int> { int(levelMin + levelSpan / 2) }
                                 << 0.1 + blipDistanceSpan / 2 << farShare;
        QTest::newRow("follows the stronger of two") << QList<int> { -60,
            -55 } << 0.1 + 0.1 * blipDistanceSpan << 0.1 + 0.2 * blipDistanceSpan;
    }
    void dotDistance()
    {
        QFETCH(QList<int>, levels);
        QFETCH(double, share);
        QFETCH(double, emptyShare);
        Meter m;
        for (int level : levels)
            m.record->Networks.push_back(network("Home", level));
        m.record->SelectedSsid = "Home";
        const MeterGeometry g = m.geometry();
        const QImage image = m.render();
        const QPointF at = polar(g, meterDotAngle, share * g.Radius);
        const QPointF empty = polar(g, meterDotAngle, emptyShare * g.Radius);
        QCOMPARE(image.pixelColor(int(at.x()), int(at.y())), dotColor);
        QVERIFY(!colourNear(image, empty.x(), empty.y(), dotColor, 2));
    }

    void dotLiesOverTheSweep()
    {
        Meter m;
        m.record->Networks.push_back(network("Home", -75));
        m.record->SelectedSsid = "Home";
        // Turns the dot's angle from radians into the degrees that SweepAngle holds, so that the
        // line runs straight through the dot.
        m.record->SweepAngle = meterDotAngle * radianDivisor / radianScale;
        const MeterGeometry g = m.geometry();
        const QImage image = m.render();
        const double d = targetDistance(-75, g.Radius);
        bool outlineOnLine = false;
        // The dot's fill matches the line, so only its outline can show which was painted last.
        // The walk crosses the dot along the line in half-pixel steps, with 2 pixels to spare at
        // both ends; a line painted over the dot would cover the outline on this path.
        for (double s = d - meterDotInset - 2; s <= d + meterDotInset + 2; s += 0.5) {
            const QPointF p = polar(g, meterDotAngle, s);
            outlineOnLine
                = outlineOnLine || image.pixelColor(int(p.x()), int(p.y())) == outlineColor;
        }
        QVERIFY(outlineOnLine);
    }

    void sweepDirection_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("0 points right") << 0.0 << 1.0 << 0.0;
        QTest::newRow("90 points up") << 90.0 << 0.0 << -1.0;
        QTest::newRow("180 points left") << 180.0 << -1.0 << 0.0;
        QTest::newRow("270 points down") << 270.0 << 0.0 << 1.0;
    }
    void sweepDirection()
    {
        QFETCH(double, angle);
        QFETCH(double, dx);
        QFETCH(double, dy);
        Meter m(QSize(600, 450));
        m.record->SweepAngle = angle;
        const MeterGeometry g = m.geometry();
        const QImage image = m.render();
        // The line must show at half and at 95 percent of the radius but not on the opposite side,
        // so it is a ray from the centre and not a full diameter. The check after the loop makes
        // sure it ends before 1.05 radii. No network is added, since a dot would have the same
        // colour.
        for (double share : { 0.5, 0.95 }) {
            const double r = share * g.Radius;
            QVERIFY(colourNear(image, g.CentreX + dx * r, g.CentreY + dy * r, sweepColor));
            QVERIFY(!colourNear(image, g.CentreX - dx * r, g.CentreY - dy * r, sweepColor, 2));
        }
        QVERIFY(!colourNear(image, g.CentreX + dx * 1.05 * g.Radius,
            g.CentreY + dy * 1.05 * g.Radius, sweepColor, 2));
    }

    void pulseRing_data()
    {
        QTest::addColumn<double>("phase");
        QTest::newRow("smallest") << 0.0;
        QTest::newRow("halfway") << 0.5;
        QTest::newRow("largest") << 0.98;
    }
    void pulseRing()
    {
        QFETCH(double, phase);
        Meter m;
        m.record->SweepAngle = 90; // keep the line off the horizontal
        m.record->PulsePhase = phase;
        const MeterGeometry g = m.geometry();
        const QImage image = m.render();
        // The ring grows linearly with the phase, from pulseBase of the radius at phase 0. The
        // points checked lie to the left and below, both clear of the line, which points up at 90
        // degrees.
        const double r = (pulseBase + pulseSpan * phase) * g.Radius;
        QVERIFY(colourNear(image, g.CentreX - r, g.CentreY, pulseColor));
        QVERIFY(colourNear(image, g.CentreX, g.CentreY + r, pulseColor));
    }

    // Dashed, so look for the ring at many angles and accept gaps.
    void fixedRings()
    {
        Meter m(QSize(500, 400));
        m.record->PulsePhase = 0.5;
        const MeterGeometry g = m.geometry();
        const QImage image = m.render();
        for (int k = 1; k <= 3; ++k) {
            const double r = k * g.Radius / meterRingDivisor;
            int hits = 0;
            // Looks in 72 directions, 5 degrees apart, and asks for a hit in at least half of
            // them, which leaves room for the gaps between dashes.
            for (int step = 0; step < 72; ++step) {
                const QPointF p = polar(g, step * 5 * radianScale / radianDivisor, r);
                hits += colourNear(image, p.x(), p.y(), ringColor) ? 1 : 0;
            }
            QVERIFY2(hits >= 36, qPrintable(QString::number(hits)));
        }
        QVERIFY(!colourNear(image, g.CentreX - 1.1 * g.Radius, g.CentreY, ringColor, 2));
    }

    // The widget's own paint keeps the dashed rings' pixels between frames;
    // every frame must match one drawn from scratch, also after a resize and
    // while the pulse crosses a ring.
    void ringCacheKeepsFramesIdentical()
    {
        Meter m;
        m.record->Networks.push_back(network("Home", -70));
        m.record->SelectedSsid = "Home";
        // The same state drawn from scratch on a widget of its own.
        HookedWidget<QWidget> freshWidget;
        auto fresh = std::make_shared<SignalMeterWidget>();
        fresh->Widget = &freshWidget;
        // The hook replaces the widget's own painting with the form that takes no cache. The
        // lambda shares ownership of the record, while the record holds a plain pointer back to
        // the widget, so the two do not keep each other alive.
        freshWidget.paintHook
            = [fresh](QPaintEvent*, const HookedWidget<QWidget>::BaseHandler<QPaintEvent>&) {
                  paintSignalMeter(*fresh);
              };
        // Solves pulseBase + pulseSpan * phase = 1/3 for the phase, which puts the pulse right on
        // the first dashed ring; the next line does so for the second ring at 2/3.
        const double crossFirst = (1.0 / 3 - pulseBase) / pulseSpan;
        const double crossSecond = (2.0 / 3 - pulseBase) / pulseSpan;
        // The order matters: the first two frames share a size, so the second can reuse cached
        // rings, the later ones change size, and the last returns to the first size after others
        // have been drawn.
        const struct {
            QSize size;
            double phase;
            double sweep;
        } frames[] = { { QSize(400, 400), crossFirst, 10 }, { QSize(400, 400), crossSecond, 200 },
            { QSize(1200, 620), 0.999, 300 }, { QSize(1200, 620), crossFirst, 45 },
            { QSize(401, 733), crossSecond, 123 }, { QSize(400, 400), 0.999, 359 } };
        for (const auto& frame : frames) {
            m.record->Widget->resize(frame.size);
            m.record->PulsePhase = frame.phase;
            m.record->SweepAngle = frame.sweep;
            *fresh = *m.record;
            // The copy above also overwrote the widget pointer with that of the meter under test,
            // so it has to be set back for each frame before the fresh widget paints.
            fresh->Widget = &freshWidget;
            freshWidget.resize(frame.size);
            const QImage cached = m.render();
            QCOMPARE(cached.size(), frame.size);
            QVERIFY(cached == freshWidget.grab().toImage());
        }
    }

    void textLine_data()
    {
        QTest::addColumn<QStringList>("ssids");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("hasTarget");
        QTest::newRow("nothing selected") << QStringList { "Home", "" } << "" << false;
        QTest::newRow("selected, not in the scan") << QStringList { "Office" } << "Home" << false;
        QTest::newRow("selected, other letter case") << QStringList { "HOME" } << "Home" << false;
        QTest::newRow("selected and in the scan")
            << QStringList { "Office", "Home" } << "Home" << true;
    }
    void textLine()
    {
        QFETCH(QStringList, ssids);
        QFETCH(QString, selected);
        QFETCH(bool, hasTarget);
        Meter m;
        for (const QString& ssid : ssids)
            m.record->Networks.push_back(network(ssid, -60));
        m.record->SelectedSsid = selected;
        const QImage image = m.render();
        // One of the two text colours must appear and the other must be absent. The count needs an
        // exact match, so it relies on some glyph pixels being fully covered.
        QCOMPARE(countColour(image, targetTextColor) > 0, hasTarget);
        QCOMPARE(countColour(image, noTargetTextColor) > 0, !hasTarget);
        // The outline colour appears nowhere but on the dot.
        QCOMPARE(countColour(image, outlineColor) > 0, hasTarget);
    }

    void textPosition_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("hasTarget");
        QTest::newRow("minimum, no target") << QSize(400, 400) << false;
        QTest::newRow("wide, no target") << QSize(1200, 620) << false;
        QTest::newRow("tall, target") << QSize(450, 900) << true;
        QTest::newRow("odd size, target") << QSize(777, 555) << true;
    }
    void textPosition()
    {
        QFETCH(QSize, size);
        QFETCH(bool, hasTarget);
        Meter m(size);
        m.record->Networks.push_back(network("Home", -60));
        m.record->SelectedSsid = hasTarget ? "Home" : "";
        const QImage image = m.render();
        const QFontMetrics metrics(m.record->Widget->font());
        const int baseline = size.height() - 20;
        // Starts as an inverted box that the first ink pixel corrects. If no text is drawn, left
        // stays at the width and the first check below fails, so an empty image cannot pass.
        int left = size.width(), top = size.height(), bottom = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isTextInk(image.pixelColor(x, y))) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // The text starts 20 pixels from the left; the 2 extra pixels allow for the blank space a
        // glyph may have before its first stroke. The last check, on bottom, makes the letters
        // reach down to the baseline, 20 pixels above the lower edge, so at height 400 it is row
        // 380.
        QVERIFY2(left >= 20 && left <= 22, qPrintable(QString::number(left)));
        QVERIFY(top >= baseline - metrics.ascent());
        QVERIFY(bottom <= baseline + metrics.descent());
        QVERIFY(bottom >= baseline - 2);
    }

    // Outside a paint event QPainter::begin on a widget fails: neither form
    // may draw or fill its ring cache, and the next real paint is whole.
    void failedBeginDrawsNothing()
    {
        Meter m;
        m.record->Networks.push_back(network("Home", -60));
        m.record->SelectedSsid = "Home";
        MeterRingCache cache;
        // Each of the two paint calls below sets off both warnings, and one ignoreMessage covers
        // one occurrence. An expected message that does not arrive fails the test, so this also
        // proves that both calls tried to begin painting.
        for (int i = 0; i < 2; ++i) {
            QTest::ignoreMessage(QtWarningMsg, "QWidget::paintEngine: Should no longer be called");
            QTest::ignoreMessage(
                QtWarningMsg, "QPainter::begin: Paint device returned engine == 0, type: 1");
        }
        paintSignalMeter(*m.record);
        paintSignalMeter(*m.record, cache);
        // A default QSize is invalid, not 0 by 0, so this shows that the failed call left the
        // cache's size as it was.
        QCOMPARE(cache.Size, QSize());
        QVERIFY(cache.Points.isEmpty());
        const QImage image = m.render();
        QCOMPARE(image.pixelColor(2, 2), background);
        QVERIFY(countColour(image, dotColor) > 0);
    }

    void targetText_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("text");
        const QString dash = missingValueText;
        const QString about = QStringLiteral("\u2248");
        // A level of -50 is the reference, 1.0 m. At -80, 30 dB weaker, it is ten times as far,
        // and at -65, half a step, 10 to the power 0.5 is 3.16 and shows as 3.2. A channel or
        // extra value of 0 counts as missing and shows the dash.
        QTest::newRow("channel given")
            << "Home" << -50 << 6 << 0 << "Home  -50 dBm  " + about + "1.0 m  ch 6  extra " + dash;
        QTest::newRow("no channel")
            << "Home" << -80 << 0 << 0
            << "Home  -80 dBm  " + about + "10.0 m  ch " + dash + "  extra " + dash;
        QTest::newRow("extra value given")
            << "Office" << -65 << 149 << 7
            << "Office  -65 dBm  " + about + "3.2 m  ch 149  extra 7";
        // The name must come out unchanged. Filling it in with chained arg() calls would let later
        // values replace the %1 and %2 inside it.
        QTest::newRow("name holding placeholders and markup")
            << "%1 <b>%2</b>" << -50 << 1 << 0
            << "%1 <b>%2</b>  -50 dBm  " + about + "1.0 m  ch 1  extra " + dash;
    }
    void targetText()
    {
        QFETCH(QString, ssid);
        QFETCH(int, level);
        QFETCH(int, channel);
        QFETCH(int, extra);
        QFETCH(QString, text);
        Network n;
        n.Ssid = ssid;
        n.Level = level;
        n.Channel = channel;
        n.ExtraValue = extra;
        QCOMPARE(meterTargetText(n), text);
    }
};

// QTest finds the private slots through the meta-object and pairs a test with its rows by name, as
// in targetText and targetText_data, so both must be renamed together. The class is defined in a
// .cpp file, so the generated .moc has to be included after it.
QTEST_MAIN(TestSignalMeter)
#include "tst_signal_meter.moc"
