/*
 * Checks the settings page against a listing that the test dictates. For each test, and each data
 * row, QtTest runs init, which makes a fresh App, FakeScanner and parent widget. The test then
 * adjusts the scanner or the App, and build fills in the rest and creates the page, which reads
 * both while it is being built. Results are read back through the widget pointers and lists in
 * App, or by object name under the page. A refresh asks the same FakeScanner again, so a test can
 * change the listing between building and refreshing.
 */
#include "app/settings_tab.h"
#include "views/palette_styles.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <atomic>

namespace {

// The GUI side only: what the listing gives is fixed by the test.
class FakeScanner : public Scanner {
public:
    QVector<WlanInterface> listed;
    // A non-empty text makes the next listing fail with this message; an empty one lets it
    // succeed.
    QString failure;
    // Mutable because Interfaces() is const and still has to count its calls.
    mutable int listings = 0;

    // Counts the call before deciding its outcome, so failed listings count too. A failure returns
    // no interfaces, even when listed is filled.
    InterfacesResult Interfaces() const override
    {
        ++listings;
        if (!failure.isEmpty())
            return { {}, Error::of(failure) };
        return { listed, Error::none() };
    }
    ScanResult Scan() const override { return {}; }
};

// The second entry has no label, so the page has to fall back to its name: the items read "wlan0
// (Intel AX200 · connected)" and "wlan1".
const QVector<WlanInterface> twoInterfaces = {
    { "wlan0", "wlan0 (Intel AX200 \u00b7 connected)" },
    { "wlan1", "" },
};

QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QString status(const App& app)
{
    return app.SettingsStatus->text();
}

// Both values go into one arg() call, which replaces the placeholders in a single pass. With
// chained calls, a "%1" inside an interface name would be taken for the next placeholder. Note
// that the interval is the first parameter but fills %2.
QString normalStatus(const QString& interval, const QString& interfacePart)
{
    return QStringLiteral("wifi-listing (listing program) scans %1 every %2.")
        .arg(interfacePart, interval);
}

// The placeholders are numbered the other way round from normalStatus: the interval is %1 and the
// name is %2.
QString missingStatus(const QString& name, const QString& interval)
{
    return QStringLiteral("wifi-listing (listing program) scans the default interface every %1: "
                          "the configured interface \u201c%2\u201d is not in the interface list.")
        .arg(interval, name);
}

} // namespace

class TestSettingsTab : public QObject {
    Q_OBJECT

    std::unique_ptr<App> app;
    // Shared with the App, so a test can still change the listing or the failure after the page
    // has been built.
    std::shared_ptr<FakeScanner> scanner;
    std::unique_ptr<QWidget> parent;
    // Does not own the page; cleanup clears it once the parent widget has been destroyed.
    QWidget* page = nullptr;

    // Everything the page reads must be in the App before the last line, because the combo boxes
    // and the status are filled during building. A test that needs a failing listing or a missing
    // interface sets it before calling this.
    void build(const QString& configured, qint32 intervalMs = 3000)
    {
        app->Settings = std::make_shared<Settings>(Settings { configured, intervalMs });
        app->SettingsPath = "/tmp/example/settings.yaml";
        app->Scanner = scanner;
        page = buildSettingsTab(*app, parent.get());
    }

private slots:
    void init()
    {
        app = std::make_unique<App>();
        scanner = std::make_shared<FakeScanner>();
        scanner->listed = twoInterfaces;
        parent = std::make_unique<QWidget>();
    }
    // The widgets go first and the App last, since the page was built on a reference to this App.
    void cleanup()
    {
        parent.reset();
        page = nullptr;
        app.reset();
    }

