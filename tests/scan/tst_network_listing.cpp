/*
 * Feeds listings to parseNetworks and compares the records as flat strings, so that one row shows
 * name, address, level and channel together. The rows pin down a line-by-line state machine: a
 * network line sets the name, an access-point line the address, a signal line makes a record
 * pending, and a channel line, the next block or the end of input emits it. Expected levels follow
 * percent / 2 - 100, so 80% becomes -60. Further tests cover untouched fields, damaged input and a
 * listing of ten megabytes.
 */
#include "core/level_scale.h"
#include "scan/network_listing.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// One record as "ssid|bssid|level|channel".
QStringList describe(const QVector<Network>& records)
{
    QStringList out;
    for (const Network& n : records)
        out.append(QStringLiteral("%1|%2|%3|%4")
                       .arg(n.Ssid, n.Bssid, QString::number(n.Level), QString::number(n.Channel)));
    return out;
}

// Reads up to the terminating zero of the UTF-16 literal, so a listing with a NUL inside cannot go
// through here and is built as a QByteArray with an explicit length.
QByteArray utf8(const char16_t* text)
{
    return QString::fromUtf16(text).toUtf8();
}

// Has a name with a comma and quotes, an empty name, and a signal of 0%, which still has to give a
// record. 51% works out at -74.5 and is expected as -74, the fraction being dropped towards zero.
// The rate lines end in numbers that must not replace the channel.
const QByteArray windowsListing = "\r\n"
                                  "Interface name : Wi-Fi\r\n"
                                  "There are 2 networks currently visible.\r\n"
                                  "\r\n"
                                  "SSID 1 : Home, Sweet \"Home\"\r\n"
                                  "    Network type            : Infrastructure\r\n"
                                  "    Authentication          : WPA2-Personal\r\n"
                                  "    Encryption              : CCMP\r\n"
                                  "    BSSID 1                 : aa:bb:cc:dd:ee:01\r\n"
                                  "         Signal             : 80%\r\n"
                                  "         Radio type         : 802.11ax\r\n"
                                  "         Channel            : 6\r\n"
                                  "         Basic rates (Mbps) : 1 2 5.5 11\r\n"
                                  "         Other rates (Mbps) : 6 9 12 18 24 36 48 54\r\n"
                                  "    BSSID 2                 : aa:bb:cc:dd:ee:02\r\n"
                                  "         Signal             : 51%\r\n"
                                  "         Radio type         : 802.11ac\r\n"
                                  "         Channel            : 36\r\n"
                                  "\r\n"
                                  "SSID 2 : \r\n"
                                  "    Network type            : Infrastructure\r\n"
                                  "    BSSID 1                 : aa:bb:cc:dd:ee:03\r\n"
                                  "         Signal             : 0%\r\n"
                                  "         Channel            : 11\r\n";

} // namespace

class TestNetworkListing : public QObject {
    Q_OBJECT
private slots:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QStringList>("records");

