/*
 * Feeds listings as raw bytes to parseInterfaces() and compares the records it returns. Each
 * record is flattened to "name|label", so one string shows both the parsed name and the label
 * composed from name, description and state. The rows settle how lines become keys and values,
 * when a record ends, and what is carried over or dropped. A last test passes in bytes that are
 * not valid text.
 */
#include "scan/interface_listing.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// One record as "name|label".
QStringList describe(const QVector<WlanInterface>& records)
{
    QStringList out;
    for (const WlanInterface& i : records)
        out.append(i.Name + QLatin1Char('|') + i.Label);
    return out;
}

} // namespace

class TestInterfaceListing : public QObject {
    Q_OBJECT
private slots:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QStringList>("records");

        QTest::newRow("empty") << QByteArray() << QStringList();
        // The label joins description and state with an en dash and lower-cases the state. Keys
        // such as GUID and SSID leave no trace, and the last block has no name, so it adds no
        // record.
        QTest::newRow("English listing, CR before LF")
            << QByteArray("\r\nThere is 1 interface on the system:\r\n\r\n"
                          "    Name                   : Wi-Fi\r\n"
                          "    Description            : Intel(R) Wi-Fi 6 AX201 160MHz\r\n"
                          "    GUID                   : 0aa1b2c3-d4e5-f607-1829-3a4b5c6d7e8f\r\n"
                          "    Physical address       : aa:bb:cc:dd:ee:ff\r\n"
                          "    State                  : Connected\r\n"
                          "    SSID                   : Home\r\n\r\n"
                          "    Hosted network status  : Not available\r\n")
            << QStringList { QString::fromUtf8(
                   "Wi-Fi|Wi-Fi (Intel(R) Wi-Fi 6 AX201 160MHz \u2013 connected)") };
        // Only a blank line ends a record, so b replaces a and "up" replaces "down".
        QTest::newRow("no blank lines: one record, later lines replace earlier") << QByteArray(
            "Name : a\nState : down\nName : b\nState : up") << QStringList { "b|b (up)" };
        QTest::newRow("blank lines at the start and in a row") << QByteArray(
            "\n\n  \n\t\nName : a\n\n\n\nName : b\n\n") << QStringList { "a|a", "b|b" };
        QTest::newRow("keys in any case with white space around") << QByteArray(
            "  NAME   :  wlan0 \n sTaTe\t: up\n") << QStringList { "wlan0|wlan0 (up)" };
        // U+0130 lower-cases to a plain i, which Qt's own lower-casing misses.
        QTest::newRow("key with a capital dotted I")
            << QString::fromUtf16(u"Name : w\nDESCR\u0130PTION : Intel AX\n").toUtf8()
            << QStringList { "w|w (Intel AX)" };
        // Only the first colon separates key from value, so "a:b : c" stays whole.
        QTest::newRow("value keeps further separators")
            << QByteArray("Name : a:b : c\n") << QStringList { "a:b : c|a:b : c" };
        // A description that merely repeats the name is left out of the label, and the spelling of
        // the name is kept.
        QTest::newRow("description equal to the name ignoring case")
            << QByteArray("Name : wlan0\nDescription : WLAN0\nState : UP\n\n"
                          "Name : wlan1\nDescription : Wlan1\n")
            << QStringList { "wlan0|wlan0 (up)", "wlan1|wlan1" };
        QTest::newRow("description as listed, state lower-cased")
            << QByteArray("Name : w\nState : DISCONNECTED\nDescription : Intel AX\n")
            << QStringList { QString::fromUtf8("w|w (Intel AX \u2013 disconnected)") };
        // A blank line does not clear a block that has no name: "down" and "X" wait and go to w.
        // Completing w clears them, so v has no description, and its own "on" replaces the "off"
        // that was waiting.
        QTest::newRow("block without a name carries into the next")
            << QByteArray("State : down\nDescription : X\n\nName : w\n\n"
                          "State : off\n\nName : v\nState : on\n")
            << QStringList { QString::fromUtf8("w|w (X \u2013 down)"), "v|v (on)" };
        QTest::newRow("lines without separator and empty names are ignored")
            << QByteArray("Name wlan0\nName :\nState : up\n") << QStringList();
        // The label must show "%1%2" as it is, which would fail if the name were filled in as a
        // format before the state.
        QTest::newRow("names are not formats")
            << QByteArray("Name : %1%2\nState : up\n") << QStringList { "%1%2|%1%2 (up)" };
        // The length of 20 is given because an array built from the literal alone would stop at
        // the NUL.
        QTest::newRow("NUL byte does not end the listing")
            << QByteArray("Name : a\0\n\nName : b\n", 20)
            << QStringList { QStringLiteral("a") + QChar(0) + QStringLiteral("|a") + QChar(0),
                   "b|b" };
        QTest::newRow("duplicate names are kept")
            << QByteArray("Name : a\n\nName : a\n") << QStringList { "a|a", "a|a" };
    }
    void parses()
    {
        QFETCH(QByteArray, listing);
        QFETCH(QStringList, records);
        QCOMPARE(describe(parseInterfaces(listing)), records);
    }

    void survivesBadInput()
    {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator random(99);
        QByteArray garbage(1 << 20, Qt::Uninitialized);
        for (char& c : garbage)
            c = static_cast<char>(random.bounded(256));
        parseInterfaces(garbage);
        // 0xFF and 0xFE never occur in UTF-8, 0xC3 lacks its second byte, and ED A0 80 encodes a
        // surrogate. The results are not compared; the test passes if both calls return.
        parseInterfaces(QByteArray("Name : \xff\xfe\xc3\nState : \xed\xa0\x80\n"));
    }
};

QTEST_APPLESS_MAIN(TestInterfaceListing)
#include "tst_interface_listing.moc"
