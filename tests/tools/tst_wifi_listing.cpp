// The Linux stand-in for the listing program, run as the program runs it.

#include "../support/expected_networks.h"
#include "core/level_scale.h"
#include "scan/external_programs.h"
#include "scan/interface_listing.h"
#include "scan/network_listing.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Drives the built executable as a separate process and checks its exit status, both output
// streams and the calls it makes to nmcli. Tools gives a test its own PATH folder with a scripted
// nmcli: the test stores canned replies with answer(), starts the program with run(), and hands
// listings to parseNetworks and parseInterfaces, so the printed format and the parsers are checked
// against each other. Replies must be stored before run(). Runs from one Tools object share its
// folder, so the nmcli log grows across them.
const QString standIn = QStringLiteral(WIFI_LISTING_BIN);
// The four words of a network listing; tests append a fifth, interface=<name>, to choose an
// interface.
const QStringList networkMode { "wlan", "show", "networks", "mode=bssid" };
const QStringList interfaceMode { "wlan", "show", "interfaces" };

// Records its environment's LC_ALL and its arguments, then answers from the
// files beside it: <key>.out and <key>.code. PATH holds only its folder.
constexpr char fakeNmcli[] = R"sh(#!/bin/sh
dir=${0%/*}
line="LC_ALL=$LC_ALL"
for a in "$@"; do line="$line[$a]"; done
printf '%s\n' "$line" >> "$dir/nmcli.log"
case "$3" in
  TYPE) key=types ;;
  DEVICE,*) key=devices ;;
  rescan) key=rescan ;;
  *) key=list ;;
esac
[ -f "$dir/$key.out" ] && /bin/cat "$dir/$key.out"
exit "$(/bin/cat "$dir/$key.code" 2>/dev/null || echo 0)"
)sh";

// status is -1 when the program did not start or finish in time and -2 when it crashed; otherwise
// it is the exit code.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// An unreadable file looks the same as an empty one. nmcliCalls relies on this: no log yet means
// no calls.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY here marks the test as failed but returns only from this helper, so the calling
// test runs on.
void writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // Closing flushes the bytes, so a script is complete on disk before anything runs it.
    file.close();
    if (executable)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The whole PATH of the stand-in: a folder with a fake nmcli in it unless
// told otherwise.
class Tools {
public:
    // Without nmcli the folder starts empty, and replies stored later are simply never read.
    explicit Tools(bool withNmcli = true)
    {
        if (withNmcli)
            writeFile(dir.filePath("nmcli"), fakeNmcli, true);
    }
    // key must be one the fake script picks from its third argument: types, devices, rescan or
    // list. A key without a stored reply prints nothing and exits with 0.
    void answer(const QString& key, const QByteArray& out, int status = 0)
    {
        writeFile(dir.filePath(key + ".out"), out);
        writeFile(dir.filePath(key + ".code"), QByteArray::number(status));
    }
    // One entry per call, oldest first: the LC_ALL value, then each argument in brackets, so an
    // argument holding a space can be told from two arguments.
    QStringList nmcliCalls() const
    {
        return QString::fromUtf8(readFile(dir.filePath("nmcli.log")))
            .split('\n', Qt::SkipEmptyParts);
    }
    // A null backend removes the variable, even if the caller's environment sets it, so the
    // program falls back to its default choice; any other value is passed on as it is.
    Run run(const QStringList& arguments, const QString& backend) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Replaces the whole PATH, so an nmcli installed on the machine is not found there. This
        // is also why the fake script names /bin/cat by its full path.
        env.insert("PATH", dir.path());
        // Deliberately not the locale nmcli should get: networkManagerListing checks that the
        // program replaces it with C.UTF-8.
        env.insert("LC_ALL", "de_DE.UTF-8");
        if (backend.isNull())
            env.remove("WIFI_LISTING_BACKEND");
        else
            env.insert("WIFI_LISTING_BACKEND", backend);
        process.setProcessEnvironment(env);
        process.start(standIn, arguments);
        Run result;
        if (!process.waitForFinished(30000))
            return result;
        // Keeps a crash apart from each exit code the tests expect, 0, 1 and 2.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    QTemporaryDir dir;
};

QByteArray fixture(const char* name)
{
    return readFile(QStringLiteral(TEST_SOURCE_DIR "/") + QLatin1String(name));
}

// Leaves the level out, so two listings can be compared for the same radios in the same order even
// when signals have moved.
QStringList keys(const QVector<Network>& networks)
{
    QStringList result;
    for (const Network& n : networks)
        result.append(n.Ssid + " | " + n.Bssid + " | " + QString::number(n.Channel));
    return result;
}

} // namespace

class TestWifiListing : public QObject {
    Q_OBJECT
private slots:
    // nmcli's terse output escapes ':' and '\' inside fields.
    void networkManagerListing()
    {
        Tools tools;
        tools.answer("list", fixture("nmcli_wifi_list.txt"));

        const Run run = tools.run(networkMode, "nmcli");

        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QVector<Network> networks = parseNetworks(run.out);
        // In the order of the listing. The third name holds the field separator, and the fourth
        // ends in a backslash, so its escape stands right before a separator. The fifth network
        // has no name. The first and the last share a BSSID under different names and must both be
        // kept.
        const QVector<ExpectedNetwork> expected {
            { "HomeNet", "3C:84:6A:12:34:56", 92, 44 },
            { "HomeNet", "3C:84:6A:12:34:57", 71, 6 },
            { "Cafe: Free", "F4:F2:6D:01:02:03", 55, 11 },
            { "back\\slash\\", "AA:BB:CC:DD:EE:04", 40, 149 },
            { "", "AA:BB:CC:DD:EE:05", 30, 1 },
            { QString::fromUtf8("Żółw <b>5G</b> 50%"), "AA:BB:CC:DD:EE:06", 91, 100 },
            { "Office", "3C:84:6A:12:34:56", 90, 44 },
        };
        compareNetworks(networks, expected);
        if (QTest::currentTestFailed())
            return;
        const QStringList calls = tools.nmcliCalls();
        // With the backend named outright, the program must not ask for device types first.
        QCOMPARE(calls.size(), 1);
        // Untranslated words, UTF-8 names.
        QVERIFY2(calls[0].startsWith("LC_ALL=C.UTF-8[-t][-f]["), qPrintable(calls[0]));
        QVERIFY2(calls[0].endsWith("[device][wifi][list][--rescan][no]"), qPrintable(calls[0]));
    }

    void networkManagerInterfaceChoice()
    {
        Tools tools;
        tools.answer("list", fixture("nmcli_wifi_list.txt"));
        // The space in the name shows that it reaches nmcli as one argument, logged as [wlan 1],
        // and is not split.
        const Run run = tools.run(networkMode + QStringList { "interface=wlan 1" }, "nmcli");
        QCOMPARE(run.status, 0);
        QCOMPARE(tools.nmcliCalls().size(), 1);
        QVERIFY2(tools.nmcliCalls()[0].endsWith("[list][--rescan][no][ifname][wlan 1]"),
            qPrintable(tools.nmcliCalls()[0]));
    }

    void networkManagerInterfaces()
    {
        Tools tools;
        tools.answer("devices", fixture("nmcli_devices.txt"));

        const Run run = tools.run(interfaceMode, "nmcli");

        QCOMPARE(run.status, 0);
        const QVector<WlanInterface> interfaces = parseInterfaces(run.out);
        QCOMPARE(interfaces.size(), 2);
        QCOMPARE(interfaces[0].Name, QStringLiteral("wlp2s0"));
        QVERIFY2(interfaces[0].Label.contains("connected"), qPrintable(interfaces[0].Label));
        QCOMPARE(interfaces[1].Name, QStringLiteral("wlan1"));
        QVERIFY2(interfaces[1].Label.contains("unavailable"), qPrintable(interfaces[1].Label));
    }

    void networkManagerFailure_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("saysWhy");
        QTest::newRow("network listing") << networkMode << "list" << 1 << true;
        QTest::newRow("interface listing") << interfaceMode << "devices" << 1 << true;
        QTest::newRow("probe") << QStringList { "probe" } << "list" << 1 << false;
        QTest::newRow("rescan is quiet") << QStringList { "rescan" } << "rescan" << 0 << false;
    }
    void networkManagerFailure()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, key);
        QFETCH(int, status);
        QFETCH(bool, saysWhy);
        Tools tools;
        // The fake's own status 8 must not come through: the rows want 1, or 0 for a rescan, whose
        // failure is ignored.
        tools.answer(key, "", 8);

        const Run run = tools.run(arguments, "nmcli");

        QCOMPARE(run.status, status);
        // The reason is expected on standard output, where the listing would otherwise be.
        QCOMPARE(run.out.contains("NetworkManager could not list"), saysWhy);
        QVERIFY(!run.out.contains("SSID"));
        if (status == 0)
            QVERIFY2(run.err.isEmpty() && run.out.isEmpty(), run.err.constData());
        // Shows that the result came from nmcli failing and not from the program giving up before
        // it asked.
        QVERIFY(!tools.nmcliCalls().isEmpty());
    }

    void rescanAsksNetworkManager()
    {
        Tools tools;
        // No backend is set and no device types are stored, yet the request must go to nmcli, and
        // as the only call.
        const Run run = tools.run({ "rescan" }, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(tools.nmcliCalls(), QStringList { "LC_ALL=C.UTF-8[device][wifi][rescan]" });
    }

    void automaticChoice_data()
    {
        QTest::addColumn<bool>("nmcliPresent");
        // The fake's reply to the device type query, one type a line; only a line saying wifi
        // should make the program use nmcli.
        QTest::addColumn<QByteArray>("deviceTypes");
        QTest::addColumn<bool>("simulated");
        QTest::newRow("no nmcli") << false << QByteArray() << true;
        QTest::newRow("nmcli without a Wi-Fi device")
            << true << QByteArray("ethernet\nloopback\n") << true;
        QTest::newRow("nmcli with a Wi-Fi device")
            << true << QByteArray("ethernet\nwifi\n") << false;
    }
    void automaticChoice()
    {
        QFETCH(bool, nmcliPresent);
        QFETCH(QByteArray, deviceTypes);
        QFETCH(bool, simulated);
        Tools tools(nmcliPresent);
        tools.answer("types", deviceTypes);
        tools.answer("list", fixture("nmcli_wifi_list.txt"));

        const Run run = tools.run(networkMode, "auto");

        QCOMPARE(run.status, 0);
        const QVector<Network> networks = parseNetworks(run.out);
        // The count tells which backend answered: the fixture holds 7 networks, the simulation
        // gives at least 20.
        QCOMPARE(networks.size() >= 20, simulated);
        QCOMPARE(networks.size() == 7, !simulated);
        // Falling back to simulated data by itself must be announced in exactly one line on
        // standard error; simulation() checks that asking for it by name stays quiet.
        QCOMPARE(run.err.count('\n'), simulated ? 1 : 0);
        if (simulated)
            QVERIFY2(run.err.contains("simulated"), run.err.constData());
    }

    void simulation()
    {
        Tools tools(false);
        // Taken before the first run and again after the second. If the runs straddle a minute,
        // say 12:00:59 and 12:01:01, the two values differ and the levels are not compared.
        const qint64 minuteBefore = QDateTime::currentSecsSinceEpoch() / 60;
        const Run first = tools.run(networkMode, "simulation");
        const Run second = tools.run(networkMode, "simulation");
        const bool sameMinute = QDateTime::currentSecsSinceEpoch() / 60 == minuteBefore;
        QCOMPARE(first.status, 0);
        QVERIFY2(first.err.isEmpty(), first.err.constData());

        const QVector<Network> networks = parseNetworks(first.out);
        QVERIFY2(networks.size() >= 20, qPrintable(QString::number(networks.size())));
        // The same radios every time; levels move only from one minute to
        // the next.
        const QVector<Network> again = parseNetworks(second.out);
        QCOMPARE(keys(again), keys(networks));
        if (sameMinute)
            for (int i = 0; i < networks.size(); ++i)
                QCOMPARE(again[i].Level, networks[i].Level);

        int band24 = 0, band5 = 0, hidden = 0;
        QSet<QString> names;
        // Collects the names seen under each BSSID, to find one that is shared by several
        // networks.
        QHash<QString, QSet<QString>> ssidsByBssid;
        for (const Network& n : networks) {
            QVERIFY(n.Channel > 0);
            QVERIFY(n.Level > percentToLevel(0) && n.Level <= percentToLevel(100));
            (n.Channel <= 14 ? band24 : band5)++;
            hidden += n.Ssid.isEmpty();
            names.insert(n.Ssid);
            ssidsByBssid[n.Bssid].insert(n.Ssid);
            QVERIFY2(n.Ssid.isEmpty() || n.Ssid.startsWith("SIM "), qPrintable(n.Ssid));
        }
        // Channels up to 14 were counted as the 2.4 GHz band and all higher ones as 5 GHz.
        QVERIFY(band24 >= 5 && band5 >= 5);
        QVERIFY(hidden >= 1);
        bool sharedBssid = false;
        for (const QSet<QString>& ssids : ssidsByBssid)
            sharedBssid |= ssids.size() >= 2;
        // At least one BSSID must carry two names, the same case the nmcli fixture has with
        // HomeNet and Office.
        QVERIFY(sharedBssid);
        // Names with an accent, a comma, quotes and markup must come through printing and parsing
        // unchanged.
        for (const QString& name :
            { QString::fromUtf8("SIM Café"), QString("SIM Office, 2nd floor"),
                QString("SIM \"Quoted\" Lounge"), QString("SIM <b>bold</b> & <i>markup</i>") })
            QVERIFY2(names.contains(name), qPrintable(name));
    }

    void simulatedInterface_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("its own name") << "SIM Wi-Fi" << 0;
        // The interface name is matched without regard to case.
        QTest::newRow("in another case") << "sim wi-fi" << 0;
        QTest::newRow("another interface") << "wlan0" << 1;
    }
    void simulatedInterface()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        Tools tools(false);
        const QVector<WlanInterface> interfaces
            = parseInterfaces(tools.run(interfaceMode, "simulation").out);
        QCOMPARE(interfaces.size(), 1);
        QCOMPARE(interfaces[0].Name, QStringLiteral("SIM Wi-Fi"));

        const Run run = tools.run(networkMode + QStringList { "interface=" + name }, "simulation");
        QCOMPARE(run.status, status);
        // Networks must be listed exactly when the status is 0; an unknown interface gives status
        // 1 and none.
        QCOMPARE(parseNetworks(run.out).isEmpty(), status != 0);
    }

    void probe()
    {
        Tools tools(false);
        QCOMPARE(tools.run({ "probe" }, "simulation").status, 0);
        // With no nmcli and no backend set, the probe still succeeds, unlike the probe row of
        // networkManagerFailure, where nmcli is asked for by name and fails.
        QCOMPARE(tools.run({ "probe" }, QString()).status, 0);
    }

    // The relaunch command line names its program by a path that may hold
    // anything; it is read back word for word and never given to a shell.
    void relaunch()
    {
        Tools tools(false);
        QTemporaryDir root;
        // Spaces, both kinds of quotes, a semicolon and two forms of command substitution, each of
        // which a shell would treat specially if the path were not quoted.
        const QString folder = root.filePath("it's a \"folder\" $(touch x); `y`");
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + "/wifi analyser";
        const QString log = root.filePath("relaunched.log");
        // The script writes its arguments to a .part file and then renames it, so the log appears
        // only when complete and the wait below cannot read half of it. It calls mv by full path
        // because the test's PATH does not hold it.
        writeFile(program,
            "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + log.toUtf8()
                + ".part'\n/bin/mv '" + log.toUtf8() + ".part' '" + log.toUtf8() + "'\n",
            true);

        const QString commandLine = relaunchCommandLine(linuxPrograms(), program);
        const Run run = tools.run({ "relaunch", commandLine }, QString());

        QCOMPARE(run.status, 0);
        QTRY_VERIFY(QFile::exists(log));
        QCOMPARE(readFile(log), QByteArray("[--relaunched]"));
        QVERIFY(!QFile::exists(folder + "/x"));
        QVERIFY(!QFile::exists("x"));
    }

    void unreadableRelaunch_data()
    {
        QTest::addColumn<QString>("commandLine");
        // Each row breaks one rule of the format: every word is in single quotes, each quote is
        // closed, nothing directly follows a closing quote, and the program's name is not empty.
        QTest::newRow("unquoted") << "/bin/true --relaunched";
        QTest::newRow("unterminated") << "'/bin/true";
        QTest::newRow("text after a quote") << "'/bin/true'x";
        QTest::newRow("empty") << "";
        QTest::newRow("empty program") << "'' '--relaunched'";
    }
    void unreadableRelaunch()
    {
        QFETCH(QString, commandLine);
        Tools tools(false);
        const Run run = tools.run({ "relaunch", commandLine }, QString());
        // Status 2 means the arguments were not understood, as in unknownArguments; a listing that
        // fails gives 1.
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
    }

    void unknownArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList {};
        // Three words is also the length of the interface mode, so the program must check the
        // words and not only their number.
        QTest::newRow("network mode, one word short") << QStringList(networkMode.mid(0, 3));
        QTest::newRow("fifth argument without the prefix") << networkMode + QStringList { "wlan0" };
        QTest::newRow("six arguments") << networkMode + QStringList { "interface=a", "b" };
    }
    void unknownArguments()
    {
        QFETCH(QStringList, arguments);
        Tools tools(false);
        const Run run = tools.run(arguments, "simulation");
        QCOMPARE(run.status, 2);
        // The usage text belongs on standard error, so a caller that parses standard output never
        // meets it.
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains("usage"));
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestWifiListing)
#include "tst_wifi_listing.moc"
