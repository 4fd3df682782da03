/*
 * Checks the meter tab that buildMeterTab makes and updateMeterNetworks feeds: which names the
 * combo lists and which network the meter then follows. The tests feed scans made by scan() into a
 * page of their own, or into a bare App, and drive the check box and the combo. The result is read
 * back from SelectedSsid on the meter, which depends on both controls together, so the order in
 * which a test ticks, chooses and scans matters. The last test renders the page to image files and
 * checks that texts and controls fit.
 */
#include "views/app.h"
#include "views/meter_tab.h"
#include "views/signal_meter.h"
#include "views/signal_meter_painting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace {

// Makes one network per name, in the given order. Repeated and empty names get entries of their
// own, so a test can build duplicates and hidden networks. Levels fall by 3 from -48, so three
// names give -48, -51 and -54.
NetworkList scan(const QStringList& ssids)
{
    NetworkList list;
    int level = -48;
    for (const QString& ssid : ssids) {
        auto n = std::make_shared<Network>();
        n->Ssid = ssid;
        n->Level = level;
        // The size is read before the push, so it is the index of the new entry. Channels run from
        // 1 to 11 and start over: index 10 gives 11 and index 11 gives 1 again.
        n->Channel = 1 + static_cast<qint32>(list.size() % 11);
        level -= 3;
        list.push_back(n);
    }
    return list;
}

// The meter tab on a page that the test owns.
struct Tab {
    App app;
    // Must stay below app: members are initialised in the order of declaration, and buildMeterTab
    // fills in the pointers of app. On destruction the page goes first, with its child widgets,
    // while app still exists.
    std::unique_ptr<QWidget> page { buildMeterTab(app, nullptr) };

    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < app.MeterSsidCombo->count(); ++i)
            texts << app.MeterSsidCombo->itemText(i);
        return texts;
    }
    // findText matches the exact text and returns the first hit, so a network named like the first
    // item cannot be reached this way. QVERIFY returns from this helper alone: a missing name
    // marks the test as failed, and the caller runs on.
    void choose(const QString& ssid) const
    {
        const int index = app.MeterSsidCombo->findText(ssid);
        QVERIFY(index >= 0);
        app.MeterSsidCombo->setCurrentIndex(index);
    }
    QString selection() const { return app.Meter->SelectedSsid; }
};

} // namespace

class TestMeterTab : public QObject {
    Q_OBJECT
private slots:
    // The three widgets have to be direct children of the page, because the page is what deletes
    // them. A new tab starts unticked, with a single combo item and nothing followed.
    void build()
    {
        Tab tab;
        QVERIFY(tab.app.Meter && tab.app.MeterFilterCheck && tab.app.MeterSsidCombo);
        QCOMPARE(tab.app.Meter->Widget->parent(), tab.page.get());
        QCOMPARE(tab.app.MeterFilterCheck->parent(), tab.page.get());
        QCOMPARE(tab.app.MeterSsidCombo->parent(), tab.page.get());
        QVERIFY(!tab.app.MeterFilterCheck->isChecked());
        QCOMPARE(tab.items(), QStringList { allNetworksText });
        QVERIFY(tab.selection().isEmpty());
    }

    void ssidList_data()
    {
        QTest::addColumn<QStringList>("scan");
        // Leaves out the first combo item, which ssidList puts in front before it compares.
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("order of first appearance, not sorted") << QStringList { "Zeta", "Alpha",
            "Zeta", "Mid", "Alpha" } << QStringList { "Zeta", "Alpha", "Mid" };
        QTest::newRow("hidden networks skipped")
            << QStringList { "", "Home", "" } << QStringList { "Home" };
        QTest::newRow("letter case keeps names apart") << QStringList { "Home", "home", "HOME",
            "home" } << QStringList { "Home", "home", "HOME" };
        QTest::newRow("names differing in white space kept apart")
            << QStringList { "Home", "Home ", " Home" } << QStringList { "Home", "Home ", " Home" };
        QTest::newRow("empty scan") << QStringList {} << QStringList {};
        // Such a network still gets an entry of its own, so the combo shows the same text twice.
        QTest::newRow("a network named like the first item")
            << QStringList { allNetworksText, "Home" } << QStringList { allNetworksText, "Home" };
    }
    void ssidList()
    {
        QFETCH(QStringList, scan);
        QFETCH(QStringList, listed);
        Tab tab;
        // Fills the combo with other names first, which proves that the next update replaces the
        // list and does not add to it. The qualified call is needed because the fetched variable
        // hides the function of the same name.
        updateMeterNetworks(tab.app, ::scan({ "Old one", "Old two" }));
        const NetworkList networks = ::scan(scan);
        updateMeterNetworks(tab.app, networks);
        QCOMPARE(tab.items(), QStringList { allNetworksText } + listed);
        // The meter receives the whole scan, with the duplicates and hidden networks that the
        // combo drops.
        QCOMPARE(tab.app.Meter->Networks, networks);
    }