    // Periods are in milliseconds. Anything below 1000 is shown as the default of 3000, and
    // trailing zeros of the fraction are dropped, so 1500 gives "1.5" and 2000 gives "2".
    void formatInterval_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("one second") << 1000 << "1 second";
        QTest::newRow("whole seconds") << 2000 << "2 seconds";
        QTest::newRow("fractional seconds") << 1500 << "1.5 seconds";
        QTest::newRow("below one second is the default") << 999 << "3 seconds";
        QTest::newRow("negative is the default") << -5 << "3 seconds";
        QTest::newRow("a minute") << 60000 << "60 seconds";
        // Formatting with six significant digits would lose the last millisecond here and give
        // 10000.
        QTest::newRow("fraction of a large period kept") << 10000001 << "10000.001 seconds";
        QTest::newRow("every digit of the fraction") << 1234567 << "1234.567 seconds";
        // The largest 32-bit value; the usual short number format would turn it into 2.14748e+06.
        QTest::newRow("largest period without exponent") << 2147483647 << "2147483.647 seconds";
    }
    void formatInterval()
    {
        QFETCH(int, ms);
        QFETCH(QString, text);
        // The leading :: is needed because this test slot has the same name and hides the free
        // function inside the class.
        QCOMPARE(::formatInterval(ms), text);
    }

    // The six standard periods take indexes 0 to 5. A stored period that is not among them becomes
    // a seventh item at index 6, even if its value would sort earlier: 2500 comes after "15
    // seconds". A period below 1000 adds nothing and selects "3 seconds" at index 2.
    void intervalChoices_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<int>("recordAfter");
        QTest::newRow("a standard period") << 3000 << 6 << 2 << "15 seconds" << 3000;
        QTest::newRow("whole seconds appended last") << 4000 << 7 << 6 << "4 seconds" << 4000;
        QTest::newRow("fractional appended last") << 2500 << 7 << 6 << "2.5 seconds" << 2500;
        QTest::newRow("above the list appended, not sorted in")
            << 20000 << 7 << 6 << "20 seconds" << 20000;
        QTest::newRow("999 becomes the default") << 999 << 6 << 2 << "15 seconds" << 3000;
        QTest::newRow("zero becomes the default") << 0 << 6 << 2 << "15 seconds" << 3000;
        QTest::newRow("negative becomes the default") << -1 << 6 << 2 << "15 seconds" << 3000;
    }
    void intervalChoices()
    {
        QFETCH(int, stored);
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QString, lastText);
        QFETCH(int, recordAfter);
        build(QString(), stored);

        const QStringList standard
            = { "1 second", "2 seconds", "3 seconds", "5 seconds", "10 seconds", "15 seconds" };
        const QStringList items = itemsOf(app->IntervalCombo);
        QCOMPARE(items.size(), count);
        // The standard items keep their order and places whether or not a seventh one was
        // appended.
        QCOMPARE(items.mid(0, 6), standard);
        QCOMPARE(items.last(), lastText);
        QCOMPARE(app->IntervalCombo->currentIndex(), selected);
        // IntervalChoices runs parallel to the combo box, one period for each item, so the current
        // index can be used to look up the period.
        QCOMPARE(app->IntervalChoices.size(), count);
        QCOMPARE(selectedIntervalMs(*app), recordAfter);
        // Building the page also corrects the record itself: a stored 999 has become 3000 here,
        // while a valid odd period such as 2500 stays as it was.
        QCOMPARE(app->Settings->IntervalMs, recordAfter);
    }

    // An index without a matching period must give the default instead of reading outside the
    // list. That covers no selection (-1) and an index of 4 with the list emptied; with the list
    // intact, index 4 gives 10000.
    void chosenPeriodOutsideTheChoices()
    {
        build(QString());
        app->IntervalCombo->setCurrentIndex(-1);
        QCOMPARE(selectedIntervalMs(*app), 3000);
        app->IntervalCombo->setCurrentIndex(4);
        QCOMPARE(selectedIntervalMs(*app), 10000);
        app->IntervalChoices.clear();
        QCOMPARE(selectedIntervalMs(*app), 3000);
    }

    // Item 0 is the automatic choice, followed by the listed interfaces. A configured name that is
    // not in the list is added at the end with "(not found)" and selected, so the stored choice
    // stays visible. The first line of the status depends on the missing column, not on whether
    // the item was found.
    void interfaceList_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("missing"); // as the start-up choice left it
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("chosenName");
        QTest::addColumn<QString>("statusText");
        const QString automatic = automaticInterfaceItem;
        const QString wlan0Label = twoInterfaces[0].Label;
        QTest::newRow("nothing configured")
            << ""
            << ""
            << "" << QStringList { automatic, wlan0Label, "wlan1" } << 0 << ""
            << normalStatus("3 seconds", "the default interface");
        // The no-break space counts as white space too, so this name is empty after trimming and
        // the automatic item is selected.
        QTest::newRow("only white space configured")
            << " \t\u00a0"
            << ""
            << "" << QStringList { automatic, wlan0Label, "wlan1" } << 0 << ""
            << normalStatus("3 seconds", "the default interface");
        QTest::newRow("configured and listed")
            << "wlan1"
            << ""
            << "" << QStringList { automatic, wlan0Label, "wlan1" } << 2 << "wlan1"
            << normalStatus("3 seconds", QStringLiteral("interface \u201cwlan1\u201d"));
        // The trailing character is an em space; the name must match "wlan0" after trimming, while
        // the record keeps the spaces.
        QTest::newRow("configured with spaces around it")
            << "  wlan0\u2003"
            << ""
            << "" << QStringList { automatic, wlan0Label, "wlan1" } << 1 << "wlan0"
            << normalStatus("3 seconds", QStringLiteral("interface \u201cwlan0\u201d"));
        // Names are compared exactly, so "WLAN1" gets an item of its own beside "wlan1".
        QTest::newRow("letter case differs, so it is missing")
            << "WLAN1"
            << ""
            << "WLAN1" << QStringList { automatic, wlan0Label, "wlan1", "WLAN1 (not found)" } << 3
            << "WLAN1" << missingStatus("WLAN1", "3 seconds");
        QTest::newRow("configured but absent from a working listing")
            << "wlan9"
            << ""
            << "wlan9" << QStringList { automatic, wlan0Label, "wlan1", "wlan9 (not found)" } << 3
            << "wlan9" << missingStatus("wlan9", "3 seconds");
        // The name is marked as not found, yet the status still says that wlan1 is scanned: a
        // failed listing does not prove the interface absent, and the missing name stays empty.
        QTest::newRow("listing fails with an interface configured")
            << "wlan1"
            << "service down"
            << "" << QStringList { automatic, "wlan1 (not found)" } << 1 << "wlan1"
            << normalStatus("3 seconds", QStringLiteral("interface \u201cwlan1\u201d")) + "\n"
                + QStringLiteral("The interface list could not be read: service down");
        QTest::newRow("listing fails with nothing configured")
            << ""
            << "service down"
            << "" << QStringList { automatic } << 0 << ""
            << normalStatus("3 seconds", "the default interface") + "\n"
                + QStringLiteral("The interface list could not be read: service down");
        // Rich text would swallow the tags, and a second replacement pass could fill the %1 inside
        // the name.
        QTest::newRow("a name with markup and a placeholder shows literally")
            << "<b>%1</b>"
            << ""
            << "<b>%1</b>"
            << QStringList { automatic, wlan0Label, "wlan1", "<b>%1</b> (not found)" } << 3
            << "<b>%1</b>" << missingStatus("<b>%1</b>", "3 seconds");
    }
    void interfaceList()
    {
        QFETCH(QString, configured);
        QFETCH(QString, failure);
        QFETCH(QString, missing);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(QString, chosenName);
        QFETCH(QString, statusText);
        // Both must be set before build, which reads the interface list once and writes the status
        // from the outcome.
        scanner->failure = failure;
        app->MissingInterface = missing;
        build(configured);

        QCOMPARE(itemsOf(app->InterfaceCombo), items);
        QCOMPARE(app->InterfaceCombo->currentIndex(), selected);
        // The automatic item has no entry in Interfaces, but a "(not found)" item has one. Combo
        // index i therefore belongs to Interfaces[i - 1]: four items for wlan9 mean three entries.
        QCOMPARE(app->Interfaces.size(), items.size() - 1);
        QCOMPARE(selectedInterfaceName(*app), chosenName);
        QCOMPARE(status(*app), statusText);
        QCOMPARE(app->SettingsStatus->textFormat(), Qt::PlainText);
        QVERIFY(app->InterfaceCombo->isEnabled());
        // Building the page must ask for the list once, not once for the items and again for the
        // status.
        QCOMPARE(scanner->listings, 1);
        QCOMPARE(app->Settings->Interface, configured); // trimming never changes the record
    }

    // A choice that was not applied is dropped on refresh: the user moves to wlan1 at index 2, and
    // the selection returns to the configured wlan0 at index 1.
    void refreshReselectsTheConfiguredInterface()
    {
        build("wlan0");
        app->InterfaceCombo->setCurrentIndex(2);
        app->RefreshButton->click();
        QCOMPARE(app->InterfaceCombo->currentIndex(), 1);
        QCOMPARE(status(*app),
            normalStatus("3 seconds", QStringLiteral("interface \u201cwlan0\u201d")) + "\n"
                + QStringLiteral("The interface list was refreshed."));
        // One listing from building the page and one from the click.
        QCOMPARE(scanner->listings, 2);
    }

    // A refresh rereads the list but does not choose the scanned interface again. When wlan1 turns
    // up, its "(not found)" item gives way to the listed one, leaving three items.
    // MissingInterface stays set, and the status goes on naming the default interface as the one
    // being scanned.
    void refreshKeepsScannerAndMissingInterface()
    {
        scanner->listed = { twoInterfaces[0] };
        app->MissingInterface = "wlan1";
        build("wlan1");
        QCOMPARE(itemsOf(app->InterfaceCombo).last(), QString("wlan1 (not found)"));

        scanner->listed = twoInterfaces; // the interface turns up later
        onRefreshClicked(*app);
        QCOMPARE(itemsOf(app->InterfaceCombo).size(), 3);
        QCOMPARE(app->InterfaceCombo->currentIndex(), 2);
        QCOMPARE(app->Scanner.get(), scanner.get());
        QCOMPARE(app->MissingInterface, QString("wlan1"));
        QCOMPARE(status(*app),
            missingStatus("wlan1", "3 seconds") + "\n"
                + QStringLiteral("The interface list was refreshed."));
    }

    // The interfaces listed earlier must not linger after a failed refresh; the automatic item and
    // the configured name remain. The message also differs from the one for a failure while
    // building the page.
    void refreshReportsAFailingListing()
    {
        build("wlan0");
        scanner->failure = "adapter removed";
        onRefreshClicked(*app);
        QCOMPARE(itemsOf(app->InterfaceCombo),
            (QStringList { automaticInterfaceItem, "wlan0 (not found)" }));
        QCOMPARE(app->InterfaceCombo->currentIndex(), 1);
        QCOMPARE(status(*app),
            normalStatus("3 seconds", QStringLiteral("interface \u201cwlan0\u201d")) + "\n"
                + QStringLiteral("Refreshing the interface list failed: adapter removed"));
    }

    // Builds the page directly, because build would set a scanner. With none, the combo box stays
    // empty and the controls are disabled, but the status still describes the stored settings.
    void withoutScannerNothingCanBeChanged()
    {
        app->Settings = std::make_shared<Settings>(Settings { "wlan0", 5000 });
        page = buildSettingsTab(*app, parent.get());
        QCOMPARE(app->InterfaceCombo->count(), 0);
        QVERIFY(!app->InterfaceCombo->isEnabled());
        QVERIFY(!app->RefreshButton->isEnabled());
        QVERIFY(!page->findChild<QPushButton*>("applySettingsButton")->isEnabled());
        QCOMPARE(status(*app),
            normalStatus("5 seconds", QStringLiteral("interface \u201cwlan0\u201d")) + "\n"
                + QStringLiteral("No scanner is available, so the settings cannot be changed."));

        // Refreshing without a scanner reports false and puts in the automatic item alone; the
        // configured wlan0 gets no "(not found)" item, and the combo box must not become enabled
        // by this.
        QVERIFY(!refreshInterfaceList(*app));
        QCOMPARE(itemsOf(app->InterfaceCombo), QStringList { automaticInterfaceItem });
        QVERIFY(!app->InterfaceCombo->isEnabled());
    }

    // A listing that fails with 200 lines of output must not stretch the
    // page: the status scrolls within eight lines, and the apply button
    // stays on a small screen.
    void longStatusKeepsThePageSmall_data()
    {
        QTest::addColumn<QString>("failure");
        QString lines;
        for (int i = 1; i <= 200; ++i)
            lines += QStringLiteral("output line %1\n").arg(i);
        QTest::newRow("200 lines") << lines;
        // Without spaces there is nowhere to wrap between words, so this row puts the width limit
        // to the test rather than the height limit.
        QTest::newRow("2000 characters without a break") << QString(2000, 'w');
        QTest::newRow("2000 characters in words") << QStringLiteral("word ").repeated(400);
    }
    void longStatusKeepsThePageSmall()
    {
        QFETCH(QString, failure);
        build(QString());
        auto* applyButton = page->findChild<QPushButton*>("applySettingsButton");
        // Measured while the status is still one short sentence, as the base for how much a long
        // one may add.
        const int shortHeight = page->sizeHint().height();
        const int lineHeight = app->SettingsStatus->fontMetrics().lineSpacing();

        scanner->failure = failure;
        onRefreshClicked(*app);
        // The label keeps the whole text; the limit applies to the visible area, not to the
        // content.
        QVERIFY(status(*app).endsWith(failure));
        const QSize hint = page->sizeHint();
        QVERIFY2(hint.height() <= shortHeight + 8 * lineHeight,
            qPrintable(QString::number(hint.height())));
        QVERIFY2(hint.height() <= 480, qPrintable(QString::number(hint.height())));
        QVERIFY2(hint.width() <= 800, qPrintable(QString::number(hint.width())));

        // Shown at 800 x 600, everything fits and the button is inside.
        parent->resize(800, 600);
        page->resize(800, 600);
        parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        // A widget cannot be resized below its minimum size, so a page that needed more than 600
        // pixels would show up here.
        QCOMPARE(page->height(), 600);
        const QRect button = applyButton->geometry();
        QVERIFY2(button.bottom() < 600, qPrintable(QString::number(button.bottom())));
        // The label's parent is the viewport of the scroll area, and the viewport's parent is the
        // scroll area itself.
        auto* area = app->SettingsStatus->parentWidget()->parentWidget();
        QVERIFY2(area->height() <= 8 * lineHeight + 4, qPrintable(QString::number(area->height())));
        // The limit must not squeeze the status away either: at least three lines stay readable.
        QVERIFY(area->height() >= 3 * lineHeight);
    }

    // A short status is shown whole, without a scroll bar.
    void shortStatusIsShownWhole()
    {
        build(QString());
        parent->resize(800, 600);
        page->resize(800, 600);
        parent->show();
        // Scroll bar visibility and final heights can be relied on only once the window is shown
        // and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        auto* area
            = qobject_cast<QScrollArea*>(app->SettingsStatus->parentWidget()->parentWidget());
        QVERIFY(area);
        QVERIFY(!area->verticalScrollBar()->isVisible());
        // Equal heights mean that the area neither cuts the text off nor leaves a gap below it.
        // The next check ties that height to the wrapped text at the area's width.
        QCOMPARE(area->height(), app->SettingsStatus->height());
        QCOMPARE(app->SettingsStatus->heightForWidth(area->width()), area->height());
    }

    void pageTexts()
    {
        build(QString());
        auto* file = page->findChild<QLabel*>("settingsFileLabel");
        QCOMPARE(file->text(), QStringLiteral("Settings file: /tmp/example/settings.yaml"));
        QCOMPARE(file->textFormat(), Qt::PlainText);
        QVERIFY(file->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(file->wordWrap());
        auto* introduction = page->findChild<QLabel*>("settingsIntroduction");
        QCOMPARE(introduction->text(),
            QStringLiteral("Choose the Wi-Fi interface to scan and how often to scan. The networks "
                           "are read by the listing program wifi-listing. A choice takes effect "
                           "when you click \u201cSave and apply\u201d."));

        // Starts over by hand within the same test to get an App without a record and without a
        // settings path; build would set both. QtTest still runs cleanup for this second App at
        // the end.
        cleanup();
        init();
        app->Scanner = scanner;
        page = buildSettingsTab(*app, parent.get());
        QCOMPARE(page->findChild<QLabel*>("settingsFileLabel")->text(),
            QStringLiteral(
                "Settings file: none (the configuration folder could not be determined)"));
        // Without a settings record the period counts as the default.
        QCOMPARE(app->IntervalCombo->currentIndex(), 2);
        QCOMPARE(status(*app), normalStatus("3 seconds", "the default interface"));
    }

    void paletteChangeRestyles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("restyles");
        // Qt hands the application's own change (38) to QWidget::event only;
        // the page sees it as its palette change (39), tested below.
        QTest::newRow("page palette change") << int(QEvent::PaletteChange) << true;
        QTest::newRow("font change") << int(QEvent::FontChange) << false;
        QTest::newRow("enabled change") << int(QEvent::EnabledChange) << false;
    }
    void paletteChangeRestyles()
    {
        QFETCH(int, type);
        QFETCH(bool, restyles);
        build(QString());
        auto* introduction = page->findChild<QLabel*>("settingsIntroduction");
        auto* file = page->findChild<QLabel*>("settingsFileLabel");
        // All three labels carry a style sheet made from palette colours, so all of them must
        // follow a change.
        const QList<QLabel*> labels = { introduction, file, app->SettingsStatus };
        for (QLabel* label : labels)
            QVERIFY(!label->styleSheet().isEmpty());

        // Both colours are replaced because the file label's colour is a blend of window text and
        // window.
        QPalette dark = page->palette();
        dark.setColor(QPalette::WindowText, QColor("#e0e0e0"));
        dark.setColor(QPalette::Window, QColor("#202020"));
        page->setPalette(dark); // itself a palette change: restyles once
        QCOMPARE(introduction->styleSheet(), introductionStyle.arg("#e0e0e0"));

        // A marker sheet replaces the real ones, so any later difference proves that the event
        // just sent rebuilt them, and not the earlier setPalette.
        for (QLabel* label : labels)
            label->setStyleSheet("QLabel { }");
        QEvent event(static_cast<QEvent::Type>(type));
        // sendEvent delivers before it returns, so the event can live on the stack and the labels
        // can be checked at once.
        QCoreApplication::sendEvent(page, &event);
        for (QLabel* label : labels)
            QCOMPARE(label->styleSheet() != "QLabel { }", restyles);
        if (restyles) {
            QCOMPARE(introduction->styleSheet(), introductionStyle.arg("#e0e0e0"));
            QCOMPARE(file->styleSheet(),
                settingsFileStyle.arg(blendedPaletteColorName(
                    page, QPalette::WindowText, QPalette::Window, textOnWindowBlend, "")));
        }
    }

    // Covers the route from QApplication::setPalette down to the page, with no event sent by hand.
    // Each role gets a colour of its own, so a style sheet built from the wrong role cannot match
    // by chance.
    void applicationPaletteChangeRestyles()
    {
        build(QString());
        const QPalette original = QApplication::palette();
        QPalette dark = original;
        dark.setColor(QPalette::WindowText, QColor("#f1f1f1"));
        dark.setColor(QPalette::Window, QColor("#2b2b2b"));
        dark.setColor(QPalette::Base, QColor("#1e1e1e"));
        dark.setColor(QPalette::AlternateBase, QColor("#323232"));
        dark.setColor(QPalette::Mid, QColor("#555555"));
        QApplication::setPalette(dark);
        const QString introductionSheet
            = page->findChild<QLabel*>("settingsIntroduction")->styleSheet();
        const QString statusSheet = app->SettingsStatus->styleSheet();
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and would hand the dark palette on to the tests that follow.
        QApplication::setPalette(original);

        QCOMPARE(introductionSheet, introductionStyle.arg("#f1f1f1"));
        QCOMPARE(statusSheet,
            statusStyle.arg(
                blendColors(QColor("#323232"), QColor("#1e1e1e"), alternateOnBaseBlend)->name(),
                "#f1f1f1",
                blendColors(QColor("#555555"), QColor("#2b2b2b"), midOnWindowBlend)->name()));
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc include below it is
// required because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestSettingsTab)
#include "tst_settings_tab.moc"
