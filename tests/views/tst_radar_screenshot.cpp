/*
 * Feeds thirty networks through ten scans into a radar widget, grabs one picture of it, then
 * checks that picture and the label positions. The grab has to come first, because painting is
 * what fills in each network's RadarX and RadarY. Colours are counted in the grabbed image, while
 * labels and caption are measured again with the widget's own font and must lie inside its
 * rectangle.
 */
#include "../support/pixel_counts.h"
#include "radar_fixture.h"

#include "core/radar_angle.h"
#include "views/radar_painting.h"

#include <QFontMetrics>
#include <QImage>
#include <QtTest>

// Renders the radar at the main window's size with a realistic scan and
// writes it to the build folder for a person to look at.
class TestRadarScreenshot : public QObject {
    Q_OBJECT
private slots:
    void busyRadarKeepsEveryLabelInside()
    {
        const QStringList names = { "Home-5G", "FRITZ!Box 7590 XY", "Vodafone-A1B2", "eduroam",
            "DIRECT-7F-HP OfficeJet", "<img src=x><b>big</b>", "Caf\u00e9 Z\u00fcrich", "",
            "Guest, 2nd floor", "\"quoted\" name", "TP-Link_3C4D", "NETGEAR42", "Office", "Office",
            "Printer", "iPhone von Anna", "Galaxy S22 5G", "Telekom_FON", "Starbucks WiFi",
            "Lab %1 %2", "Neighbour", "WLAN-8842", "UPC1234567", "Airport Free WiFi", "Kitchen",
            "Garage extender", "ASUS_88U", "Hotel Lobby", "Simulated AP 29", "Simulated AP 30" };
        RadarFixture fixture(1200, 680);
        RadarWidget& radar = *fixture.radar;
        radar.SweepAngle = 40;
        for (int scan = 0; scan < 10; ++scan) {
            NetworkList list;
            const int n = names.size();
            for (int i = 0; i < n; ++i) {
                // The remainder keeps levels between -92 and -48 while each scan shifts them by 3
                // until they wrap. Network 2 starts at -92 + 34 = -58 and ends, in scan 9, at -92
                // + (34 + 27) % 45 = -76.
                const qint32 level = -92 + (i * 17 + scan * 3) % 45;
                list.push_back(
                    makeNetwork(names[i], QString("02:00:00:00:00:%1").arg(i, 2, 10, QChar('0')),
                        level, fullCircle * i / n, 1 + i % 11));
            }
            radar.Networks = list;
            recordHistory(radar, list);
        }
        const QImage image = radar.Widget->grab().toImage();
        QVERIFY(image.save(QStringLiteral(TEST_BUILD_DIR "/radar-1200x680.png")));

        // The picture shows the backdrop, its rings and cross, the sweep,
        // dots and their labels.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        const int area = rgb.width() * rgb.height();
        const int background = pixelsOf(rgb, QColor(10, 20, 30));
        QVERIFY2(
            background > area / 2 && background < area, qPrintable(QString::number(background)));
        QVERIFY(pixelsOf(rgb, QColor(0, 120, 0)) > 1000);
        QVERIFY(pixelsOf(rgb, QColor(0, 180, 0)) > 500);
        QVERIFY(pixelsOf(rgb, QColor(0, 255, 0)) > 200);
        QVERIFY(pixelsOf(rgb, QColor(180, 255, 180)) > 200);
        QVERIFY(pixelsOf(rgb, QColor(200, 200, 200)) > 20);

        const QFontMetrics metrics(radar.Widget->font());
        const QRect inside = radar.Widget->rect();
        for (const NetworkRef& network : radar.Networks) {
            // boundingRect measures from the start of the baseline, so the label is moved to where
            // its text begins: one mark size right of the dot and one above it, cut to whole
            // pixels.
            const QPoint origin(
                int(network->RadarX + radarMarkSize), int(network->RadarY - radarMarkSize));
            const QRect label = metrics.boundingRect(network->Ssid).translated(origin);
            // The unnamed network has no text to measure, and QRect::contains is false for a null
            // rectangle, so it is let through by name.
            QVERIFY2(network->Ssid.isEmpty() || inside.contains(label), qPrintable(network->Ssid));
        }
        const QRect caption
            = metrics.boundingRect(radarCaption).translated(10, inside.height() - 10);
        QVERIFY(inside.contains(caption));
    }
};

QTEST_MAIN(TestRadarScreenshot)
#include "tst_radar_screenshot.moc"
