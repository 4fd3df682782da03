/*
 * Fills the networks and details tables with made-up scans and reads back cells, column widths and
 * signal bars. Each row starts from a fresh App and tab widget: the build functions store their
 * widgets in the App, and the fill functions find them there. Many tests fill twice, because a
 * later scan reuses what the earlier one left in the table. Signal bars are checked by their
 * values and also by the colour of a pixel in their rendered image.
 */
#include "core/level_scale.h"
#include "core/texts.h"
#include "views/details_tab.h"
#include "views/networks_tab.h"
#include "views/radar_widget.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// The defaults describe an ordinary entry: a known channel, and an extra value of 0, which the
// tables show as a dash.
Network network(
    const QString& ssid, const QString& bssid, int level, int channel = 6, int extra = 0)
{
    Network n;
    n.Ssid = ssid;
    n.Bssid = bssid;
    n.Level = level;
    n.Channel = channel;
    n.ExtraValue = extra;
    return n;
}

// Names, BSSIDs and levels all follow from the index, so no two entries are alike: entry 2 is
// "Net2", ends in ":02" and has level -62.
NetworkList listOf(int count, const QString& ssid = QStringLiteral("Net"))
{
    QVector<Network> records;
    for (int i = 0; i < count; ++i)
        records.append(network(ssid + QString::number(i),
            QStringLiteral("00:11:22:33:44:%1").arg(i, 2, 10, QLatin1Char('0')), -60 - i));
    return toNetworkList(records);
}

// A cell without an item yields a marker text, so a comparison fails with a readable message and
// no null pointer is followed.
QString cellText(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<no item>");
}

} // namespace

// Both tables of the window, built the way the main window builds them.
class TestScanTables : public QObject {
    Q_OBJECT

    QTabWidget* Tabs = nullptr;
    // Holds the pointers to the tables and the check box; the widgets themselves belong to Tabs.
    std::unique_ptr<App> Record;

    // Data rows name their table by text, because the tables do not exist yet when the rows are
    // built. Any text other than "networks" selects the details table.
    QTableWidget* table(const QString& which) const
    {
        return which == QLatin1String("networks") ? Record->NetTable : Record->DetailsTable;
    }
    // Both tables get the same list, so a shared test can read either one without knowing which
    // function fills it.
    void fillBoth(const NetworkList& list)
    {
        fillNetworksTable(*Record, list);
        fillDetailsTable(*Record, list);
    }

private slots:
    // Qt Test calls this before every data row. The App must exist before the tabs are built,
    // since they write their widgets into it, and the order of the tabs gives the networks tab
    // index 1.
    void init()
    {
        Tabs = new QTabWidget();
        Record = std::make_unique<App>();
        Record->Tabs = Tabs;
        Record->Radar = newRadarWidget(Tabs);
        Tabs->addTab(Record->Radar->Widget, radarTabLabel);
        Tabs->addTab(buildNetworksTab(*Record, Tabs), networksTabLabel);
        Tabs->addTab(buildDetailsTab(*Record, Tabs), detailsTabLabel);
        Tabs->resize(1200, 640);
    }
    void cleanup()
    {
        // Deleting the tab widget deletes the pages and tables in it. This comes before the App
        // goes, so that no widget outlives the record it was built with.
        delete Tabs;
        Record.reset();
    }

