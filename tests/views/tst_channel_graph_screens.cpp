// Writes pictures of the two channel tabs to the build folder, for a person
// to look at: a busy scan on both bands, at the window's default size and at
// the smallest size the tabs allow, and one tool tip.

#include "../support/pixel_counts.h"
#include "channel_test_support.h"

#include "core/texts.h"
#include "views/channel_graph.h"
#include "views/channel_graph_tabs.h"
#include "views/channel_load.h"
#include "views/channel_slots.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QToolTip>
#include <QtTest>

namespace {

// Builds a fixed scan of 43 networks, 24 on 2.4 GHz channels and 19 on 5 GHz channels, so both
// band choices have bars to draw. The names put labels and tips under strain: some repeat on one
// channel, one reads like HTML, one has accented letters and one is far longer than its
// neighbours.
NetworkList busyScan()
{
    struct Row {
        const char* ssid;
        int level;
        int channel;
    };
    static const Row rows[] = { { "FRITZ!Box 7590 KL", -41, 1 }, { "Vodafone-A3F2", -67, 1 },
        { "TP-Link_8842", -78, 1 }, { "", -85, 1 }, { "Telekom_FON", -88, 1 },
        { "o2-WLAN42", -72, 3 }, { "DIRECT-7B-HP OfficeJet", -83, 4 }, { "Zuhause", -38, 6 },
        { "eduroam", -58, 6 }, { "eduroam", -61, 6 }, { "<img src=x><b>big</b>", -66, 6 },
        { "Caf\u00e9 M\u00fcnster G\u00e4ste", -70, 6 }, { "NETGEAR27", -74, 6 },
        { "Sky Broadband 8ACD", -79, 6 }, { "", -90, 6 }, { "PrinterSetup-1a2b", -93, 6 },
        { "WLAN-Kabel 3C", -55, 9 }, { "Pixel_3141", -81, 9 }, { "Linksys00042", -49, 11 },
        { "A very long network name that never ends", -63, 11 }, { "UPC1234567", -71, 11 },
        { "Guests", -76, 11 }, { "Hotel Lobby Free WiFi", -84, 11 }, { "xfinitywifi", -95, 13 },
        { "FRITZ!Box 7590 KL", -47, 36 }, { "Vodafone-A3F2-5G", -64, 36 }, { "eduroam", -70, 36 },
        { "TP-Link_8842_5G", -77, 40 }, { "Zuhause 5G", -44, 44 }, { "Guests 5G", -60, 44 },
        { "NETGEAR27-5G", -83, 48 }, { "o2-WLAN42-5G", -88, 52 }, { "Office Mesh", -58, 100 },
        { "Office Mesh", -66, 100 }, { "Lab", -73, 104 }, { "Meeting Rooms", -81, 112 },
        { "DFS Test", -90, 116 }, { "Weather radar", -86, 120 }, { "Backhaul", -69, 132 },
        { "Linksys00042_5GHz", -52, 149 }, { "Neighbour", -79, 149 }, { "Attic", -85, 157 },
        { "Garden", -92, 165 } };
    NetworkList list;
    int n = 0;
    for (const Row& r : rows) {
        // The running index fills two hex pairs, so rows that share name and channel still differ
        // in address: the eduroam rows on channel 6 have indexes 8 and 9 and get 00:08 and 00:09,
        // and the last row, 42, gets 02:0a.
        list.push_back(makeNetwork(QString::fromUtf8(r.ssid), r.level, r.channel,
            QStringLiteral("3c:a6:2f:%1:%2:10")
                .arg(n / 16, 2, 16, QLatin1Char('0'))
                .arg(n % 16, 2, 16, QLatin1Char('0'))));
        ++n;
    }
    return list;
}

// What every picture of a channel view must show: its background, its
// frame, its bars, and nothing but background along its edges, where a
// label that ran out of the widget would be cut.
void checkViewPicture(const QImage& view, QRgb background, bool load, const QString& name)
{
    // A QVERIFY2 that fails in here returns from this helper, not from the test method, so the
    // caller goes on to write the remaining pictures while the test still counts as failed.
    const int area = view.width() * view.height();
    const int bg = pixelsOf(view, background);
    QVERIFY2(bg > area / 2 && bg < area, qPrintable(name));
    QVERIFY2(pixelsOf(view, framePenColor) > 500, qPrintable(name));
    // Load bars are half-transparent and change colour with the load, so they have no fixed pixel
    // value and are counted by hue. The graph's bars come in three fixed colours that can be
    // matched exactly.
    const int bars = load ? orangePixels(view)
                          : pixelsOf(view, graphWeakBarColor) + pixelsOf(view, graphMediumBarColor)
            + pixelsOf(view, graphStrongBarColor);
    QVERIFY2(bars > 1000, qPrintable(name));
    QVERIFY2(pixelsOf(view, titlePenColor) > 0, qPrintable(name));
    const int labels
        = pixelsOf(view, load ? loadLabelColor : graphLabelColor) + pixelsOf(view, idleLabelColor);
    QVERIFY2(labels > 0, qPrintable(name));
    // Leaves a border two pixels wide outside the rectangle. In a view 400 pixels wide, the
    // columns 0, 1, 398 and 399 must be plain background.
    const QRect inner = view.rect().adjusted(2, 2, -2, -2);
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if (!inner.contains(x, y))
                QVERIFY2(rgbAt(view, x, y) == (background & 0xffffffu),
                    qPrintable(QStringLiteral("%1 at %2,%3").arg(name).arg(x).arg(y)));
}

} // namespace

