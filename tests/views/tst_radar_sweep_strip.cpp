/*
 * Compares a screen grab of a radar, driven by hand-made sweep ticks, with a complete paint of the
 * same state. The widget's own timer is stopped, so the tick lambda alone advances the sweep,
 * passing the same strip and footprints each time. Between the first twenty ticks and the last
 * three, a row may change the angle or the size, so the next tick meets values kept for another
 * state.
 */
#include "radar_fixture.h"

#include "platform/hooked_widget.h"
#include "views/radar_painting.h"

#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// The sweep timer keeps the strip of the last tick, so that the next tick
// need not compute it again, and the strips by angle for the widget's size. What shows on screen must stay exactly a full
// paint, also when the angle or the size changed since that tick.
class TestRadarSweepStrip : public QObject {
    Q_OBJECT
private slots:
    void screenMatchesAFullPaint_data()
    {
        // A negative angle and an invalid QSize both mean that the row leaves that property alone;
        // an angle of 0 would count as a jump.
        QTest::addColumn<double>("jumpTo");
        QTest::addColumn<QSize>("resizeTo");
        QTest::newRow("ticks only") << -1.0 << QSize();
        QTest::newRow("angle set between ticks") << 200.25 << QSize();
        QTest::newRow("angle set near the start of the turn") << 3.0 << QSize();
        QTest::newRow("resized between ticks") << -1.0 << QSize(540, 600);
    }
    void screenMatchesAFullPaint()
    {
        QFETCH(double, jumpTo);
        QFETCH(QSize, resizeTo);
        QWidget window;
        window.resize(660, 640);
        std::shared_ptr<RadarWidget> shared = newRadarWidget(&window);
        RadarWidget& radar = *shared;
        radar.SweepTimer->stop();
        // The widget sits away from the window's corner and fits inside it, also after the resize:
        // 11 + 540 = 551 of 660 wide and 17 + 600 = 617 of 640 high. The grab therefore shows all
        // of it.
        radar.Widget->setGeometry(11, 17, 620, 460);
        NetworkList list;
        for (int i = 0; i < 20; ++i)
            list.push_back(makeNetwork(
                QString("Net %1").arg(i), QString("ap%1").arg(i), -100 + (i * 11) % 55, 18.0 * i));
        radar.Networks = list;
        recordHistory(radar, list);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* widget = static_cast<HookedWidget<QWidget>*>(radar.Widget);
        const auto liveHook = widget->paintHook;
        const auto fullHook = [&radar](QPaintEvent*, const auto&) { paintRadar(radar); };
        RadarSweepStrip strip;
        RadarFootprints footprints;
        const auto tick = [&] {
            onRadarSweepTick(radar, &strip, &footprints);
            QCoreApplication::processEvents();
        };
        // The screen is grabbed while the live hook is in place. The full hook serves the
        // reference picture only and is taken out again before returning, or later ticks would no
        // longer test the live painting.
        const auto shownIsFull = [&] {
            const QImage shown = window.screen()
                                     ->grabWindow(window.winId())
                                     .toImage()
                                     .copy(radar.Widget->geometry())
                                     .convertToFormat(QImage::Format_RGB32);
            widget->paintHook = fullHook;
            const QImage full
                = radar.Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            widget->paintHook = liveHook;
            return shown == full;
        };
        for (int i = 0; i < 20; ++i)
            tick();
        QCOMPARE(strip.Angle, 60.0);
        // Whatever changes more than the sweep asks for a whole repaint.
        if (jumpTo >= 0) {
            radar.SweepAngle = jumpTo;
            radar.Widget->update();
            QCoreApplication::processEvents();
        }
        if (resizeTo.isValid()) {
            radar.Widget->resize(resizeTo);
            QCoreApplication::processEvents();
        }
        // The first tick meets the strip left from before the change; the next two start from a
        // strip that this new state produced.
        for (int i = 0; i < 3; ++i) {
            tick();
            QVERIFY2(shownIsFull(), qPrintable(QString::number(radar.SweepAngle)));
        }
        QCOMPARE(strip.Angle, radar.SweepAngle);
        QCOMPARE(strip.Size, radar.Widget->size());
        QCOMPARE(footprints.Size, radar.Widget->size());
    }
};

QTEST_MAIN(TestRadarSweepStrip)
#include "tst_radar_sweep_strip.moc"
