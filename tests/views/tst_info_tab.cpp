/*
 * Checks the information page through what it shows: a case fills an InfoTexts, builds the page or
 * its HTML and summary forms from it, and reads the child widgets back by object name. Where a
 * slot has a partner ending in _data, the partner fills a table and Qt Test runs the slot once per
 * row. A page built without a parent is held by the case in a unique_ptr. The dialog cases need a
 * timer that is started before the click, because the click does not return while the modal dialog
 * is open. What the timer saw is copied into a struct or flag that the case examines afterwards.
 */
#include "views/info_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

// The page's fixed texts, as a reader sees them.
const QString fixedTextOne = QStringLiteral(
    "Shows the Wi-Fi networks that this computer's adapter can see, with their signal "
    "level and channel, and how crowded each channel of the 2.4 GHz and 5 GHz bands is.");
// Both fixed texts are compared letter for letter within the page HTML and the summary, so a
// change of wording in the page needs the same change here.
const QString fixedTextTwo = QStringLiteral(
    "The networks are read from an external listing program; the analyser reads no radio "
    "itself and never connects to a network.");

// Fills the text fields with values that differ from one another, so a text shown in the wrong
// place fails a comparison. The struct is returned by value: a case may clear or replace a field
// without affecting other cases.
InfoTexts sampleTexts()
{
    InfoTexts texts;
    texts.Title = "Sample Title";
    texts.Subtitle = "9.8.7";
    texts.BuildLine = "Commit: abc1234 \u00b7 Built: 2024-01-02 \u00b7 Qt: 5.15.8";
    texts.PageNote = "Sample note";
    // The scheme wifitest is the one that linkButtonOpensTheFirstLink() registers a handler for,
    // so the click made there ends in the test and not in a browser.
    texts.Link = "wifitest://docs/first";
    texts.SecondLink = "wifitest://docs/second";
    // The tags in this text have to survive as literal characters in the plain viewer, while those
    // in HtmlText have to turn into formatting. The dialogs() rows check both.
    texts.PlainText = "Plain <b>not bold</b> text";
    texts.HtmlText = "<p>Rich <b>bold</b> text</p>";
    return texts;
}

QPixmap filled(const QColor& color)
{
    // A new QPixmap has undefined content until it is filled. One flat colour is enough here,
    // because a single pixel then tells which icon was drawn.
    QPixmap pixmap(64, 64);
    pixmap.fill(color);
    return pixmap;
}

// Reads the pixel at (32, 32), the middle of a 64 by 64 pixmap. The page must contain the infoIcon
// label, as the pointer is used directly.
QColor iconLabelCentre(QWidget* page)
{
    auto* icon = page->findChild<QLabel*>("infoIcon");
    return icon->pixmap(Qt::ReturnByValue).toImage().pixelColor(32, 32);
}

// Stands in for the desktop's URL opener.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so a comparison with a list of one URL also proves that the link
    // was opened exactly once.
    QList<QUrl> urls;
public slots:
    // Qt calls this by its name, given as a string to setUrlHandler(), so it has to remain a slot
    // that takes one QUrl. A renamed slot would still compile but receive nothing.
    void open(const QUrl& url) { urls << url; }
};

// Holds copies of what the dialog showed, since the dialog itself is gone by the time the click
// returns. If no dialog came up, found keeps its false and the case fails on it.
struct SeenDialog {
    bool found = false;
    bool modal = false;
    QString title;
    QSize size;
    QString viewerText;
    bool richViewer = false;
};

// Looks at the modal dialog once it is up and closes it with its own button.
void inspectAndCloseNextDialog(SeenDialog* seen)
{
    // The timer has no parent. It lives until its own callback finds a dialog and schedules the
    // deletion.
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [poll, seen] {
        // This is null until the dialog is up. The callback then just returns, and the next
        // timeout tries again 10 ms later.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Stopped first, so that no further timeout inspects the same dialog again. The deletion
        // is deferred because the timer is still in the middle of emitting the signal that runs
        // this code.
        poll->stop();
        poll->deleteLater();
        seen->found = true;
        seen->modal = dialog->isModal();
        seen->title = dialog->windowTitle();
        seen->size = dialog->size();
        // QTextBrowser derives from QTextEdit and not from QPlainTextEdit, so the two lookups
        // cannot take one viewer for the other.
        if (auto* browser = dialog->findChild<QTextBrowser*>()) {
            seen->richViewer = true;
            seen->viewerText = browser->toPlainText();
        } else if (auto* edit = dialog->findChild<QPlainTextEdit*>()) {
            seen->viewerText = edit->toPlainText();
        }
        // Clicking the button rather than calling close() also proves that the button works. The
        // caption is compared with any mnemonic sign included: a button named "&Close" would not
        // match, the dialog would stay open and the case would hang.
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Close"))
                button->click();
    });
    // Has to be started before the caller's click. That click enters the dialog's own event loop,
    // and it is this loop that delivers the timeouts.
    poll->start(10);
}

} // namespace

