// The analysis tab's status bar: a message that does not fit the room left
// of the bar's permanent widgets is cut to end in "…", and the whole text is
// then the bar's tool tip, whatever changed the room.

#include "analysis/status_messages.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QtTest>
#include <memory>

namespace {

const QString shortMessage = QStringLiteral("Test alert only: nothing was detected.");
const QString longMessage
    = QStringLiteral("Option A is on: Start saves the settings, logs the run, times CSV reports.");

} // namespace

class TestStatusMessages : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> Parent;
    QStatusBar* Bar = nullptr;
    QLabel* Line = nullptr;

    void setWidth(int width)
    {
        Parent->resize(width, 30);
        Bar->setGeometry(0, 0, width, 30);
        settle();
    }
    // Lets the bar lay out its widgets as after any change of the line.
    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(Bar, QEvent::LayoutRequest);
    }

private slots:
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); }
    void init()
    {
        Parent = std::make_unique<QWidget>();
        Bar = newMessageStatusBar(Parent.get());
        Bar->setSizeGripEnabled(false);
        Line = new QLabel(QStringLiteral("Status"), Bar);
        Bar->addPermanentWidget(Line);
        Parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(Parent.get()));
        setWidth(800);
    }
    void cleanup() { Parent.reset(); }

    // The tool tip is there exactly while the message is cut: after a new
    // message, a wider status line, a wider bar and a cleared message.
    void toolTipFollowsTheRoomLeft()
    {
        Bar->showMessage(longMessage);
        QCOMPARE(shownStatusMessage(*Bar), longMessage);
        QCOMPARE(Bar->toolTip(), QString());

        Line->setText(QStringLiteral("20th pct. -100.0 dBm \u00b7 Peak -100.0 dBm \u00b7 Occupied "
                                     "100.0 % \u00b7 CPU load 100.0 %"));
        settle();
        QVERIFY2(Line->x() < 400, qPrintable(QString::number(Line->x())));
        const QString cut = shownStatusMessage(*Bar);
        QVERIFY2(cut.endsWith(QChar(0x2026)), qPrintable(cut));
        QVERIFY2(longMessage.startsWith(cut.chopped(1)), qPrintable(cut));
        QCOMPARE(Bar->toolTip(), longMessage);
        QVERIFY(statusMessageRect(*Bar).right() < Line->x());

        Bar->showMessage(shortMessage);
        QCOMPARE(shownStatusMessage(*Bar), shortMessage);
        QCOMPARE(Bar->toolTip(), QString());

        Bar->showMessage(longMessage);
        QCOMPARE(Bar->toolTip(), longMessage);
        setWidth(1100);
        QCOMPARE(shownStatusMessage(*Bar), longMessage);
        QCOMPARE(Bar->toolTip(), QString());

        setWidth(300);
        QCOMPARE(Bar->toolTip(), longMessage);
        Bar->clearMessage();
        QCOMPARE(Bar->toolTip(), QString());
    }

    // Messages carry paths and outside text: the tool tip shows them as
    // written, and a line break is a space on the one line of the bar.
    void messagesShowLiterally_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("toolTip");
        const QString markup = QStringLiteral(
            "Export failed: cannot create /home/<b>me</b>/wifi-analysis-2026-01-31.csv");
        QTest::newRow("markup in a cut message")
            << markup << 300 << QString()
            << "<p style='white-space:pre-wrap'>Export failed: cannot create "
               "/home/&lt;b&gt;me&lt;/b&gt;/wifi-analysis-2026-01-31.csv</p>";
        QTest::newRow("markup in a whole message") << markup << 800 << markup << QString();
        QTest::newRow("line breaks")
            << "Sweep producer error: receiver lost\nretrying\r\nin 5 s" << 800
            << "Sweep producer error: receiver lost retrying  in 5 s" << QString();
    }
    void messagesShowLiterally()
    {
        QFETCH(QString, message);
        QFETCH(int, width);
        QFETCH(QString, shown);
        QFETCH(QString, toolTip);
        setWidth(width);
        Bar->showMessage(message);
        QCOMPARE(Bar->currentMessage(), message);
        if (shown.isEmpty())
            QVERIFY(shownStatusMessage(*Bar).endsWith(QChar(0x2026)));
        else
            QCOMPARE(shownStatusMessage(*Bar), shown);
        QCOMPARE(Bar->toolTip(), toolTip);
    }
};

QTEST_MAIN(TestStatusMessages)
#include "tst_status_messages.moc"