        QTest::newRow("empty") << QByteArray() << QStringList();
        // The no-break space U+00A0 and the ideographic space U+3000 count as white space too.
        QTest::newRow("white space only") << utf8(u" \t\r\n\u00a0\n\u3000\r\n\n") << QStringList();
        QTest::newRow("English listing, CR before LF")
            << windowsListing
            << QStringList { "Home, Sweet \"Home\"|aa:bb:cc:dd:ee:01|-60|6",
                   "Home, Sweet \"Home\"|aa:bb:cc:dd:ee:02|-74|36", "|aa:bb:cc:dd:ee:03|-100|11" };
        // With no channel line, x is completed only by the line for BSSID 2, and y only by the end
        // of the input. A missing channel is reported as 0.
        QTest::newRow("no channel: emitted at the next access point and at the end")
            << QByteArray("SSID 1 : A\nBSSID 1 : x\nSignal : 80%\nBSSID 2 : y\nSignal : 50%\n")
            << QStringList { "A|x|-60|0", "A|y|-75|0" };
        // B gets no record, because a network without a signal line never becomes pending.
        QTest::newRow("no channel: emitted at the next network")
            << QByteArray("SSID 1 : A\nBSSID 1 : x\nSignal : 80%\nSSID 2 : B\n")
            << QStringList { "A|x|-60|0" };
        // A channel seen first is remembered, but emits nothing by itself. The signal then makes
        // the record pending, and the next access-point line emits it with channel 6.
        QTest::newRow("channel before signal is used at the end of the block")
            << QByteArray("SSID 1 : A\nBSSID 1 : x\nChannel : 6\nSignal : 80%\nBSSID 2 : y\n")
            << QStringList { "A|x|-60|6" };
        QTest::newRow("channel after signal emits at once, later lines ignored") << QByteArray(
            "SSID 1 : A\nBSSID 1 : x\nSignal : 80%\nChannel : 6\n"
            "Signal : 50%\nChannel : 11\n") << QStringList { "A|x|-60|6" };
        QTest::newRow("second signal before the channel replaces the level")
            << QByteArray("SSID 1 : A\nBSSID 1 : x\nSignal : 80%\nSignal : 50%\nChannel : 1\n")
            << QStringList { "A|x|-75|1" };
        // A signal is enough for a record: name and address stay empty and the channel stays 0.
        QTest::newRow("signal before any network line")
            << QByteArray("Signal : 80%\n") << QStringList { "||-60|0" };
        // The bare "SSID 2" still starts a new block: address x and channel 6 are dropped, while
        // the name A stays because there is no value to replace it.
        QTest::newRow("network line without separator keeps the name, clears the rest")
            << QByteArray("SSID 1 : A\nBSSID 1 : x\nChannel : 6\nSSID 2\nSignal : 50%\n")
            << QStringList { "A||-75|0" };
        QTest::newRow("access-point line without separator keeps it, clears the channel")
            << QByteArray("SSID 1 : A\nBSSID 1 : x\nChannel : 6\nBSSID 2\nSignal : 50%\n")
            << QStringList { "A|x|-75|0" };
        // The number and the percentage mark must stand in the same field. "80 %" splits into "80"
        // and "%", and neither qualifies; "8O%" holds the letter O, not a zero.
        QTest::newRow("signal fields without a number change nothing")
            << QByteArray("BSSID 1 : x\nSignal : %\nSignal : -%\nSignal : 80 %\nSignal : 8O%\n")
            << QStringList();
        QTest::newRow("pending record keeps its level when a later signal has no number")
            << QByteArray("BSSID 1 : x\nSignal : 80%\nSignal : n/a %\n")
            << QStringList { "|x|-60|0" };
        // "abc%" has the mark but no number and is passed over, so 70% decides (70 / 2 - 100 =
        // -65) and 20% is never used.
        QTest::newRow("first qualifying field decides")
            << QByteArray("BSSID 1 : x\nSignal : abc% 70% 20%\n") << QStringList { "|x|-65|0" };
        QTest::newRow("percentage mark alone marks a signal line")
            << QByteArray("BSSID 1 : x\nQuality 70%\n") << QStringList { "|x|-65|0" };
        QTest::newRow("signal word alone marks a signal line, any case")
            << QByteArray("BSSID 1 : x\nSIGNAL 20%\n") << QStringList { "|x|-90|0" };
        // The 6 in the signal line must not replace the remembered channel 11, although the line
        // holds the channel word as well.
        QTest::newRow("signal and channel word: a signal line only")
            << QByteArray("BSSID 1 : x\nChannel : 11\nSignal on channel 6 : 80%\n")
            << QStringList { "|x|-60|11" };
        // The line is taken as a network name, so its 80% makes no record pending.
        QTest::newRow("network prefix wins over the signal word")
            << QByteArray("SSID 1 : Signal 80%\n") << QStringList();
        QTest::newRow("prefixes match after trimming")
            << utf8(u"  \tSSID 1 : A\n\u00a0 BSSID 1 : x\n Signal : 80%\n")
            << QStringList { "A|x|-60|0" };
        // Unlike the signal and channel words, the prefixes are case-sensitive. Both lines are
        // passed over, and the signal then yields a record without name or address.
        QTest::newRow("prefixes in another case do not match")
            << QByteArray("ssid 1 : A\nBssid 1 : x\nSignal : 80%\n") << QStringList { "||-60|0" };
        // The third block repeats A and x, so its 30% and channel 11 are discarded and the first
        // record keeps its place and values. B with the same address is a different pair and
        // stays.
        QTest::newRow("same pair in two blocks: first position, level and channel")
            << QByteArray("SSID 1 : A\nBSSID 1 : x\nSignal : 80%\nChannel : 6\n"
                          "SSID 2 : B\nBSSID 1 : x\nSignal : 50%\n"
                          "SSID 3 : A\nBSSID 1 : x\nSignal : 30%\nChannel : 11\n")
            << QStringList { "A|x|-60|6", "B|x|-75|0" };
        // Joined with a space, both pairs would read "a b c". A duplicate check on such a joined
        // key would lose the second record.
        QTest::newRow("pairs that only join alike are distinct")
            << QByteArray("SSID 1 : a b\nBSSID 1 : c\nSignal : 80%\n"
                          "SSID 2 : a\nBSSID 1 : b c\nSignal : 80%\n")
            << QStringList { "a b|c|-60|0", "a|b c|-60|0" };
        // Of the fields "6", "(2.4" and "GHz", only the first converts to a whole number.
        QTest::newRow("channel: last field that is a number")
            << QByteArray("BSSID 1 : x\nSignal : 80%\nChannel : 6 (2.4 GHz)\n")
            << QStringList { "|x|-60|6" };
        QTest::newRow("channel without a number keeps the remembered one")
            << QByteArray("BSSID 1 : x\nChannel : 6\nChannel : auto\nSignal : 80%\n")
            << QStringList { "|x|-60|6" };
        // The Kelvin sign U+212A lower-cases to a plain k, so the second spelling matches as well.
        // The escape takes exactly four hex digits, which leaves the following "ANAL" as text.
        QTest::newRow("short channel word, and one spelled with the Kelvin sign")
            << utf8(u"BSSID 1 : x\nSignal : 80%\nKanal : 36\n"
                    u"BSSID 2 : y\nSignal : 80%\n\u212aANAL : 40\n")
            << QStringList { "|x|-60|36", "|y|-60|40" };
        // U+0130 lower-cases to a plain i, so the line holds the signal word.
        QTest::newRow("signal word with a capital dotted I is a signal line only")
            << utf8(u"BSSID 1 : x\nSignal : 80%\nS\u0130GNAL kanal 7\n")
            << QStringList { "|x|-60|0" };
        // 4294967376 is 2^32 + 80, so a conversion that wrapped round would read it as 80%.
        // 2147483648 is one above the signed maximum. Both signals are skipped, 60% gives -70, and
        // the channel that does not fit stays 0.
        QTest::newRow("numbers that do not fit 32 bits") << QByteArray(
            "BSSID 1 : x\nSignal : 4294967376%\nSignal : 2147483648%\n"
            "Signal : 60%\nChannel : 2147483648\n") << QStringList { "|x|-70|0" };
        // Percentages are not clamped here: -10% gives -10 / 2 - 100 = -105. The channels are the
        // smallest and largest signed 32-bit values.
        QTest::newRow("numbers at the 32-bit limits, with signs")
            << QByteArray("BSSID 1 : x\nSignal : +50%\nChannel : -2147483648\n"
                          "BSSID 2 : y\nSignal : -10%\nChannel : 2147483647\n")
            << QStringList { "|x|-75|-2147483648", "|y|-105|2147483647" };
        // Only the first colon separates, so the later ones stay part of the name and of the
        // address.
        QTest::newRow("separator: first occurrence, value trimmed")
            << QByteArray("SSID 1 :  a : b \nBSSID 1 : aa:bb:cc\nSignal : 80%\n")
            << QStringList { "a : b|aa:bb:cc|-60|0" };
        QTest::newRow("no-break and other Unicode spaces")
            << utf8(u"SSID 1 :\u00a0Caf\u00e9\u00a0\nBSSID 1 :\u2003x\u202f\n"
                    u"Signal\u00a0:\u00a080%\nChannel\u3000:\u30006\n")
            << QStringList { u8"Caf\u00e9|x|-60|6" };
        // The length 74 is given because the constructor would otherwise stop at the NUL. It must
        // be recounted whenever the text changes.
        QTest::newRow("NUL byte inside a name does not end the listing")
            << QByteArray("SSID 1 : a\0b\nBSSID 1 : x\nSignal : 80%\n"
                          "SSID 2 : c\nBSSID 1 : y\nSignal : 50%\n",
                   74)
            << QStringList { QStringLiteral("a") + QChar(0) + QStringLiteral("b|x|-60|0"),
                   "c|y|-75|0" };
        // Everything up to the line feed is one access-point line, so the signal text in it
        // becomes part of the address and no record arises.
        QTest::newRow("carriage return alone is not a line end")
            << QByteArray("BSSID 1 : x\rSignal : 80%\n") << QStringList();
    }
    void parses()
    {
        QFETCH(QByteArray, listing);
        QFETCH(QStringList, records);
        QCOMPARE(describe(parseNetworks(listing)), records);
    }

    void freshRecordHasNoRadarOrExtraValues()
    {
        const QVector<Network> records = parseNetworks(windowsListing);
        // Without this check an empty result would pass, since the loop would compare nothing.
        QVERIFY(!records.isEmpty());
        for (const Network& n : records) {
            QCOMPARE(n.RadarAngle, 0.0);
            QCOMPARE(n.ExtraValue, 0);
            QCOMPARE(n.RadarX, 0.0);
            QCOMPARE(n.RadarY, 0.0);
        }
    }

    void survivesBadInput_data()
    {
        QTest::addColumn<QByteArray>("listing");
        // The fixed seed produces the same megabyte of garbage on every run, so a failure can be
        // repeated.
        QRandomGenerator random(1234);
        QByteArray garbage(1 << 20, Qt::Uninitialized);
        for (char& c : garbage)
            c = static_cast<char>(random.bounded(256));
        QTest::newRow("binary garbage") << garbage;
        QTest::newRow("invalid UTF-8")
            << QByteArray("SSID 1 : \xff\xfe\xc3\nBSSID 1 : \xed\xa0\x80x\nSignal : 80\xc3%\n");
        // The 26 counts the three embedded NULs, which would cut the text short if the length were
        // left out.
        QTest::newRow("NUL bytes") << QByteArray("SSID\0 1 : a\0\nSignal : 8\0%\n", 26);
        QTest::newRow("one huge line") << QByteArray(4 << 20, 'S');
    }
    void survivesBadInput()
    {
        QFETCH(QByteArray, listing);
        const QVector<Network> records = parseNetworks(listing);
        // A line can complete at most one record, and the extra one allows for a last line without
        // a line feed. The huge line has none, so it may give one record at most.
        QVERIFY(records.size() <= listing.count('\n') + 1);
    }

    void parsesTenMegabyteListing()
    {
        QByteArray listing;
        int expected = 0;
        // The size is checked before each network, so the last block is always complete. The four
        // addresses repeat in every network, but the name changes with n, so no pair is a
        // duplicate and each access point counts towards expected.
        for (int n = 0; listing.size() < 10 * 1024 * 1024; ++n) {
            listing += "SSID " + QByteArray::number(n) + " : net" + QByteArray::number(n) + "\r\n";
            for (int b = 1; b <= 4; ++b, ++expected)
                listing += "    BSSID " + QByteArray::number(b) + " : 00:11:22:33:44:0"
                    + QByteArray::number(b)
                    + "\r\n         Signal : 75%\r\n"
                      "         Channel : 1\r\n         Basic rates (Mbps) : 1 2 5.5 11\r\n";
        }
        const QVector<Network> records = parseNetworks(listing);
        QCOMPARE(records.size(), expected);
        QCOMPARE(records.last().Level, percentToLevel(75));
    }
};

QTEST_APPLESS_MAIN(TestNetworkListing)
#include "tst_network_listing.moc"