    // The choice is tracked by name and not by position: Office moves from index 2 to index 3 in
    // the second scan and stays chosen.
    void choiceFollowsTheScan()
    {
        Tab tab;
        updateMeterNetworks(tab.app, scan({ "Home", "Office", "Cafe" }));
        tab.app.MeterFilterCheck->setChecked(true);
        tab.choose("Office");
        QCOMPARE(tab.selection(), QString("Office"));

        // Still there, at another place in the list.
        updateMeterNetworks(tab.app, scan({ "Cafe", "Library", "Office" }));
        QCOMPARE(tab.app.MeterSsidCombo->currentText(), QString("Office"));
        QCOMPARE(tab.selection(), QString("Office"));

        // Gone: back to all networks, and it does not come back by itself.
        updateMeterNetworks(tab.app, scan({ "Cafe", "Library" }));
        QCOMPARE(tab.app.MeterSsidCombo->currentIndex(), 0);
        QVERIFY(tab.selection().isEmpty());
        updateMeterNetworks(tab.app, scan({ "Cafe", "Office" }));
        QCOMPARE(tab.app.MeterSsidCombo->currentIndex(), 0);
        QVERIFY(tab.selection().isEmpty());
    }

    // Both new names differ from the chosen one in letter case alone. A comparison that ignored
    // case would move the choice to another network.
    void choiceKeptOnlyForTheExactName()
    {
        Tab tab;
        updateMeterNetworks(tab.app, scan({ "Home" }));
        tab.app.MeterFilterCheck->setChecked(true);
        tab.choose("Home");
        updateMeterNetworks(tab.app, scan({ "HOME", "home" }));
        QCOMPARE(tab.app.MeterSsidCombo->currentIndex(), 0);
        QVERIFY(tab.selection().isEmpty());
    }

    void checkBoxGatesTheChoice()
    {
        Tab tab;
        updateMeterNetworks(tab.app, scan({ "Home", "Office" }));
        // Choosing before the box is ticked must change the combo alone; the tick then applies the
        // choice that is already there.
        tab.choose("Office");
        QVERIFY(tab.selection().isEmpty());
        tab.app.MeterFilterCheck->setChecked(true);
        QCOMPARE(tab.selection(), QString("Office"));
        tab.app.MeterFilterCheck->setChecked(false);
        QVERIFY(tab.selection().isEmpty());
        // A scan while unticked leaves the choice in the combo but unused.
        updateMeterNetworks(tab.app, scan({ "Office" }));
        QCOMPARE(tab.app.MeterSsidCombo->currentText(), QString("Office"));
        QVERIFY(tab.selection().isEmpty());
    }

    void allNetworksItemSelectsNothing()
    {
        Tab tab;
        updateMeterNetworks(tab.app, scan({ allNetworksText, "Home" }));
        tab.app.MeterFilterCheck->setChecked(true);
        // The index is set directly because choose() would stop at index 0 for this text. Even the
        // network's own entry selects nothing, so its text counts and not its position.
        tab.app.MeterSsidCombo->setCurrentIndex(1);
        QCOMPARE(tab.app.MeterSsidCombo->currentText(), allNetworksText);
        QVERIFY(tab.selection().isEmpty());
        tab.choose("Home");
        QCOMPARE(tab.selection(), QString("Home"));
        tab.app.MeterSsidCombo->setCurrentIndex(0);
        QVERIFY(tab.selection().isEmpty());
    }

