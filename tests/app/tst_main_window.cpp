/*
 * Checks the main window as a whole: its tabs and their order, the arrow keys that move between
 * them, and the application image. Environment variables pointing to a temporary folder and a fake
 * listing of two networks are set up once, before any window exists. Cases that need a window call
 * build() and work on the App record it stores, and cleanup() waits for the background tasks
 * before it deletes the window.
 */
#include "../support/fake_listing.h"
#include "../support/thread_starters.h"

#include "analysis/analysis_tab.h"
#include "app/app_resources.h"
#include "app/main_window.h"
#include "core/texts.h"
#include "store/settings_file.h"
#include "views/channel_graph.h"
#include "views/channel_load.h"
#include "views/info_tab.h"
#include "views/radar_widget.h"
#include "views/signal_meter.h"

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir Config;
    FakeListing Listing;
    std::unique_ptr<App> Record;
    CountedTasks Tasks;

    // Two rows in the network table mean that the window's own first scan, fed by the listing, has
    // been shown. QTRY_COMPARE runs the event loop while it waits; on a timeout it returns from
    // build() only, not from the case that called it.
    void build()
    {
        Record = buildMainWindow();
        // The tests drive scans themselves; the one that the window starts
        // must have ended before the window goes.
        Record->ScanTimer->stop();
        QTRY_COMPARE(Record->NetTable->rowCount(), 2);
    }

private slots:
    void initTestCase()
    {
        // Set before the first build(), so that settings are kept in the temporary folder and not
        // in the user's own.
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
        qputenv("HOME", Config.path().toLocal8Bit());
        Listing.write(printsNetworks(2));
    }
    void cleanup()
    {
        // What the case started must have ended before its window goes.
        if (Record && Record->ScanTimer != nullptr)
            Record->ScanTimer->stop();
        // QVERIFY returns on failure, so the window is deleted only when no task is left that
        // could still reach it.
        QVERIFY(Tasks.waitForAll());
        if (Record)
            delete Record->Window;
        Record.reset();
    }

    void nineTabsInOrder_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("default settings") << QString() << 3000;
        QTest::newRow("configured interface, other period") << QStringLiteral("wlan7") << 5000;
    }
    void nineTabsInOrder()
    {
        QFETCH(QString, interfaceName);
        QFETCH(int, intervalMs);
        Settings stored { interfaceName, intervalMs };
        // Saved before build(), so that these settings are already stored when the window starts.
        saveSettings(&stored);
        build();

        QCOMPARE(Record->Window->windowTitle(), programName);
        QCOMPARE(Record->Window->size(), QSize(1200, 680));
        QTabWidget* tabs = Record->Tabs;
        const QStringList labels = { radarTabLabel, networksTabLabel, meterTabLabel,
            channelGraphTabLabel, channelLoadTabLabel, analysisTabLabel, detailsTabLabel,
            settingsTabLabel, infoTabLabel };
        QCOMPARE(tabs->count(), labels.size());
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(tabs->tabText(i), labels[i]);
        // Pages 0, 5 and 8 are compared with the view's widget itself. The other pages only have
        // to contain their view, at whatever depth.
        QCOMPARE(tabs->widget(0), Record->Radar->Widget);
        QVERIFY(tabs->widget(1)->isAncestorOf(Record->NetTable));
        QVERIFY(tabs->widget(2)->isAncestorOf(Record->Meter->Widget));
        QVERIFY(tabs->widget(3)->isAncestorOf(Record->ChannelGraph->Widget));
        QVERIFY(tabs->widget(4)->isAncestorOf(Record->ChannelGraph2->Widget));
        QCOMPARE(tabs->widget(5), Record->Analysis->Page);
        QVERIFY(tabs->widget(6)->isAncestorOf(Record->DetailsTable));
        QVERIFY(tabs->widget(7)->isAncestorOf(Record->SettingsStatus));
        QCOMPARE(tabs->widget(8), Record->InfoPage);
        QCOMPARE(Record->Window->centralWidget(), tabs->parentWidget());
        QVERIFY(Record->Scanner);
        QVERIFY(Record->Settings);
    }

    void arrowKeys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("toBase");
        // Nine tabs have the indexes 0 to 8, so Left from 0 must give 8 and Right from 8 must give
        // 0.
        QTest::newRow("Left on the first wraps to the last")
            << 0 << int(Qt::Key_Left) << 8 << false;
        QTest::newRow("Right on the last wraps to the first")
            << 8 << int(Qt::Key_Right) << 0 << false;
        QTest::newRow("Left in the middle") << 4 << int(Qt::Key_Left) << 3 << false;
        QTest::newRow("Right in the middle") << 4 << int(Qt::Key_Right) << 5 << false;
        // For a key that goes to the base, expected equals start: the current tab must not move.
        QTest::newRow("Up goes to the base") << 4 << int(Qt::Key_Up) << 4 << true;
        QTest::newRow("Down goes to the base") << 4 << int(Qt::Key_Down) << 4 << true;
        QTest::newRow("Tab goes to the base") << 0 << int(Qt::Key_Tab) << 0 << true;
        QTest::newRow("a letter goes to the base") << 8 << int(Qt::Key_A) << 8 << true;
    }
    void arrowKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(bool, toBase);
        build();
        Record->Tabs->setCurrentIndex(start);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // A new QKeyEvent starts out accepted. Clearing the flag lets the isAccepted() check below
        // prove that the handler itself accepted the key.
        event.ignore();
        QList<QKeyEvent*> seen;
        // The callback stands in for the base class handler and records what is passed on, so a
        // key that changes the tab must not be forwarded as well.
        onMainKeyPress(*Record, &event, [&seen](QKeyEvent* e) { seen.append(e); });
        QCOMPARE(Record->Tabs->currentIndex(), expected);
        QCOMPARE(seen.size(), toBase ? 1 : 0);
        if (toBase)
            QCOMPARE(seen.front(), &event);
        else
            QVERIFY(event.isAccepted());
    }

    // Through real key events: the window's handler wraps, but a focused child
    // that uses the arrow keys keeps them.
    void arrowKeysReachTheWindowOnlyWhenUnused()
    {
        build();
        Record->Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Record->Window));
        // The window opens on tab 0, so Left wraps to 8 and Right returns to 0, which is also the
        // starting point for the tab bar keys below.
        QTest::keyClick(Record->Window, Qt::Key_Left);
        QCOMPARE(Record->Tabs->currentIndex(), 8);
        QTest::keyClick(Record->Window, Qt::Key_Right);
        QCOMPARE(Record->Tabs->currentIndex(), 0);

        // The tab bar moves by itself and does not wrap.
        QTest::keyClick(Record->Tabs->tabBar(), Qt::Key_Left);
        QCOMPARE(Record->Tabs->currentIndex(), 0);
        QTest::keyClick(Record->Tabs->tabBar(), Qt::Key_Right);
        QCOMPARE(Record->Tabs->currentIndex(), 1);
    }

    void resourcesHoldTheApplicationImage()
    {
        registerResources();
        QPixmap image(applicationImageName);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 64);
        setupAppIcon();
        QVERIFY(!applicationIcon().isNull());
        QVERIFY(!QApplication::windowIcon().isNull());
    }
};

// Runs the private slots under a QApplication. The class is declared in a .cpp file, so its moc
// output has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
