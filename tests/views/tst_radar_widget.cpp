/*
 * Checks the radar's state and behaviour without comparing pixels: its starting values, the sweep
 * step, the sample history of each network, and the tool tip under the mouse. Most tests call the
 * handlers directly on a fixture; two go through the timer's signal and through event delivery to
 * show that the handlers are connected. The hover tests write dot positions into the network
 * records themselves, in place of a paint. Tool tips are shared by the whole application, so they
 * are hidden after every row.
 */
#include "radar_fixture.h"

#include "core/level_scale.h"
#include "core/radar_angle.h"
#include "core/texts.h"

#include <QMouseEvent>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

// Where a hover row places a network, in the widget's own coordinates.
struct Dot {
    double x;
    double y;
};

// Renders the markup to plain text, so that escaped characters and kept spaces are compared as a
// reader sees them and not as they are encoded.
QString renderedText(const QString& richText)
{
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

// The local position keeps its fraction, which the row just beyond ten pixels depends on; only the
// global position is rounded to whole pixels.
QMouseEvent moveEvent(QWidget* widget, QPointF local)
{
    return QMouseEvent(QEvent::MouseMove, local, widget->mapToGlobal(local.toPoint()), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
}

// Handed to the hover handler directly: Qt's tool tip filters application
// events while it shows, which would blur whether the handler accepted.
bool moveMouse(RadarWidget& radar, QPointF local)
{
    QMouseEvent event = moveEvent(radar.Widget, local);
    onRadarMouseMove(radar, &event);
    // A QEvent starts out accepted, so false here means that the handler called ignore itself.
    return event.isAccepted();
}

} // namespace

// QFETCH carries table columns in a QVariant, which needs the type declared. This must stand at
// global scope, after Dot is complete.
Q_DECLARE_METATYPE(QVector<Dot>)

class TestRadarWidget : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row. A tip left visible by one row could otherwise satisfy the
    // visibility check of the next.
    void cleanup() { QToolTip::hideText(); }

    void startsAnimatedAndTracksTheMouse()
    {
        QWidget parent;
        auto radar = newRadarWidget(&parent);
        QCOMPARE(radar->Widget->parentWidget(), &parent);
        QCOMPARE(radar->Widget->minimumSize(), QSize(400, 400));
        QVERIFY(radar->Widget->hasMouseTracking());
        QVERIFY(radar->SweepTimer->isActive());
        QVERIFY(!radar->SweepTimer->isSingleShot());
        // 50 ms gives twenty ticks a second.
        QCOMPARE(radar->SweepTimer->interval(), 50);
        // As a child of the widget, the timer is deleted together with it and cannot tick for a
        // widget that is gone.
        QCOMPARE(radar->SweepTimer->parent(), radar->Widget);
        QCOMPARE(radar->SweepAngle, 0.0);
        QVERIFY(radar->Networks.empty());
        QVERIFY(radar->History.isEmpty());
    }

    // The angle stays in the half-open range from 0 up to, but not including, fullCircle. Landing
    // exactly on the turn gives 0, and overshooting keeps the rest: from half a degree below the
    // turn, the tick ends at the step less 0.5.
    void sweepTick_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::newRow("from rest") << 0.0 << radarSweepStep;
        QTest::newRow("reaches the turn exactly") << fullCircle - radarSweepStep << 0.0;
        QTest::newRow("just below the turn") << fullCircle - 0.5 << radarSweepStep - 0.5;
        QTest::newRow("stays below the turn")
            << fullCircle - radarSweepStep - 0.25 << fullCircle - 0.25;
    }
    void sweepTick()
    {
        QFETCH(double, before);
        QFETCH(double, after);
        RadarFixture fixture;
        fixture.radar->SweepAngle = before;
        onRadarSweepTick(*fixture.radar);
        // QCOMPARE compares doubles relative to their size, which is of no use when 0 is expected,
        // so an absolute tolerance is used.
        QVERIFY(qAbs(fixture.radar->SweepAngle - after) < 1e-9);
        QVERIFY(fixture.radar->SweepAngle >= 0);
        QVERIFY(fixture.radar->SweepAngle < fullCircle);
    }

    void sweepTimerDrivesTheTick()
    {
        RadarFixture fixture;
        // The signal is raised directly, so the connected slot has run when this returns and the
        // test need not wait for the interval.
        QMetaObject::invokeMethod(fixture.radar->SweepTimer, "timeout", Qt::DirectConnection);
        QCOMPARE(fixture.radar->SweepAngle, radarSweepStep);
    }

    // A network's samples are filed under its BSSID, or under its SSID when the BSSID is empty.
    // With both empty nothing is recorded, as unnamed networks would otherwise share one entry.
    void historyKey_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<QString>("key");
        QTest::newRow("bssid wins") << "Home"
                                    << "aa:bb:cc:dd:ee:01"
                                    << "aa:bb:cc:dd:ee:01";
        QTest::newRow("no bssid, ssid") << "Home"
                                        << ""
                                        << "Home";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
    }
    void historyKey()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, bssid);
        QFETCH(QString, key);
        RadarFixture fixture;
        recordHistory(*fixture.radar, { makeNetwork(ssid, bssid, -70, 12.5) });
        if (key.isEmpty()) {
            QVERIFY(fixture.radar->History.isEmpty());
            return;
        }
        QCOMPARE(fixture.radar->History.keys(), QStringList { key });
        const QVector<RadarSample> samples = fixture.radar->History.value(key);
        QCOMPARE(samples.size(), 1);
        QCOMPARE(samples[0].Angle, 12.5);
        QCOMPARE(samples[0].Level, -70);
        // The fraction is stored with the sample: -70 lies 30 dB above the floor of a 50 dB scale,
        // and 30 / 50 = 0.6.
        QCOMPARE(samples[0].Fraction, 0.6);
    }

    // Eleven scans give "a" the levels -100 to -90 at angles 0 to 10. The first sample is dropped,
    // so index 0 holds -99 at angle 1 and index 9 holds -90 at angle 10.
    void historyKeepsTheTenNewestAndStaysAfterLeaving()
    {
        RadarFixture fixture;
        RadarWidget& radar = *fixture.radar;
        for (int scan = 0; scan < 11; ++scan) {
            recordHistory(radar,
                { makeNetwork("A", "a", -100 + scan, scan), makeNetwork("B", "b", -60, 180) });
        }
        const QVector<RadarSample> a = radar.History.value("a");
        QCOMPARE(a.size(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(a[i].Level, -99 + i);
            QCOMPARE(a[i].Angle, double(i + 1));
        }
        QCOMPARE(a[0].Fraction, levelFraction(-99));

        // Later scans without "b" leave its history as it was.
        const QVector<RadarSample> b = radar.History.value("b");
        for (int scan = 0; scan < 3; ++scan)
            recordHistory(radar, { makeNetwork("A", "a", -80, 0) });
        QCOMPARE(radar.History.value("b").size(), b.size());
        QCOMPARE(radar.History.value("a").size(), 10);
        QCOMPARE(radar.History.value("a").last().Level, -80);
    }

    // The name plays no part once a BSSID is there, so a single scan can add two samples to one
    // history, in the order of the list.
    void oneBssidUnderTwoNamesSharesOneHistory()
    {
        RadarFixture fixture;
        recordHistory(*fixture.radar,
            { makeNetwork("Guest", "aa", -80, 0), makeNetwork("Office", "aa", -60, 90) });
        const QVector<RadarSample> samples = fixture.radar->History.value("aa");
        QCOMPARE(fixture.radar->History.size(), 1);
        QCOMPARE(samples.size(), 2);
        QCOMPARE(samples[0].Level, -80);
        QCOMPARE(samples[1].Level, -60);
    }

    // The hit column is the index of the expected network, or -1 for none. The reach of ten pixels
    // is inclusive: offsets 6 and 8 give 36 + 64 = 100 and hit, while 8.01 gives 100.16 and
    // misses.
    void hover_data()
    {
        QTest::addColumn<QVector<Dot>>("dots");
        QTest::addColumn<QPointF>("mouse");
        QTest::addColumn<int>("hit");
        QTest::newRow("no scan yet") << QVector<Dot> {} << QPointF(0, 0) << -1;
        QTest::newRow("unpainted dots sit at the origin")
            << QVector<Dot> { { 0, 0 } } << QPointF(3, 4) << 0;
        QTest::newRow("far from every dot")
            << QVector<Dot> { { 100, 100 }, { 200, 50 } } << QPointF(150, 150) << -1;
        QTest::newRow("exactly ten pixels away")
            << QVector<Dot> { { 100, 100 } } << QPointF(106, 108) << 0;
        QTest::newRow("just beyond ten pixels")
            << QVector<Dot> { { 100, 100 } } << QPointF(106, 108.01) << -1;
        // The distances are 1 and 4, so a search that merely took the last dot in reach would fail
        // here. In the next such row both are 5, and the later dot must win.
        QTest::newRow("nearest wins although earlier")
            << QVector<Dot> { { 100, 100 }, { 105, 100 } } << QPointF(101, 100) << 0;
        QTest::newRow("equal distance, later wins")
            << QVector<Dot> { { 100, 100 }, { 110, 100 }, { 300, 300 } } << QPointF(105, 100) << 1;
    }
    void hover()
    {
        QFETCH(QVector<Dot>, dots);
        QFETCH(QPointF, mouse);
        QFETCH(int, hit);
        // Hidden, so that no paint moves the dots placed here.
        RadarFixture fixture;
        for (int i = 0; i < dots.size(); ++i) {
            NetworkRef network = makeNetwork(QString("Net %1").arg(i), QString("b%1").arg(i), -70);
            network->RadarX = dots[i].x;
            network->RadarY = dots[i].y;
            fixture.radar->Networks.push_back(network);
        }
        // A tip left over from an earlier move must go when the mouse leaves.
        QToolTip::showText(QPoint(0, 0), "stale", fixture.radar->Widget);
        // Without this check the misses would prove nothing, since a tip that never showed is
        // hidden as well.
        QVERIFY(QToolTip::isVisible());

        const bool accepted = moveMouse(*fixture.radar, mouse);
        if (hit < 0) {
            QVERIFY(!accepted);
            // Qt fades a hidden tip out on its own timer.
            QTRY_VERIFY(!QToolTip::isVisible());
            return;
        }
        QVERIFY(accepted);
        QVERIFY(QToolTip::isVisible());
        // Each dot has its own name and BSSID, so the text tells which network was picked.
        QCOMPARE(QToolTip::text(), radarToolTipText(*fixture.radar->Networks[hit]));
    }

    void mouseMovesReachTheHoverTest()
    {
        RadarFixture fixture;
        NetworkRef network = makeNetwork("Cafe", "c0:ff:ee:00:00:01", -55);
        network->RadarX = 120;
        network->RadarY = 80;
        fixture.radar->Networks.push_back(network);
        QMouseEvent event = moveEvent(fixture.radar->Widget, QPointF(121, 82));
        // sendEvent delivers at once through the widget's normal event handling, so this covers
        // the connection that moveMouse bypasses.
        QApplication::sendEvent(fixture.radar->Widget, &event);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), radarToolTipText(*network));
    }

    // The shown column holds the text after rendering. Channel 0 and extra value 0 stand for
    // missing and appear as the dash.
    void toolTipText_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("shown");
        const QString dash = missingValueText;
        QTest::newRow("channel given")
            << "Home" << 11 << 0
            << "SSID: Home\nBSSID: aa:bb:cc:dd:ee:01\nLevel: -64 dBm\nChannel: 11\nExtra: " + dash;
        QTest::newRow("no channel")
            << "Home" << 0 << 0
            << "SSID: Home\nBSSID: aa:bb:cc:dd:ee:01\nLevel: -64 dBm\nChannel: " + dash
                + "\nExtra: " + dash;
        QTest::newRow("extra value given")
            << "Home" << 36 << 7
            << "SSID: Home\nBSSID: aa:bb:cc:dd:ee:01\nLevel: -64 dBm\nChannel: 36\nExtra: "
                + formatExtraValue(7);
        QTest::newRow("markup in the name")
            << "<img src=x><b>big</b>" << 1 << 0
            << "SSID: <img src=x><b>big</b>\nBSSID: aa:bb:cc:dd:ee:01\nLevel: -64 dBm\n"
               "Channel: 1\nExtra: "
                + dash;
        // A name inserted before a later arg call would have its own %1 and %2 replaced, and a
        // bare ampersand has to survive as markup.
        QTest::newRow("placeholders in the name")
            << "%1 %2 & 100%" << 6 << 0
            << "SSID: %1 %2 & 100%\nBSSID: aa:bb:cc:dd:ee:01\nLevel: -64 dBm\nChannel: 6\n"
               "Extra: "
                + dash;
        // HTML folds runs of spaces and drops leading ones, so the tip has to protect them for the
        // name to read unchanged.
        QTest::newRow("runs of spaces")
            << "  two  spaces " << 6 << 0
            << "SSID:   two  spaces \nBSSID: aa:bb:cc:dd:ee:01\nLevel: -64 dBm\nChannel: 6\n"
               "Extra: "
                + dash;
    }
    void toolTipText()
    {
        QFETCH(QString, ssid);
        QFETCH(int, channel);
        QFETCH(int, extra);
        QFETCH(QString, shown);
        RadarFixture fixture;
        NetworkRef network = makeNetwork(ssid, "aa:bb:cc:dd:ee:01", -64, 0, channel);
        network->ExtraValue = extra;
        network->RadarX = 50;
        network->RadarY = 60;
        fixture.radar->Networks.push_back(network);

        QVERIFY(moveMouse(*fixture.radar, QPointF(52, 61)));
        QVERIFY(QToolTip::isVisible());
        const QString text = QToolTip::text();
        // The tip is shown as rich text, so what the user reads is the rendering.
        QVERIFY(Qt::mightBeRichText(text));
        QCOMPARE(renderedText(text), shown);
    }
};

QTEST_MAIN(TestRadarWidget)
#include "tst_radar_widget.moc"