// The cases share no fields. What could leak from one to the next is application-wide state: the
// case that sets the window icon and the one that registers a URL handler undo it themselves, and
// the clipboard case writes a known text first.
class TestInfoTab : public QObject {
    Q_OBJECT
private slots:
    // Covers the four combinations of present and empty links, and then escaping. Two links share
    // one label and are joined by a middle dot, while a single link follows "Documents: " with no
    // separator.
    void linkLabel_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("secondLink");
        QTest::addColumn<QString>("expectedHtml"); // empty: no link label
        QTest::addColumn<bool>("linkButtonEnabled");
        const QString first = "<a href=\"wifitest://a\">wifitest://a</a>";
        const QString second = "<a href=\"wifitest://b\">wifitest://b</a>";
        QTest::newRow("no links") << ""
                                  << ""
                                  << "" << false;
        QTest::newRow("only the second link") << ""
                                              << "wifitest://b"
                                              << "Documents: " + second << false;
        QTest::newRow("only the first link") << "wifitest://a"
                                             << ""
                                             << "Documents: " + first << true;
        QTest::newRow("both links") << "wifitest://a"
                                    << "wifitest://b"
                                    << "Documents: " + first + " \u00b7 " + second << true;
        // The angle brackets and the ampersand must become entities in the href and in the visible
        // text alike. Left as they are, the label would read the b in brackets as a tag and
        // swallow it.
        QTest::newRow("markup in a link is escaped")
            << "wifitest://a?x=<b>&y"
            << ""
            << "Documents: <a "
               "href=\"wifitest://a?x=&lt;b&gt;&amp;y\">wifitest://a?x=&lt;b&gt;&amp;y</a>"
            << true;
    }
    void linkLabel()
    {
        QFETCH(QString, link);
        QFETCH(QString, secondLink);
        QFETCH(QString, expectedHtml);
        QFETCH(bool, linkButtonEnabled);
        InfoTexts texts = sampleTexts();
        texts.Link = link;
        texts.SecondLink = secondLink;
        // With a null parent the unique_ptr is the owner. It deletes the page and its children
        // even when a failed check leaves the slot early.
        std::unique_ptr<QWidget> page(buildInfoPage(nullptr, texts));

        auto* label = page->findChild<QLabel*>("infoLinks");
        if (expectedHtml.isEmpty()) {
            QVERIFY(label == nullptr);
        } else {
            // A failed QVERIFY returns from the slot, so the comparisons below never run on a null
            // label.
            QVERIFY(label != nullptr);
            QCOMPARE(label->text(), expectedHtml);
            QCOMPARE(label->textFormat(), Qt::RichText);
            QVERIFY(label->openExternalLinks());
        }
        QCOMPARE(page->findChild<QPushButton*>("openLinkButton")->isEnabled(), linkButtonEnabled);
    }

    void buttonCaptions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("copy") << "copyInfoButton"
                              << "Copy summary";
        QTest::newRow("link") << "openLinkButton"
                              << "Open web page";
        QTest::newRow("rich text") << "htmlTextButton"
                                   << "Guide to the tabs";
        QTest::newRow("plain text") << "plainTextButton"
                                    << "Files and folders";
    }
    // Finds the button by its object name, which stays fixed when the caption is reworded. The
    // title and the subtitle do not depend on the row and are simply compared again each time.
    void buttonCaptions()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        std::unique_ptr<QWidget> page(buildInfoPage(nullptr, sampleTexts()));
        auto* found = page->findChild<QPushButton*>(button);
        QVERIFY(found);
        QCOMPARE(found->text(), caption);
        // Size and weight are written into the label as inline HTML, so its text is the whole span
        // and not just the two words of the title.
        QCOMPARE(page->findChild<QLabel*>("infoTitle")->text(),
            QStringLiteral("<span style=\"font-size:17pt; font-weight:600;\">Sample Title</span>"));
        QCOMPARE(page->findChild<QLabel*>("infoSubtitle")->text(), QStringLiteral("Version 9.8.7"));
    }

    // All four combinations are listed. If the two buttons had their conditions swapped, "both
    // texts" and "neither" would still pass, but the mixed rows would fail.
    void textButtonsNeedTheirText_data()
    {
        QTest::addColumn<bool>("withHtml");
        QTest::addColumn<bool>("withPlain");
        QTest::newRow("both texts") << true << true;
        QTest::newRow("no rich text") << false << true;
        QTest::newRow("no plain text") << true << false;
        QTest::newRow("neither") << false << false;
    }
    void textButtonsNeedTheirText()
    {
        QFETCH(bool, withHtml);
        QFETCH(bool, withPlain);
        InfoTexts texts = sampleTexts();
        if (!withHtml)
            texts.HtmlText.clear();
        if (!withPlain)
            texts.PlainText.clear();
        std::unique_ptr<QWidget> page(buildInfoPage(nullptr, texts));
        QCOMPARE(page->findChild<QPushButton*>("htmlTextButton")->isEnabled(), withHtml);
        QCOMPARE(page->findChild<QPushButton*>("plainTextButton")->isEnabled(), withPlain);
        // The copy button does not depend on the two dialog texts and stays enabled even in the
        // "neither" row.
        QVERIFY(page->findChild<QPushButton*>("copyInfoButton")->isEnabled());
    }

    // Clears the three texts that have a fallback. An empty title is replaced as a whole, but an
    // empty version replaces just the number, which gives "Version unknown".
    void fallbacksWhereTextsAreEmpty()
    {
        InfoTexts texts = sampleTexts();
        texts.Title.clear();
        texts.Subtitle.clear();
        texts.BuildLine.clear();
        std::unique_ptr<QWidget> page(buildInfoPage(nullptr, texts));

        QCOMPARE(page->findChild<QLabel*>("infoTitle")->text(),
            QStringLiteral(
                "<span style=\"font-size:17pt; font-weight:600;\">About this program</span>"));
        QCOMPARE(
            page->findChild<QLabel*>("infoSubtitle")->text(), QStringLiteral("Version unknown"));
        // The HTML and the summary are made from the same cleared texts as the page and have to
        // show the same fallbacks as its labels.
        const QString html = buildInfoPageHtml(texts);
        const QString summary = buildInfoSummary(texts);
        for (const QString& fallback : { QStringLiteral("About this program"),
                 QStringLiteral("unknown"), QStringLiteral("No build information recorded") }) {
            // The phrase is passed as the failure message, because these two lines run for three
            // fallbacks and the line number alone would not tell which one is absent.
            QVERIFY2(html.contains(fallback), qPrintable(fallback));
            QVERIFY2(summary.contains(fallback), qPrintable(fallback));
        }
    }

    // Compares complete strings, so the order of the parts, the separators and the line breaks
    // count too. The summary has neither the build notes nor the closing sentence with the year.
    void pageHtmlAndSummaryCarryTheTexts()
    {
        const InfoTexts texts = sampleTexts();
        const QString html = buildInfoPageHtml(texts);
        // The closing sentence of the page names the current year, so the expected text has to be
        // computed at run time.
        const QString year = QString::number(QDate::currentDate().year());
        // The build tag is the one value fixed by the build itself.
        const QString tag = compiledBuildTexts().Tag;
        QCOMPARE(html,
            "<h2>Sample Title</h2><p><b>Version 9.8.7</b><br>Commit: abc1234 \u00b7 Built: "
            "2024-01-02 \u00b7 Qt: 5.15.8<br>Platform: "
                + tag + "</p><p>" + fixedTextOne + "</p><p>" + fixedTextTwo
                + "</p><p><i>Build notes: Sample note</i></p><p><small>This page was put "
                  "together at start-up, in "
                + year + ".</small></p>");
        QCOMPARE(buildInfoSummary(texts),
            "Sample Title, version 9.8.7\nCommit: abc1234 \u00b7 Built: 2024-01-02 \u00b7 Qt: "
            "5.15.8\nPlatform: "
                + tag + "\n" + fixedTextOne + "\n" + fixedTextTwo);
    }

    // A placeholder inside one value must not pull in the next value.
    void valuesAreNotSearchedForPlaceholders()
    {
        InfoTexts texts = sampleTexts();
        // With chained arg() calls, a "%2" brought in by the first value would be replaced by the
        // second value. "T%2" therefore has to come out unchanged in both forms.
        texts.Title = "T%2";
        QVERIFY(buildInfoPageHtml(texts).contains("<h2>T%2</h2>"));
        QVERIFY(buildInfoSummary(texts).startsWith("T%2, version "));
    }

    // An empty part keeps its label and gets a word of its own: "not recorded" for the commit,
    // "undated" for the date and "unknown" for Qt. The middle row shows that the neighbouring
    // parts are unaffected.
    void composeInfoTexts_data()
    {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        QTest::addColumn<QString>("three");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("buildLine");
        QTest::addColumn<QString>("pageNote");
        QTest::newRow("all given") << "abc"
                                   << "2024-05-06"
                                   << "5.15.8"
                                   << "n"
                                   << "Commit: abc \u00b7 Built: 2024-05-06 \u00b7 Qt: 5.15.8"
                                   << "n";
        QTest::newRow("second part empty") << "abc"
                                           << ""
                                           << "5.15.8"
                                           << "n"
                                           << "Commit: abc \u00b7 Built: undated \u00b7 Qt: 5.15.8"
                                           << "n";
        QTest::newRow("all empty")
            << ""
            << ""
            << ""
            << ""
            << "Commit: not recorded \u00b7 Built: undated \u00b7 Qt: unknown"
            << "not recorded";
    }
    void composeInfoTexts()
    {
        QFETCH(QString, one);
        QFETCH(QString, two);
        QFETCH(QString, three);
        QFETCH(QString, note);
        QFETCH(QString, buildLine);
        QFETCH(QString, pageNote);
        // The texts hold the address of this icon and not a copy, as the comparison of pointers
        // below shows. The icon therefore has to outlive them.
        const QIcon icon;
        // The leading colons select the free function. Inside the class the bare name would mean
        // this test slot.
        const InfoTexts texts = ::composeInfoTexts({ "", one, two, three, note, "tag" }, &icon);
        QCOMPARE(texts.BuildLine, buildLine);
        QCOMPARE(texts.PageNote, pageNote);
        QCOMPARE(texts.Subtitle, QString()); // the page shows the fallback, not the record
        QCOMPARE(texts.Icon, &icon);
        // The title and the guide come from the template whatever the record holds, so they are
        // the same in every row.
        QCOMPARE(texts.Title, infoTemplate().Title);
        QCOMPARE(texts.HtmlText, infoTemplate().HtmlText);
    }

    // What the page and its files dialog say about the analysis tool.
    void templateDescribesTheAnalysisTool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("guide") << infoTemplate().HtmlText
                               << "<li><b>Analysis</b>: the channel and spectrum analysis tool. "
                                  "In its Wi-Fi mode every scan becomes a frequency grid of the "
                                  "chosen band; in its Sweeps mode it analyses the sweeps of a "
                                  "sweep producer, of which this version has only a simulated "
                                  "one.";
        QTest::newRow("profile and session log")
            << infoTemplate().PlainText
            << "The same folder holds the analysis tool's parameters (analysis_profile.yaml) and "
               "its session log (analysis_sessions.log), one line for every Start and Stop.\n";
        QTest::newRow("exports") << infoTemplate().PlainText
                                 << "The analysis tool's CSV reports, images and PDF documents "
                                    "are written to your home folder as "
                                    "wifi-analysis-<date>-<time>.csv, .png and .pdf.\n";
    }

    void templateDescribesTheAnalysisTool()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The expected text is a fragment of a much longer one, so the search is for containment,
        // and a failure prints the whole text that was searched.
        QVERIFY2(text.contains(expected), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("does not have yet")));
    }

    // Here the parent widget owns the page, so it must not go into a unique_ptr as well: two
    // owners would both delete it.
    void buildInfoTabStoresThePage()
    {
        App app;
        QWidget parent;
        QWidget* page = buildInfoTab(app, &parent);
        QCOMPARE(app.InfoPage, page);
        QCOMPARE(page->parentWidget(), &parent);
        // Compares addresses: the texts have to refer to the one application icon and not to a
        // copy of it.
        QCOMPARE(buildInfoTexts().Icon, &applicationIcon());
    }

    void iconOrWindowIcon()
    {
        // Red marks the application's window icon and green the page's own icon, so the centre
        // pixel tells which of the two was used.
        QApplication::setWindowIcon(QIcon(filled(Qt::red)));
        InfoTexts texts = sampleTexts();
        texts.Icon = nullptr;
        std::unique_ptr<QWidget> withoutIcon(buildInfoPage(nullptr, texts));
        QCOMPARE(iconLabelCentre(withoutIcon.get()), QColor(Qt::red));

        const QIcon own(filled(Qt::green));
        texts.Icon = &own;
        std::unique_ptr<QWidget> withIcon(buildInfoPage(nullptr, texts));
        QCOMPARE(iconLabelCentre(withIcon.get()), QColor(Qt::green));
        auto* label = withIcon->findChild<QLabel*>("infoIcon");
        QCOMPARE(label->size(), QSize(64, 64));
        QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), QSize(64, 64));
        // The window icon belongs to the application and would otherwise stay red for the cases
        // that follow.
        QApplication::setWindowIcon(QIcon());
    }

    void copyPutsTheSummaryOnTheClipboard()
    {
        const InfoTexts texts = sampleTexts();
        std::unique_ptr<QWidget> page(buildInfoPage(nullptr, texts));
        // Puts a known text there first, so that the comparison cannot pass on a summary left over
        // from an earlier run.
        QGuiApplication::clipboard()->setText("before");
        page->findChild<QPushButton*>("copyInfoButton")->click();
        QCOMPARE(
            QGuiApplication::clipboard()->text(QClipboard::Clipboard), buildInfoSummary(texts));
    }

    void linkButtonOpensTheFirstLink()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("wifitest", &catcher, "open");
        InfoTexts texts = sampleTexts();
        // A space is not allowed in a URL. Tolerant parsing encodes it as %20, and the button has
        // to deliver the same URL as the parse in the comparison below.
        texts.Link = "wifitest://docs/a page";
        std::unique_ptr<QWidget> page(buildInfoPage(nullptr, texts));
        page->findChild<QPushButton*>("openLinkButton")->click();
        // Removed before the comparison, since a failed QCOMPARE returns at once and would leave
        // the handler registered.
        QDesktopServices::unsetUrlHandler("wifitest");
        QCOMPARE(catcher.urls, QList<QUrl> { QUrl("wifitest://docs/a page", QUrl::TolerantMode) });
    }

    void dialogs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("rich text") << "htmlTextButton"
                                   << "Guide to the tabs" << true << "Rich bold text";
        // The tags stay visible here, while the rich row above expects just the words "Rich bold
        // text".
        QTest::newRow("plain text") << "plainTextButton"
                                    << "Files and folders" << false << "Plain <b>not bold</b> text";
    }
    void dialogs()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(bool, rich);
        QFETCH(QString, shownText);
        std::unique_ptr<QWidget> page(buildInfoPage(nullptr, sampleTexts()));
        page->show();
        SeenDialog seen;
        inspectAndCloseNextDialog(&seen);
        page->findChild<QPushButton*>(button)->click(); // returns once the dialog is closed

        QVERIFY(seen.found);
        QVERIFY(seen.modal);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.size, QSize(620, 480));
        QCOMPARE(seen.richViewer, rich);
        QCOMPARE(seen.viewerText, shownText);
        // A closed dialog must not remain as a child of the page, or each click would add another
        // one.
        QVERIFY(page->findChildren<QDialog*>().isEmpty());
    }

    // Ends the dialog through close(), as a window's title bar does, and not through its button.
    // If that did not end it, the click below would not return.
    void closingTheWindowEndsTheDialogToo()
    {
        std::unique_ptr<QWidget> page(buildInfoPage(nullptr, sampleTexts()));
        page->show();
        bool closed = false;
        auto* poll = new QTimer();
        // The flag can be captured by reference because the callback runs inside click(), while
        // this slot and its locals still exist.
        QObject::connect(poll, &QTimer::timeout, [poll, &closed] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                closed = dialog->close();
            }
        });
        poll->start(10);
        page->findChild<QPushButton*>("plainTextButton")->click();
        QVERIFY(closed);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc file has to be included below
// because the classes with Q_OBJECT are defined in a .cpp file.
QTEST_MAIN(TestInfoTab)
#include "tst_info_tab.moc"
