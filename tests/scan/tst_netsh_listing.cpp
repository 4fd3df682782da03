// Reads a network listing as Windows' WLAN tool prints it in English, with
// the lines the parser has to pass over.

#include "../support/expected_networks.h"
#include "core/level_scale.h"
#include "scan/network_listing.h"

#include <QFile>
#include <QtTest>

class TestNetshListing : public QObject {
    Q_OBJECT
private slots:
    void windowsToolListing_data()
    {
        QTest::addColumn<bool>("crlf");
        QTest::newRow("line feeds") << false;
        QTest::newRow("carriage return and line feed, as the tool writes") << true;
    }
    void windowsToolListing()
    {
        QFETCH(bool, crlf);
        QFile fixture(QStringLiteral(TEST_SOURCE_DIR "/netsh_networks_bssid.txt"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        // The replacement below assumes the fixture is stored with bare line feeds, because a
        // stored carriage return would be doubled.
        QByteArray listing = fixture.readAll();
        if (crlf)
            listing.replace("\n", "\r\n");

        const QVector<Network> networks = parseNetworks(listing);

        // The first and last entries share an address but differ in name, so both must be kept.
        // The fourth name holds a colon and a percentage mark, which must not be taken for the
        // separator or a signal.
        const QVector<ExpectedNetwork> expected {
            { "HomeNet", "3c:84:6a:12:34:56", 92, 44 },
            { "HomeNet", "3c:84:6a:12:34:57", 71, 6 },
            { "", "a0:63:91:aa:bb:cc", 40, 11 },
            { QString::fromUtf8("Café: Guest 100%"), "f4:f2:6d:01:02:03", 6, 149 },
            { "Office", "3c:84:6a:12:34:56", 90, 44 },
        };
        compareNetworks(networks, expected);
        // A failed check inside a helper returns only from that helper, so the slot has to ask for
        // itself.
        if (QTest::currentTestFailed())
            return;
    }
};

QTEST_APPLESS_MAIN(TestNetshListing)
#include "tst_netsh_listing.moc"