// The single test method takes two tabs, two bands and two sizes, which makes eight pictures, and
// then adds the tool tip.
class TestChannelGraphScreens : public QObject {
    Q_OBJECT

    static QString outPath(const QString& name)
    {
        // The macro must be a string literal, since it is joined to the folder name at compile
        // time. mkpath also succeeds when the folder exists; if it cannot be made, the save in the
        // test fails.
        const QString dir = QStringLiteral(TEST_BUILD_DIR "/screenshots");
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + name + QStringLiteral(".png");
    }

private slots:
    void writeTabPictures()
    {
        // Declared before the tab widget and so destroyed after it, which keeps the App alive as
        // long as the widgets built on it.
        App app;
        QTabWidget tabs;
        tabs.addTab(buildChannelGraphTab(app, &tabs), channelGraphTabLabel);
        tabs.addTab(buildChannelGraphTab2(app, &tabs), channelLoadTabLabel);
        const NetworkList scan = busyScan();
        updateChannelGraph(app, scan);
        updateChannelGraph2(app, scan);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));

        // The minimum is asked for once both tabs have been added, so it has room for the larger
        // of the two pages.
        const struct {
            QSize size;
            const char* name;
        } sizes[] = { { QSize(1200, 680), "default" }, { tabs.minimumSizeHint(), "minimum" } };
        // This array and the three below share the index t: 0 is the channel graph, 1 the channel
        // load.
        QComboBox* combos[] = { app.ChannelGraphBand, app.ChannelGraph2Band };
        QWidget* views[] = { app.ChannelGraph->Widget, app.ChannelGraph2->Widget };
        const QRgb backgrounds[] = { graphBackgroundColor, loadBackgroundColor };
        const char* tabNames[] = { "channel_graph", "channel_load" };
        for (const auto& s : sizes) {
            tabs.resize(s.size);
            for (int t = 0; t < 2; ++t) {
                // The page has to be the current one before the grab, because a tab widget draws
                // just its current page.
                tabs.setCurrentIndex(t);
                for (int band = 0; band < 2; ++band) {
                    combos[t]->setCurrentIndex(band);
                    // For example, the load tab on 5 GHz at the smallest size becomes
                    // channel_load_5_minimum.
                    const QString name
                        = QStringLiteral("%1_%2_%3")
                              .arg(QLatin1String(tabNames[t]),
                                  band == 0 ? QStringLiteral("24") : QStringLiteral("5"),
                                  QLatin1String(s.name));
                    const QImage picture = tabs.grab().toImage();
                    QVERIFY(picture.save(outPath(name)));
                    const QRect shown(views[t]->mapTo(&tabs, QPoint(0, 0)), views[t]->size());
                    // QImage::copy fills whatever lies outside the source with empty pixels, so a
                    // view reaching past the picture would spoil the counts that follow.
                    QVERIFY(QRect(QPoint(0, 0), picture.size()).contains(shown));
                    checkViewPicture(picture.copy(shown).convertToFormat(QImage::Format_RGB32),
                        backgrounds[t], t == 1, name);
                }
            }
        }

        // The loops end on the load tab, on 5 GHz and at the smallest size. The grab after these
        // resets repaints the graph, so that its hover records fit the geometry in use here.
        tabs.resize(1200, 680);
        tabs.setCurrentIndex(0);
        combos[0]->setCurrentIndex(0);
        tabs.grab();
        for (const ChannelHoverRecord& h : app.ChannelGraph->Hovers) {
            if (h.Channel != 6)
                continue;
            // Points five pixels right of and below the record's corner, and hands the event
            // straight to the tool tip handler instead of moving the real mouse.
            QMouseEvent event(QEvent::MouseMove, QPointF(h.X + 5, h.Y + 5),
                app.ChannelGraph->Widget->mapToGlobal(QPoint(h.X + 5, h.Y + 5)), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
            channelGraphToolTip(*app.ChannelGraph, &event);
        }
        QLabel* tip = shownToolTipLabel();
        QVERIFY(tip);
        const QImage tipPicture = tip->grab().toImage();
        QVERIFY(tipPicture.save(outPath(QStringLiteral("channel_graph_tooltip"))));
        // The tip shows its lines: more than one colour, and as tall as several lines.
        QVERIFY(tipPicture.height() > 4 * tip->fontMetrics().height());
        // The tip's background depends on the platform's palette, so it is read from the tip
        // itself, one pixel in from the corner. The bounds are valid as soon as one pixel differs
        // from it.
        QVERIFY(inkBounds(tipPicture.convertToFormat(QImage::Format_RGB32), tipPicture.rect(),
            tipPicture.pixel(1, 1) & 0xffffffu)
                    .isValid());
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestChannelGraphScreens)
#include "tst_channel_graph_screens.moc"