    void withoutWidgetsNothingHappens()
    {
        // No tab was built, so Meter is null, and both calls have to return without touching it.
        App bare;
        updateMeterNetworks(bare, scan({ "Home" }));
        applyMeterSelection(bare);
        QVERIFY(!bare.Meter);

        App meterOnly;
        meterOnly.Meter = newSignalMeterWidget(nullptr);
        // The meter has no parent to delete it, so the test owns the widget. Declared after
        // meterOnly, owner is destroyed before it.
        std::unique_ptr<QWidget> owner(meterOnly.Meter->Widget);
        meterOnly.Meter->SelectedSsid = "Home";
        const NetworkList networks = scan({ "Home" });
        updateMeterNetworks(meterOnly, networks);
        QCOMPARE(meterOnly.Meter->Networks, networks);
        // Without a combo the update hands the networks on but leaves the followed name alone. It
        // takes applyMeterSelection to clear it, as no ticked box backs the name.
        QCOMPARE(meterOnly.Meter->SelectedSsid, QString("Home"));
        applyMeterSelection(meterOnly);
        QVERIFY(meterOnly.Meter->SelectedSsid.isEmpty());
    }

    // Writes the page to the build folder for a person to look at, and checks
    // that the meter's text lines fit beside the left margin.
    void screenshots_data()
    {
        QTest::addColumn<bool>("minimum");
        // An empty name leaves the box unticked, so the meter follows no particular network.
        QTest::addColumn<QString>("followed");
        QTest::addColumn<QString>("file");
        QTest::newRow("window size, followed") << false << "Cafe Lumi\u00e8re 5G"
                                               << "meter_tab.png";
        QTest::newRow("window size, none") << false << ""
                                           << "meter_tab_none.png";
        QTest::newRow("minimum size, followed") << true << "eduroam"
                                                << "meter_tab_minimum.png";
        QTest::newRow("minimum size, none") << true << ""
                                            << "meter_tab_minimum_none.png";
    }
    void screenshots()
    {
        QFETCH(bool, minimum);
        QFETCH(QString, followed);
        QFETCH(QString, file);
        Tab tab;
        // The names bring in a duplicate, a hidden network, markup, an accented letter and the
        // long name that the combo width is measured against.
        const NetworkList networks
            = scan({ "Cafe Lumi\u00e8re 5G", "Home-Network", "", "eduroam", "FRITZ!Box 7590 XY",
                "Cafe Lumi\u00e8re 5G", "<b>free wifi</b>", "DIRECT-7C-HP LaserJet" });
        updateMeterNetworks(tab.app, networks);
        if (!followed.isEmpty()) {
            tab.app.MeterFilterCheck->setChecked(true);
            tab.choose(followed);
        }
        // Puts the animation part way, so that the picture shows the sweep and the pulse at chosen
        // values.
        tab.app.Meter->SweepAngle = 40;
        tab.app.Meter->PulsePhase = 0.4;
        tab.page->resize(minimum ? tab.page->minimumSizeHint() : QSize(1200, 680));
        // Showing the page and handling the pending events lets the layout settle before the
        // geometry is read below.
        tab.page->show();
        QCoreApplication::processEvents();
        const QImage image = tab.page->grab().toImage();
        QVERIFY(image.save(QStringLiteral(TEST_BUILD_DIR "/") + file));

        QWidget* meter = tab.app.Meter->Widget;
        const QFontMetrics metrics(meter->font());
        const NetworkRef target = chooseMeterTarget(*tab.app.Meter);
        const QString line = target ? meterTargetText(*target) : meterNoTargetText;
        // The text is taken to start 20 px from the left: on a meter 400 px wide, a line of up to
        // 380 px passes.
        QVERIFY2(20 + metrics.horizontalAdvance(line) <= meter->width(),
            qPrintable(QString("%1 px wide in %2")
                           .arg(metrics.horizontalAdvance(line))
                           .arg(meter->width())));
        // The united rectangle covers both controls, so one comparison shows that neither reaches
        // into the meter. The bottom of a QRect is its last row of pixels, so controls that just
        // touch the meter pass.
        const QRect row
            = tab.app.MeterSsidCombo->geometry().united(tab.app.MeterFilterCheck->geometry());
        QVERIFY(row.bottom() < meter->geometry().top());
        QVERIFY(
            !tab.app.MeterFilterCheck->geometry().intersects(tab.app.MeterSsidCombo->geometry()));
        QVERIFY(tab.app.MeterSsidCombo->width()
            >= tab.app.MeterSsidCombo->fontMetrics().horizontalAdvance("DIRECT-7C-HP LaserJet"));
    }
};

// Supplies main() with an application object and runs the private slots, each once per row of its
// _data slot if it has one. The moc file is included below because the Q_OBJECT class lives in a
// source file.
QTEST_MAIN(TestMeterTab)
#include "tst_meter_tab.moc"
