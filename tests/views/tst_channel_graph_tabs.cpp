/*
 * Checks that the channel graph tab and the channel load tab handle their band choice alike and
 * independently of each other. Before each test both tabs are built on a new App in one window,
 * and BandTab lets the same test body run against either. Choosing an item in the combo box sets
 * the view's band key at once, while the hover records follow with the next paint. Tests that read
 * those records therefore wait for a paint first.
 */
#include "channel_test_support.h"

#include "core/texts.h"
#include "views/channel_graph.h"
#include "views/channel_graph_tabs.h"
#include "views/channel_load.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QtTest>

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counts the event before the widget handles it; returning false then lets it through, so
        // the widget still paints and refills its hover records.
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// One of the two band tabs, seen through the same handles.
struct BandTab {
    // The pointers are borrowed from the App and its views. Key and Hovers point at the live
    // members, so a BandTab taken once at the start of a test keeps showing the current values.
    QComboBox* Combo = nullptr;
    QWidget* Widget = nullptr;
    QString* Key = nullptr;
    QVector<ChannelHoverRecord>* Hovers = nullptr;
    void (*Update)(App&, const NetworkList&) = nullptr;
};
} // namespace

// Follows the view pointer without a check, so the tab must have been built on this App first;
// init() sees to that.
static BandTab graphTab(App& app)
{
    return { app.ChannelGraphBand, app.ChannelGraph->Widget, &app.ChannelGraph->BandKey,
        &app.ChannelGraph->Hovers, &updateChannelGraph };
}

static BandTab loadTab(App& app)
{
    return { app.ChannelGraph2Band, app.ChannelGraph2->Widget, &app.ChannelGraph2->BandKey,
        &app.ChannelGraph2->Hovers, &updateChannelGraph2 };
}

// Keeps the order and the duplicates of the records, so comparing the result also checks how many
// bars there are.
static QVector<int> hoverChannels(const QVector<ChannelHoverRecord>& hovers)
{
    QVector<int> channels;
    for (const ChannelHoverRecord& h : hovers)
        channels.append(h.Channel);
    return channels;
}

class TestChannelGraphTabs : public QObject {
    Q_OBJECT
    std::unique_ptr<App> app;
    // Owns both tabs, and with them the widgets the App points to.
    std::unique_ptr<QWidget> window;

private slots:
    void init()
    {
        // Must exist before the tabs are built, because the builders store their combo boxes and
        // views in it.
        app = std::make_unique<App>();
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        layout->addWidget(buildChannelGraphTab(*app, window.get()));
        layout->addWidget(buildChannelGraphTab2(*app, window.get()));
    }
    void cleanup()
    {
        // The widgets go first, while the App they were built on still exists.
        window.reset();
        app.reset();
    }

    void buildsBandChoiceOverWidget()
    {
        for (const BandTab& tab : { graphTab(*app), loadTab(*app) }) {
            QVERIFY(tab.Combo);
            QCOMPARE(tab.Combo->count(), 2);
            QCOMPARE(tab.Combo->itemText(0), band24Item);
            QCOMPARE(tab.Combo->itemText(1), QStringLiteral("5 GHz"));
            QCOMPARE(tab.Combo->currentIndex(), 0);
            QCOMPARE(*tab.Key, defaultBandKey);
            // Both sit on the same page, so the choice is shown and hidden together with its view.
            QCOMPARE(tab.Widget->parentWidget(), tab.Combo->parentWidget());
        }
    }

