#include "../support/special_files.h"
#include "../support/thread_starters.h"

#include "app/refresh_loop.h"
#include "app/settings_tab.h"
#include "app/startup_settings.h"
#include "core/texts.h"
#include "store/settings_file.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Stands in for the listing program: interface mode (three arguments) prints
// the listing of the test, or fails when asked to; network mode records the
// call and finds nothing; every other call does nothing.
const char fakeListing[] = R"(#!/bin/sh
dir="$WIFI_FAKE_DIR"
case $# in
  3) if [ -f "$dir/listing-fails" ]; then echo "no wireless service"; exit 1; fi
     cat "$dir/interfaces.txt" ;;
  4|5) echo "$*" >> "$dir/scans.log" ;;
esac
exit 0
)";

// A blank line separates the two interfaces. wlan1 has no description, so the listing is also read
// with that field absent.
const char twoInterfaces[] = "    Name                   : wlan0\n"
                             "    Description            : Fake adapter\n"
                             "    State                  : connected\n"
                             "\n"
                             "    Name                   : wlan1\n"
                             "    State                  : disconnected\n";

// Collects what is written to standard error while it lives.
class StderrCapture {
public:
    // Text already buffered is flushed first so that it goes to the real standard error.
    // Redirecting the descriptor, not the stream object, also catches output written without
    // stdio.
    explicit StderrCapture(const QString& path)
        : path_(path)
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int fd
            = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        // Descriptor 2 now refers to the file as well, so this one is no longer needed.
        close(fd);
    }
    // Flushes while the file is still the target, or buffered lines would end up on the real
    // standard error. Call it once: it closes the saved descriptor. Empty lines are left out of
    // the result.
    QStringList stop()
    {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        QFile file(path_);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString path_;
    int saved_ = -1;
};

// Gives the combo box index, which is one more than the index in Interfaces because item 0 is the
// automatic choice: wlan1 at position 1 gives 2. An unknown name gives -1.
int itemOf(const App& app, const QString& name)
{
    for (int i = 0; i < app.Interfaces.size(); ++i)
        if (app.Interfaces[i].Name == name)
            return i + 1;
    return -1;
}

QString normalStatus(const QString& interval, const QString& interfacePart)
{
    return QStringLiteral("wifi-listing (listing program) scans %1 every %2.")
        .arg(interfacePart, interval);
}

} // namespace