    // The first five headers are common to both tables; the networks table then adds one column
    // and the details table two, for six and seven in all.
    void startsEmptyWithHeaders_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("headers");
        const QStringList shared = { "SSID", "BSSID", "Level (dBm)", "Channel", "Extra" };
        QTest::newRow("networks") << "networks" << (shared + QStringList { "Signal Strength" });
        QTest::newRow("details") << "details"
                                 << (shared
                                        + QStringList { "Radar angle (\u00b0)", "Level fraction" });
    }
    void startsEmptyWithHeaders()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, headers);
        QTableWidget* t = table(which);
        QVERIFY(t);
        QCOMPARE(t->rowCount(), 0);
        QCOMPARE(t->columnCount(), headers.size());
        for (int column = 0; column < headers.size(); ++column) {
            QVERIFY(t->horizontalHeaderItem(column));
            QCOMPARE(t->horizontalHeaderItem(column)->text(), headers[column]);
        }
    }

    void logCheckStartsDisabledWithReason()
    {
        QCheckBox* box = Record->LogCheck;
        QVERIFY(box);
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->isChecked());
        QCOMPARE(box->toolTip(), auxUnavailableMessage);
        Tabs->show();
        // The box must be on the visible page for the click to reach it; a click on a hidden page
        // would leave it unchecked whatever its state.
        Tabs->setCurrentIndex(1);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        // The counter still has its starting value, so the click has not begun any logging either.
        QCOMPARE(Record->LogGeneration.load(), 0);
    }

    // Columns 0 to 4 read the same in both tables.
    void sharedColumns_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("channelText");
        QTest::addColumn<QString>("extraText");
        // The same three cases are registered once for each table, with the table's name in front
        // to keep the row names distinct.
        for (const char* which : { "networks", "details" }) {
            const QString w = QString::fromLatin1(which);
            QTest::addRow("%s: channel given", which)
                << w << 6 << 0 << QStringLiteral("6") << QStringLiteral("\u2013");
            QTest::addRow("%s: no channel", which)
                << w << 0 << 0 << QStringLiteral("\u2013") << QStringLiteral("\u2013");
            QTest::addRow("%s: extra value given", which)
                << w << 149 << 7 << QStringLiteral("149") << QStringLiteral("7");
        }
    }
    void sharedColumns()
    {
        QFETCH(QString, which);
        QFETCH(int, channel);
        QFETCH(int, extra);
        QFETCH(QString, channelText);
        QFETCH(QString, extraText);
        // Markup and a format placeholder in the name must show literally.
        const QString ssid = QStringLiteral("<b>Caf\u00e9 %1</b>");
        // fillBoth runs for either value of which, so each data row exercises both fill functions
        // although it reads only one table.
        fillBoth(toNetworkList(
            { network(ssid, QStringLiteral("aa:bb:cc:dd:ee:ff"), -71, channel, extra) }));
        QTableWidget* t = table(which);
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(cellText(t, 0, 0), ssid);
        QCOMPARE(cellText(t, 0, 1), QStringLiteral("aa:bb:cc:dd:ee:ff"));
        QCOMPARE(cellText(t, 0, 2), QStringLiteral("-71"));
        QCOMPARE(cellText(t, 0, 3), channelText);
        QCOMPARE(cellText(t, 0, 4), extraText);
    }

    // Going from five networks to three must remove the two surplus rows and not just blank them.
    void fewerNetworksLeaveFewerRows_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("networks") << "networks";
        QTest::newRow("details") << "details";
    }
    void fewerNetworksLeaveFewerRows()
    {
        QFETCH(QString, which);
        fillBoth(listOf(5));
        fillBoth(listOf(3, QStringLiteral("Later")));
        QTableWidget* t = table(which);
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(cellText(t, 2, 0), QStringLiteral("Later2"));
        // QTableWidget returns null for a row outside the table, so this confirms that the fourth
        // row is gone.
        QCOMPARE(t->item(3, 0), nullptr);
        if (which == QLatin1String("networks")) {
            for (int row = 0; row < 3; ++row)
                QVERIFY(qobject_cast<QProgressBar*>(t->cellWidget(row, signalBarColumn)));
            // A bar removed with its row may still be waiting for its deferred deletion, and
            // findChildren would count it. Running those deletions now makes the count exact.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(t->findChildren<QProgressBar*>().size(), 3);
        }
    }

    // A later scan reuses the rows of the earlier one: every cell shows the
    // new value, also where the text was there before in another cell.
    void laterScanShowsItsValues_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("networks") << "networks";
        QTest::newRow("details") << "details";
    }
    void laterScanShowsItsValues()
    {
        QFETCH(QString, which);
        fillBoth(toNetworkList({ network(QStringLiteral("Home"), QStringLiteral("b1"), -60, 6, 0),
            network(QStringLiteral("Cafe"), QStringLiteral("b2"), -80, 0, 3) }));
        // Home moves from row 0 to row 1 with a new level and channel, Cafe moves up unchanged,
        // and New needs a row of its own. A fill that skipped a cell by looking only at the
        // network would leave old text behind.
        const NetworkList later
            = toNetworkList({ network(QStringLiteral("Cafe"), QStringLiteral("b2"), -80, 0, 3),
                network(QStringLiteral("Home"), QStringLiteral("b1"), -61, 11, 0),
                network(QStringLiteral("New"), QStringLiteral("b3"), -70, 36, 5) });
        // The list holds references to the records, so the angle can still be set here, as long as
        // it happens before the fill.
        later[1]->RadarAngle = 120;
        fillBoth(later);
        QTableWidget* t = table(which);
        QCOMPARE(t->rowCount(), 3);
        const QStringList expected[] = {
            { "Cafe", "b2", "-80", "\u2013", "3" },
            { "Home", "b1", "-61", "11", "\u2013" },
            { "New", "b3", "-70", "36", "5" },
        };
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 5; ++column)
                QCOMPARE(cellText(t, row, column), expected[row][column]);
        if (which == QLatin1String("details")) {
            QCOMPARE(cellText(t, 1, 5), QStringLiteral("120.00"));
            // Level -61 is 39 dB above the floor of -100 on a scale of 50 dB: 39 / 50 = 0.780.
            QCOMPARE(cellText(t, 1, 6), QStringLiteral("0.780"));
        }
    }

    // Each row keeps its signal bar from scan to scan; the bar shows the new
    // level's percentage and band, and only rows beyond the old ones get one.
    void signalBarsAreKeptAcrossScans_data()
    {
        // The percentage is the level's place between -100 and -50, so -55 gives 45 / 50 = 90 and
        // -58 gives 42 / 50 = 84. The rows cross a band in both directions, stay within one, or
        // change nothing, where a bar must still keep its colour.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chunk");
        QTest::newRow("weak to strong") << -95 << -55 << 90 << "90%"
                                        << "#2e9e44";
        QTest::newRow("strong to medium") << -50 << -75 << 50 << "50%"
                                          << "#e8a317";
        QTest::newRow("medium to weak") << -70 << -90 << 20 << "20%"
                                        << "#d64541";
        QTest::newRow("same band") << -60 << -58 << 84 << "84%"
                                   << "#2e9e44";
        QTest::newRow("unchanged") << -75 << -75 << 50 << "50%"
                                   << "#e8a317";
    }
    void signalBarsAreKeptAcrossScans()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, percentage);
        QFETCH(QString, text);
        QFETCH(QString, chunk);
        QTableWidget* t = Record->NetTable;
        fillNetworksTable(*Record,
            toNetworkList({ network(QStringLiteral("A"), QStringLiteral("1"), before),
                network(QStringLiteral("B"), QStringLiteral("2"), before) }));
        QWidget* first = t->cellWidget(0, signalBarColumn);
        QWidget* second = t->cellWidget(1, signalBarColumn);
        // A and B swap places, so the checks below show that a bar belongs to its row and not to a
        // network. C is the row that needs a new bar.
        fillNetworksTable(*Record,
            toNetworkList({ network(QStringLiteral("B"), QStringLiteral("2"), after),
                network(QStringLiteral("A"), QStringLiteral("1"), after),
                network(QStringLiteral("C"), QStringLiteral("3"), after) }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(t->cellWidget(0, signalBarColumn), first);
        QCOMPARE(t->cellWidget(1, signalBarColumn), second);
        QCOMPARE(t->findChildren<QProgressBar*>().size(), 3);
        for (int row = 0; row < 3; ++row) {
            auto* bar = qobject_cast<QProgressBar*>(t->cellWidget(row, signalBarColumn));
            QVERIFY(bar);
            QCOMPARE(bar->value(), percentage);
            QCOMPARE(bar->text(), text);
            // The bar gets a known size before it is drawn, so the sampled point does not depend
            // on the table's layout.
            bar->resize(signalBarColumnWidth, 24);
            const QImage image = bar->grab().toImage();
            // The sample is taken 8 units from the left at half height, away from the centred
            // text. Scaling by the image width keeps it there when the image has more pixels than
            // the widget has units.
            const QColor left
                = image.pixelColor(8 * image.width() / signalBarColumnWidth, image.height() / 2);
            QCOMPARE(left.name(), chunk);
        }
    }

    // Angles are shown with two decimals and fractions with three. The fraction is held within 0
    // and 1, so -120 reads like -100 and -20 like -50; inside the scale, -67 gives 33 / 50 =
    // 0.660.
    void detailsAngleAndFraction_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("angleText");
        QTest::addColumn<QString>("fractionText");
        QTest::newRow("below the scale") << -120 << 0.0 << "0.00"
                                         << "0.000";
        QTest::newRow("at the floor") << -100 << 180.0 << "180.00"
                                      << "0.000";
        QTest::newRow("inside") << -80 << 22.5 << "22.50"
                                << "0.400";
        QTest::newRow("two thirds") << -67 << 337.5 << "337.50"
                                    << "0.660";
        QTest::newRow("at the ceiling") << -50 << 7.25 << "7.25"
                                        << "1.000";
        QTest::newRow("above the scale") << -20 << 90.0 << "90.00"
                                         << "1.000";
        // One step of 64 networks; the exact tie goes to the even digit.
        QTest::newRow("tie at the second decimal") << -80 << 5.625 << "5.62"
                                                   << "0.400";
        // The sign of a negative zero is kept in the text, and the expected value pins that down.
        QTest::newRow("negative zero") << -80 << -0.0 << "-0.00"
                                       << "0.400";
    }
    void detailsAngleAndFraction()
    {
        QFETCH(int, level);
        QFETCH(double, angle);
        QFETCH(QString, angleText);
        QFETCH(QString, fractionText);
        QVector<Network> records = { network(QStringLiteral("A"), QStringLiteral("1"), level) };
        records[0].RadarAngle = angle;
        fillDetailsTable(*Record, toNetworkList(records));
        QTableWidget* t = Record->DetailsTable;
        QCOMPARE(t->horizontalHeaderItem(5)->text(), QStringLiteral("Radar angle (\u00b0)"));
        QCOMPARE(t->horizontalHeaderItem(6)->text(), QStringLiteral("Level fraction"));
        QCOMPARE(cellText(t, 0, 5), angleText);
        QCOMPARE(cellText(t, 0, 6), fractionText);
    }

    // The column has to shrink again after a long name, not only grow. A quarter of the width of
    // eighty letters leaves room for the header, which can be wider than the single letter.
    void detailsColumnsFollowContents()
    {
        QTableWidget* t = Record->DetailsTable;
        fillDetailsTable(*Record,
            toNetworkList({ network(QString(80, QLatin1Char('W')), QStringLiteral("1"), -60) }));
        const int wide = t->columnWidth(0);
        fillDetailsTable(
            *Record, toNetworkList({ network(QStringLiteral("W"), QStringLiteral("1"), -60) }));
        QVERIFY2(t->columnWidth(0) < wide / 4, qPrintable(QString::number(t->columnWidth(0))));
    }

    // The signal column is left out of sizing by contents. The last check shows that the name
    // column did grow in the same fill, so the fixed width is not simply a table that never
    // resizes.
    void signalColumnKeepsItsWidth()
    {
        QTableWidget* t = Record->NetTable;
        QCOMPARE(t->columnWidth(signalBarColumn), signalBarColumnWidth);
        fillNetworksTable(*Record, listOf(4));
        QCOMPARE(t->columnWidth(signalBarColumn), signalBarColumnWidth);
        fillNetworksTable(*Record,
            toNetworkList({ network(QString(120, QLatin1Char('W')), QStringLiteral("1"), -50) }));
        QCOMPARE(t->columnWidth(signalBarColumn), signalBarColumnWidth);
        QVERIFY(t->columnWidth(0) > signalBarColumnWidth);
    }

    // The bands start at 70 and at 40, both inclusive, so each limit is tested together with the
    // number just below it.
    void signalBands_data()
    {
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QString>("color");
        QTest::newRow("100") << 100 << "#2e9e44";
        QTest::newRow("70 is strong") << 70 << "#2e9e44";
        QTest::newRow("69 is medium") << 69 << "#e8a317";
        QTest::newRow("40 is medium") << 40 << "#e8a317";
        QTest::newRow("39 is weak") << 39 << "#d64541";
        QTest::newRow("0") << 0 << "#d64541";
    }
    void signalBands()
    {
        QFETCH(int, percentage);
        QFETCH(QString, color);
        const QString sheet = signalBarStyleSheet(percentage);
        QVERIFY2(sheet.contains(color), qPrintable(sheet));
        // The other two colours must be absent, so a sheet that listed all three would fail.
        for (const char* other : { "#2e9e44", "#e8a317", "#d64541" })
            QVERIFY(QLatin1String(other) == color || !sheet.contains(QLatin1String(other)));
    }

    // The bar shows the level's percentage and paints its chunk in the band's colour.
    void signalBarPaintsItsBand_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QString>("text");
        QTest::newRow("at the ceiling") << -50 << 100 << "#2e9e44"
                                        << "100%";
        QTest::newRow("above the ceiling") << -30 << 100 << "#2e9e44"
                                           << "100%";
        QTest::newRow("middle") << -75 << 50 << "#e8a317"
                                << "50%";
        QTest::newRow("low") << -90 << 20 << "#d64541"
                             << "20%";
        // At 0% there is no chunk to sample, so the colour is left empty and the test looks for
        // the bar's light background.
        QTest::newRow("at the floor") << -100 << 0 << QString() << "0%";
    }
    void signalBarPaintsItsBand()
    {
        QFETCH(int, level);
        QFETCH(int, percentage);
        QFETCH(QString, chunk);
        QFETCH(QString, text);
        fillNetworksTable(
            *Record, toNetworkList({ network(QStringLiteral("N"), QStringLiteral("1"), level) }));
        auto* bar = qobject_cast<QProgressBar*>(Record->NetTable->cellWidget(0, signalBarColumn));
        QVERIFY(bar);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        // Levels outside the scale are held at its ends: -30 gives 100 and not 140, which would
        // lie beyond the bar's maximum.
        QCOMPARE(bar->value(), percentage);
        QVERIFY(bar->isTextVisible());
        QCOMPARE(bar->alignment(), Qt::AlignCenter);
        QCOMPARE(bar->text(), text);
        bar->resize(signalBarColumnWidth, 24);
        const QImage image = bar->grab().toImage();
        const QColor left
            = image.pixelColor(8 * image.width() / signalBarColumnWidth, image.height() / 2);
        // Only lightness is checked for the empty bar, as its exact background colour is not part
        // of what this test fixes.
        if (chunk.isEmpty())
            QVERIFY2(left.lightness() > 200, qPrintable(left.name()));
        else
            QCOMPARE(left.name(), chunk);
    }
};

QTEST_MAIN(TestScanTables)
#include "tst_scan_tables.moc"