    void bandChoiceRepaintsAndSurvivesScans_data()
    {
        QTest::addColumn<bool>("loadView");
        QTest::newRow("channel graph") << false;
        QTest::newRow("channel load") << true;
    }
    void bandChoiceRepaintsAndSurvivesScans()
    {
        QFETCH(bool, loadView);
        const BandTab tab = loadView ? loadTab(*app) : graphTab(*app);
        // The tab left alone serves as a control: it gets the same first scan, and its band key
        // must stay at the default throughout.
        const BandTab other = loadView ? graphTab(*app) : loadTab(*app);
        window->resize(1200, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        PaintCounter counter;
        tab.Widget->installEventFilter(&counter);

        // One network for each band, so the hover records tell which band was drawn: channel 36
        // must be missing at first and stand alone after the switch.
        const NetworkList scan { makeNetwork("Near", -50, 36), makeNetwork("Far", -70, 9) };
        tab.Update(*app, scan);
        other.Update(*app, scan);
        QTRY_VERIFY(counter.Paints > 0);
        QVERIFY(!hoverChannels(*tab.Hovers).contains(36));

        // Taken before the switch, so that the wait below needs a paint caused by the new choice
        // and cannot be met by an earlier one.
        const int before = counter.Paints;
        tab.Combo->setCurrentIndex(1);
        // Compared without waiting, since the key has to change within the combo box's signal and
        // not with the later paint.
        QCOMPARE(*tab.Key, fiveGhzBandKey);
        QCOMPARE(*other.Key, defaultBandKey);
        QTRY_VERIFY(counter.Paints > before);
        QCOMPARE(hoverChannels(*tab.Hovers), QVector<int>({ 36 }));

        // A new scan replaces the networks but must leave the chosen band alone. Channel 149
        // appears in the records once the update has been painted.
        tab.Update(*app, { makeNetwork("Next scan", -60, 149) });
        QCOMPARE(*tab.Key, fiveGhzBandKey);
        QTRY_COMPARE(hoverChannels(*tab.Hovers), QVector<int>({ 149 }));

        tab.Combo->setCurrentIndex(0);
        QCOMPARE(*tab.Key, defaultBandKey);
        QCOMPARE(*other.Key, defaultBandKey);
    }

    // The title names the band shown, so it must change with the choice.
    void titleFollowsTheBand_data()
    {
        QTest::addColumn<bool>("loadView");
        QTest::newRow("channel graph") << false;
        QTest::newRow("channel load") << true;
    }
    void titleFollowsTheBand()
    {
        QFETCH(bool, loadView);
        const BandTab tab = loadView ? loadTab(*app) : graphTab(*app);
        // The window is not shown in this test; the view is sized directly and drawn into an image
        // by render().
        tab.Widget->resize(800, 400);
        const QRgb background = loadView ? loadBackgroundColor : graphBackgroundColor;
        // Above the plot's frame: only the title is drawn there.
        const QRect titleArea(0, 0, 800, 40);
        QCOMPARE(*tab.Key, defaultBandKey);
        const QImage band24 = render(tab.Widget).copy(titleArea);
        tab.Combo->setCurrentIndex(1);
        const QImage band5 = render(tab.Widget).copy(titleArea);
        // Both titles must contain something, or the comparison below would also pass with one of
        // them blank.
        QVERIFY(anyInk(band24, band24.rect(), background));
        QVERIFY(anyInk(band5, band5.rect(), background));
        QVERIFY(band24 != band5);
        tab.Combo->setCurrentIndex(0);
        // Going back must give the first picture pixel for pixel, which ties the difference above
        // to the band and not to chance changes between two renderings.
        QCOMPARE(render(tab.Widget).copy(titleArea), band24);
    }

    void onlyTheExactItemSelects5Ghz_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("key");
        // Adds a second "5 GHz" behind the two built-in items, at index 2, so the key has to come
        // from the item's text and not from its position.
        QTest::newRow("exact") << "5 GHz" << fiveGhzBandKey;
        QTest::newRow("lower case") << "5 ghz" << defaultBandKey;
        QTest::newRow("trailing space") << "5 GHz " << defaultBandKey;
        QTest::newRow("bare key") << "5" << defaultBandKey;
    }
    void onlyTheExactItemSelects5Ghz()
    {
        QFETCH(QString, item);
        QFETCH(QString, key);
        for (const BandTab& tab : { graphTab(*app), loadTab(*app) }) {
            tab.Combo->addItem(item);
            tab.Combo->setCurrentIndex(tab.Combo->count() - 1);
            QCOMPARE(*tab.Key, key);
        }
    }

    void missingPartsAreSkipped()
    {
        // No tab has been built on this App. The calls below have no result to compare; they pass
        // by returning.
        App bare;
        const NetworkList scan { makeNetwork("x", -60, 6) };
        updateChannelGraph(bare, scan);
        updateChannelGraph2(bare, scan);
        applyChannelGraphBand(bare);
        applyChannelGraph2Band(bare);
        onChannelGraphBandChanged(bare, 1);
        onChannelGraph2BandChanged(bare, 1);

        // A view without its band choice shows the default band.
        app->ChannelGraphBand->setCurrentIndex(1);
        // Clears the App's pointer alone; the combo box itself still belongs to the window. The
        // key stood at 5 GHz until here, so the default found below shows that the update works
        // out the band anew.
        app->ChannelGraphBand = nullptr;
        updateChannelGraph(*app, scan);
        QCOMPARE(app->ChannelGraph->BandKey, defaultBandKey);
        QCOMPARE(app->ChannelGraph->Networks, scan);
    }
};

QTEST_MAIN(TestChannelGraphTabs)
#include "tst_channel_graph_tabs.moc"