class TestSettingsTabApply : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    CountedTasks tasks;
    std::unique_ptr<App> app;
    QWidget* page = nullptr;

    QString fakePath(const QString& name) const { return dir.filePath("fake/" + name); }

    // A failing QVERIFY leaves only this helper; the test is marked as failed, but its caller goes
    // on.
    void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The script appends one line for each network scan, so the number of line breaks is the
    // number of scans. No log file means that none has started.
    int scansStarted() const
    {
        QFile log(fakePath("scans.log"));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return log.readAll().count('\n');
    }

    // Starts the way the main window does: settings, scanner, then the tab.
    void build(const QString& configured, qint32 intervalMs = 3000)
    {
        app->Settings = std::make_shared<Settings>(Settings { configured, intervalMs });
        app->SettingsPath = settingsPath().Path;
        // Must come after the settings, whose interface it looks for, and before the page, which
        // shows the outcome: with "wlan9" configured, MissingInterface is already set when the
        // page is built.
        selectInterface(*app);
        page = buildSettingsTab(*app, app->Window);
    }

    void clickApply() { page->findChild<QPushButton*>("applySettingsButton")->click(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("fake/bin"));
        QVERIFY(QDir(dir.path()).mkpath("home"));
        const QString script = fakePath("bin/wifi-listing");
        writeFile(script, fakeListing);
        // The script has to be executable by its owner to be started as a program.
        QVERIFY(
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("WIFI_FAKE_DIR", QFile::encodeName(dir.filePath("fake")));
        // The folder of the script goes in front so that it is found first; the old PATH stays
        // behind it because the script itself needs cat.
        qputenv("PATH", QFile::encodeName(fakePath("bin")) + ':' + qgetenv("PATH"));
        qputenv("HOME", QFile::encodeName(dir.filePath("home")));
    }

    void init()
    {
        // Counts across cases and data rows (config1, config2 and so on), so settings saved by one
        // are never loaded by the next.
        static int round = 0;
        const QString config = dir.filePath(QString("config%1").arg(++round));
        QVERIFY(QDir().mkpath(config));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        writeFile(fakePath("interfaces.txt"), twoInterfaces);
        // These two files steer and record the script; left over from an earlier case, they would
        // make its listing fail or its scan count start too high.
        QFile::remove(fakePath("listing-fails"));
        QFile::remove(fakePath("scans.log"));
        app = std::make_unique<App>();
        app->Window = new QMainWindow();
    }
    void cleanup()
    {
        // The scans that applying started find nothing, so each looks twice;
        // they must not run on into the next case or the end of the test.
        if (app->ScanTimer != nullptr)
            app->ScanTimer->stop();
        // Comes after stopping the timer, which could otherwise start another scan during the
        // wait, and before the window and the App are destroyed.
        QVERIFY(tasks.waitForAll());
        delete app->Window;
        page = nullptr;
        app.reset();
    }

    void applySavesRestartsAndScans()
    {
        build(QString());
        // Building the page lists interfaces but must not start a network scan.
        QCOMPARE(scansStarted(), 0);
        const int wlan1 = itemOf(*app, "wlan1");
        // Rules out both -1 for not found and 0 for the automatic item before the index is used.
        QVERIFY(wlan1 > 0);
        app->InterfaceCombo->setCurrentIndex(wlan1);
        app->IntervalCombo->setCurrentIndex(4); // 10 seconds

        clickApply();

        // Read back from disk, so this proves the save itself and not just the record in memory.
        const LoadedSettings saved = loadSettings();
        QVERIFY2(!saved.Err, qPrintable(saved.Err.Message));
        QVERIFY(saved.Record);
        QCOMPARE(saved.Record->Interface, QString("wlan1"));
        QCOMPARE(saved.Record->IntervalMs, 10000);
        QVERIFY(app->ScanTimer != nullptr);
        QVERIFY(app->ScanTimer->isActive());
        QCOMPARE(app->ScanTimer->interval(), 10000);
        // The scan runs in the background, so the count is polled. The polling gives up after five
        // seconds by default, well before a tick at ten seconds could supply the scan.
        QTRY_COMPARE(scansStarted(), 1); // at once, long before the timer's first tick
        QCOMPARE(app->InterfaceCombo->currentIndex(), itemOf(*app, "wlan1"));
        QCOMPARE(app->SettingsStatus->text(),
            normalStatus("10 seconds", QStringLiteral("interface \u201cwlan1\u201d")) + "\n"
                + QStringLiteral("The settings were saved and applied."));
    }

    // The choices are made once: applying a standard period keeps the
    // stored odd one as a choice and shows the applied one as chosen.
    void applyKeepsTheChoices()
    {
        // 2500 is not a standard period, so it becomes the seventh item at index 6.
        build(QString(), 2500);
        QCOMPARE(app->IntervalCombo->count(), 7);
        app->IntervalCombo->setCurrentIndex(4); // 10 seconds

        clickApply();

        QCOMPARE(app->IntervalChoices.size(), 7);
        QCOMPARE(app->IntervalCombo->count(), 7);
        QCOMPARE(app->IntervalCombo->itemText(6), QStringLiteral("2.5 seconds"));
        QCOMPARE(app->IntervalCombo->currentIndex(), 4);
        QCOMPARE(app->ScanTimer->interval(), 10000);
    }

    // Applying must not replace a configured interface that is absent at the moment: the name
    // stays in the record, in the file and in the list, while the default interface is scanned.
    void applyKeepsAMissingInterface()
    {
        build("wlan9");
        QCOMPARE(app->MissingInterface, QString("wlan9"));
        QCOMPARE(app->InterfaceCombo->currentIndex(), app->InterfaceCombo->count() - 1);

        clickApply();

        QCOMPARE(app->Settings->Interface, QString("wlan9"));
        QCOMPARE(loadSettings().Record->Interface, QString("wlan9"));
        QCOMPARE(app->MissingInterface, QString("wlan9"));
        QCOMPARE(app->InterfaceCombo->currentText(), QStringLiteral("wlan9 (not found)"));
        QCOMPARE(app->SettingsStatus->text(),
            QStringLiteral("wifi-listing (listing program) scans the default interface every 3 "
                           "seconds: the configured interface \u201cwlan9\u201d is not in the "
                           "interface list.")
                + "\n" + QStringLiteral("The settings were saved and applied."));
    }

    // Kinds of things in the way of the save: the program's folder as a
    // regular file (whatever the user's rights; the tests run as root), or a
    // settings file that is not a regular file, which is never replaced.
    void applyWithAFailingSaveStillApplies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // The reason is empty because every text ends with an empty one; this row checks just the
        // general part of the log message.
        QTest::newRow("program folder is a file") << "folder is a file"
                                                  << "";
        QTest::newRow("settings file is a pipe")
            << "pipe"
            << "settings.yaml: it is not a regular file but a pipe";
        QTest::newRow("settings file links to a device")
            << "link to a device"
            << "settings.yaml: it is not a regular file but a device";
        QTest::newRow("settings file is a socket")
            << "socket"
            << "settings.yaml: it is not a regular file but a socket";
    }
    void applyWithAFailingSaveStillApplies()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/" + programName;
        // The obstacle is either the folder itself or the settings file inside it; in the second
        // case the folder has to exist first.
        const QString blocker = kind == "folder is a file" ? folder : folder + "/settings.yaml";
        if (blocker == folder) {
            writeFile(blocker, "not a folder");
        } else {
            QVERIFY(QDir().mkpath(folder));
            const QString made = makeSpecialFile(kind, blocker, folder + "-targets");
            // A non-empty answer says why the special file could not be made here, and the row is
            // skipped with that text.
            if (!made.isEmpty())
                QSKIP(qPrintable(made));
        }
        // Remembered so that the end of the test can show that the failed save left the obstacle
        // as it was.
        const QString shape = shapeOf(blocker);
        build(QString());
        app->IntervalCombo->setCurrentIndex(1); // 2 seconds

        // Wrapped tightly around the click, so the one line expected in the log can come only from
        // applying.
        StderrCapture capture(dir.filePath("stderr.txt"));
        clickApply();
        const QStringList logged = capture.stop();

        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged[0].contains(QLatin1String(" Could not save the settings: ")),
            qPrintable(logged[0]));
        QVERIFY2(logged[0].endsWith(reason), qPrintable(logged[0]));
        // The failed save must not hold back the rest: the timer runs at the new period, the
        // record in memory changes and a scan starts.
        QVERIFY(app->ScanTimer != nullptr && app->ScanTimer->isActive());
        QCOMPARE(app->ScanTimer->interval(), 2000);
        QCOMPARE(app->Settings->IntervalMs, 2000);
        QTRY_COMPARE(scansStarted(), 1);
        const QString prefix = normalStatus("2 seconds", "the default interface") + "\n"
            + QStringLiteral(
                "The settings are in force until the program ends, but were not saved: ");
        const QString text = app->SettingsStatus->text();
        // The length check makes sure that a reason follows the fixed sentence.
        QVERIFY2(text.startsWith(prefix) && text.size() > prefix.size(), qPrintable(text));
        QCOMPARE(shapeOf(blocker), shape);
        if (blocker == folder) {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("not a folder"));
        }
    }

    // A settings file that the start could not decode survives "Save and
    // apply" as its copy, byte for byte, and the log names the copy. Where
    // no copy can be kept (a pipe holds its name) the file is not replaced,
    // and the status line says why.
    void applyKeepsAFileThatDoesNotDecode_data()
    {
        QTest::addColumn<bool>("pipeAtTheCopy");
        QTest::newRow("copy kept") << false;
        QTest::newRow("pipe at the copy's name") << true;
    }
    void applyKeepsAFileThatDoesNotDecode()
    {
        QFETCH(bool, pipeAtTheCopy);
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/" + programName;
        const QString path = folder + "/settings.yaml";
        const QString copy = path + ".unreadable";
        const QByteArray text = "# the adapter on the desk\n"
                                "interface: wlan1\n"
                                "interval_ms: [10000\n";
        QVERIFY(QDir().mkpath(folder));
        writeFile(path, text);
        if (pipeAtTheCopy && !makeSpecialFile("pipe", copy, QString()).isEmpty())
            QSKIP("cannot make a pipe here");

        StderrCapture capture(dir.filePath("stderr.txt"));
        loadAppSettings(*app);
        selectInterface(*app);
        page = buildSettingsTab(*app, app->Window);
        app->IntervalCombo->setCurrentIndex(1); // 2 seconds
        clickApply();
        const QStringList logged = capture.stop();

        QCOMPARE(logged.size(), 2);
        QVERIFY2(logged[0].contains(" Settings file problem, continuing with defaults where "
                                    "needed: cannot decode the settings file "),
            qPrintable(logged[0]));
        QFile kept(copy);
        const QString status = app->SettingsStatus->text();
        if (!pipeAtTheCopy) {
            QVERIFY2(logged[1].endsWith(" " + path
                         + " could not be read in full, so its text is kept in " + copy
                         + " before it is replaced"),
                qPrintable(logged[1]));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), text);
            QCOMPARE(loadSettings().Record->IntervalMs, 2000);
            QCOMPARE(status,
                normalStatus("2 seconds", "the default interface") + "\n"
                    + QStringLiteral("The settings were saved and applied."));
            return;
        }
        const QString reason = "cannot write the settings file " + path
            + ": it could not be read in full and cannot be kept as " + copy
            + ": it is not a regular file but a pipe";
        QVERIFY2(
            logged[1].endsWith(" Could not save the settings: " + reason), qPrintable(logged[1]));
        QCOMPARE(status,
            normalStatus("2 seconds", "the default interface") + "\n"
                + QStringLiteral("The settings are in force until the program ends, but were "
                                 "not saved: ")
                + reason);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
        QCOMPARE(shapeOf(copy), QStringLiteral("pipe"));
    }

    void applyReportsAFailingListing()
    {
        build("wlan0");
        // Created after build, so the first listing succeeds and just the one made while applying
        // fails.
        writeFile(fakePath("listing-fails"), "");

        clickApply();

        QCOMPARE(app->InterfaceCombo->currentText(), QStringLiteral("wlan0 (not found)"));
        // A failed listing cannot show that wlan0 is gone. The item says "(not found)", but the
        // interface is not recorded as missing and the status still names it as scanned.
        QCOMPARE(app->MissingInterface, QString());
        const QString text = app->SettingsStatus->text();
        const QString prefix
            = normalStatus("3 seconds", QStringLiteral("interface \u201cwlan0\u201d")) + "\n"
            + QStringLiteral(
                "The settings were saved and applied. The interface list could not be read: ");
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
        // The script's own output has to reach the user as the reason, after the sentence saying
        // that the settings were saved and applied.
        QVERIFY2(text.contains("no wireless service"), qPrintable(text));
    }
};

QTEST_MAIN(TestSettingsTabApply)
#include "tst_settings_tab_apply.moc"
