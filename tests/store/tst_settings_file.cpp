#include "../support/code_unit_texts.h"
#include "../support/config_home.h"
#include "../support/special_files.h"
#include "core/texts.h"
#include "store/settings_file.h"

#include <QtTest>
#include <sys/stat.h>

Q_DECLARE_METATYPE(YamlLayout)

namespace {

// The places a name's round trip puts each code unit in: alone and between
// letters.
constexpr int namePlaces = 2;

// Writes text as the interface in layout and reads the result back; the
// error says what went wrong, naming the code units and the bytes written.
QString interfaceReadBack(const QString& text, const QString& expected, YamlLayout layout)
{
    Settings record { text, 4000 };
    QByteArray yaml;
    const Error encoded = encodeSettings(record, &yaml, layout);
    if (encoded)
        return codeUnitsOf(text) + QStringLiteral(": not encoded: ") + encoded.Message;
    Settings reread { QStringLiteral("unset"), 1 };
    const Error decoded = decodeSettings(yaml, reread);
    if (!decoded && reread.Interface == expected && reread.IntervalMs == 4000)
        return QString();
    return codeUnitsOf(text) + QStringLiteral(" written as ") + bytesOf(yaml)
        + (decoded ? QStringLiteral(" is refused: ") + decoded.Message
                   : QStringLiteral(" reads back as ") + escapedText(reread.Interface));
}

void addLayoutRows()
{
    QTest::addColumn<YamlLayout>("layout");
    QTest::newRow("readable") << YamlLayout::Readable;
    QTest::newRow("compact") << YamlLayout::Compact;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> dir_;
    QString expectedPath() const
    {
        return dir_->filePath(
            QStringLiteral("config/") + programName + QStringLiteral("/settings.yaml"));
    }

private slots:
    void init() { QVERIFY(useFreshConfigHome(dir_)); }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("fails");

        QTest::newRow("empty") << QByteArray() << "" << 3000 << false;
        QTest::newRow("comment only") << QByteArray("# nothing\n") << "" << 3000 << false;
        QTest::newRow("both entries")
            << QByteArray("interface: wlan0\ninterval_ms: 5000\n") << "wlan0" << 5000 << false;
        QTest::newRow("only the interface")
            << QByteArray("interface: wlan0\n") << "wlan0" << 3000 << false;
        QTest::newRow("unknown keys ignored")
            << QByteArray("colour: red\nInterval_ms: 9\ninterface: x\nnested: {a: [1, 2]}\n") << "x"
            << 3000 << false;
        QTest::newRow("null entries keep the defaults")
            << QByteArray("interface:\ninterval_ms: ~\n") << "" << 3000 << false;
        QTest::newRow("number as interface name")
            << QByteArray("interface: 123\n") << "123" << 3000 << false;
        QTest::newRow("leading zeros are decimal")
            << QByteArray("interval_ms: 0100\n") << "" << 100 << false;
        QTest::newRow("negative interval decodes as written")
            << QByteArray("interval_ms: -5\n") << "" << -5 << false;
        QTest::newRow("invalid YAML") << QByteArray("interface: [unclosed\n") << "" << 3000 << true;
        QTest::newRow("tab indentation")
            << QByteArray("interface: a\n\tinterval_ms: 5\n") << "" << 3000 << true;
        QTest::newRow("scalar document") << QByteArray("hello\n") << "" << 3000 << true;
        QTest::newRow("sequence document")
            << QByteArray("- interface\n- 5000\n") << "" << 3000 << true;
        QTest::newRow("bad interval keeps the interface")
            << QByteArray("interface: wlan0\ninterval_ms: soon\n") << "wlan0" << 3000 << true;
        QTest::newRow("bad interface keeps the interval")
            << QByteArray("interface: [a, b]\ninterval_ms: 5000\n") << "" << 5000 << true;
        QTest::newRow("interval as a mapping")
            << QByteArray("interval_ms: {ms: 5}\ninterface: w\n") << "w" << 3000 << true;
        QTest::newRow("quoted interval is a text")
            << QByteArray("interval_ms: \"5000\"\n") << "" << 3000 << true;
        QTest::newRow("fractional interval")
            << QByteArray("interval_ms: 1500.5\n") << "" << 3000 << true;
        QTest::newRow("interval beyond 32 bits")
            << QByteArray("interval_ms: 4294968296\n") << "" << 3000 << true;
        QTest::newRow("aliases read as what they name")
            << QByteArray("names: [&n wlan9, &m 4000]\ninterface: *n\ninterval_ms: *m\n") << "wlan9"
            << 4000 << false;
        QTest::newRow("an anchor defined again names its latest node")
            << QByteArray("a: &n 1000\ninterval_ms: *n\nb: &n wlan2\ninterface: *n\n") << "wlan2"
            << 1000 << false;
        QTest::newRow("only the first document counts")
            << QByteArray("interval_ms: 2000\n---\ninterval_ms: [\n") << "" << 2000 << false;
        QTest::newRow("deep flow nesting") << QByteArray(100000, '[') << "" << 3000 << true;
        QTest::newRow("deep block sequences")
            << QByteArray("interface: x\n") + QByteArray("- ").repeated(20000) + "x\n"
            << "" << 3000 << true;
        QByteArray deepMapping("interface: y\nnested:\n");
        for (int i = 1; i < 3000; ++i)
            deepMapping += QByteArray(i, ' ') + "k:\n";
        QTest::newRow("deep block mappings") << deepMapping << "" << 3000 << true;
        QTest::newRow("nesting within the limit") << QByteArray("interface: z\nnested: ")
                + QByteArray(60, '[') + QByteArray(60, ']') + "\n"
                                                  << "z" << 3000 << false;
    }
    void decodes()
    {
        QFETCH(QByteArray, yaml);
        QFETCH(QString, interface);
        QFETCH(int, interval);
        QFETCH(bool, fails);
        Settings record;
        const Error err = decodeSettings(yaml, record);
        QCOMPARE(err.isError(), fails);
        QCOMPARE(record.Interface, interface);
        QCOMPARE(record.IntervalMs, interval);
    }

    // Where a file goes wrong is said in lines and characters from 1, also
    // where the reader stops at bytes that are not UTF-8. The problem texts
    // are the YAML parser's own.
    void syntaxErrorsSayWhere_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QString>("message");
        QTest::newRow("unclosed flow list") << QByteArray("interface: [unclosed\n")
                                            << "line 2, column 1: did not find expected ',' or "
                                               "']' (while parsing a flow sequence at line 1, "
                                               "column 12)";
        QTest::newRow("not UTF-8 after a letter of two bytes")
            << QByteArray("interval_ms: 5\ninterface: caf\xc3\xa9 \xff\n")
            << "line 2, column 17: invalid leading UTF-8 octet";
        QTest::newRow("control character at a line start") << QByteArray(
            "interval_ms: 5\r\n\x7f\n") << "line 2, column 1: control characters are not allowed";
        QTest::newRow("alias to no anchor")
            << QByteArray("interval_ms: 5\ninterface: *nowhere\n")
            << "line 2, column 12: the referenced anchor is not defined";
        QTest::newRow("nested one level too deep")
            << "interface: x\nnested: " + QByteArray(64, '[') + QByteArray(64, ']') + "\n"
            << "line 2, column 72: nested deeper than 64 levels";
    }
    void syntaxErrorsSayWhere()
    {
        QFETCH(QByteArray, yaml);
        QFETCH(QString, message);
        Settings record;
        QCOMPARE(decodeSettings(yaml, record).Message, message);
        QCOMPARE(record.Interface, QString());
        QCOMPARE(record.IntervalMs, 3000);
    }

    void survivesBadYaml_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::newRow("invalid UTF-8")
            << QByteArray("interface: \xff\xfe\xc3\ninterval_ms: 4000\n");
        QTest::newRow("NUL bytes") << QByteArray("interface: a\0b\n", 15);
        QTest::newRow("aliases everywhere") << QByteArray(
            "a: &a [x, x, x]\nb: &b [*a, *a, *a]\nc: &c [*b, *b, *b]\ninterface: *c\n");
        QTest::newRow("wrong types everywhere")
            << QByteArray("? [interface]\n: 1\ninterface: !!binary aGVsbG8=\ninterval_ms: !!str 7\n"
                          "interval_ms: [1]\n");
        QRandomGenerator random(7);
        QByteArray garbage(1 << 18, Qt::Uninitialized);
        static const char punctuation[] = "[]{}:-?,&*!|>'\"#%@` \n\tab1";
        for (char& c : garbage)
            c = punctuation[random.bounded(int(sizeof punctuation) - 1)];
        QTest::newRow("YAML punctuation soup") << garbage;
    }
    void survivesBadYaml()
    {
        QFETCH(QByteArray, yaml);
        Settings record;
        decodeSettings(yaml, record);
    }

    void pathFollowsConfigDir()
    {
        const SettingsPathResult where = settingsPath();
        QVERIFY2(!where.Err, qPrintable(where.Err.Message));
        QCOMPARE(where.Path, expectedPath());
    }

    void missingFileCreatesFolderAndDefaults()
    {
        const LoadedSettings loaded = loadSettings();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QVERIFY(loaded.Record);
        QCOMPARE(loaded.Record->Interface, QString());
        QCOMPARE(loaded.Record->IntervalMs, 3000);
        QCOMPARE(loaded.Path, expectedPath());

        const QFileInfo file(expectedPath());
        QVERIFY(file.isFile());
        checkUserFilePermissions(file);
        Settings reread;
        reread.IntervalMs = 1;
        QVERIFY(!decodeSettings(readAll(expectedPath()), reread));
        QCOMPARE(reread.IntervalMs, 3000);
    }

    void missingFileThatCannotBeCreatedStillGivesDefaults()
    {
        // Nothing exists at the path, and no folder can be made under /proc,
        // not even by root.
        const QString config = QStringLiteral("/proc/no-such-entry-for-settings");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        const LoadedSettings loaded = loadSettings();
        QCOMPARE(loaded.Err.Message,
            QStringLiteral("cannot create the folder /proc/no-such-entry-for-settings"));
        QVERIFY(loaded.Record);
        QCOMPARE(loaded.Record->Interface, QString());
        QCOMPARE(loaded.Record->IntervalMs, 3000);
        QCOMPARE(loaded.Path, config + QLatin1Char('/') + programName + "/settings.yaml");
    }

    // A file that is there but cannot be opened is not a missing one: its
    // read error is returned, and no save is tried.
    void fileBehindARegularFileIsAReadError()
    {
        // The configuration "directory" is a file.
        const QString blocker = dir_->filePath(QStringLiteral("config"));
        writeAll(blocker, "not a folder");
        const LoadedSettings loaded = loadSettings();
        QCOMPARE(loaded.Err.Message,
            "cannot read the settings file: cannot open " + expectedPath() + ": Not a directory");
        QVERIFY(!loaded.Record);
        QCOMPARE(loaded.Path, expectedPath());
        QCOMPARE(readAll(blocker), QByteArray("not a folder"));
        QVERIFY(QFileInfo(blocker).isFile());
    }

    // Only a regular file of at most 1 MiB is read; anything else is a read
    // error that names it, and what is there stays as it was.
    void refusedFilesAreLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("larger than 1 MiB")
            << "large" << QStringLiteral("%1 is larger than 1048576 bytes");
        QTest::newRow("fifo") << "fifo" << QStringLiteral("%1 is not a regular file but a pipe");
        QTest::newRow("endless device")
            << "device" << QStringLiteral("%1 is not a regular file but a device");
        QTest::newRow("folder") << "folder"
                                << QStringLiteral("%1 is not a regular file but a folder");
    }
    void refusedFilesAreLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = expectedPath();
        QDir().mkpath(QFileInfo(path).path());
        QByteArray large;
        if (kind == "large") {
            large = QByteArray(1024 * 1024 + 1, '#');
            writeAll(path, large);
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (kind == "device") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        const QFileInfo before(path);

        const LoadedSettings loaded = loadSettings();
        QCOMPARE(loaded.Err.Message, "cannot read the settings file: " + reason.arg(path));
        QVERIFY(!loaded.Record);
        QCOMPARE(loaded.Path, path);
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.size(), before.size());
        if (kind == "large")
            QCOMPARE(readAll(path), large);
        // Nothing was written beside it either.
        QCOMPARE(QDir(QFileInfo(path).path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList { QStringLiteral("settings.yaml") });
    }

    void storedIntervalFollowsRule_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("loaded");
        QTest::newRow("999") << QByteArray("999") << 3000;
        QTest::newRow("0") << QByteArray("0") << 3000;
        QTest::newRow("negative") << QByteArray("-2000") << 3000;
        QTest::newRow("most negative") << QByteArray("-2147483648") << 3000;
        QTest::newRow("1000") << QByteArray("1000") << 1000;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        QTest::newRow("undecodable") << QByteArray("x") << 3000;
    }
    void storedIntervalFollowsRule()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, loaded);
        const QByteArray text = "interface: wlan0\ninterval_ms: " + stored + "\n";
        writeAll(expectedPath(), text);
        const LoadedSettings result = loadSettings();
        QVERIFY(result.Record);
        QCOMPARE(result.Record->Interface, QStringLiteral("wlan0"));
        QCOMPARE(result.Record->IntervalMs, loaded);
        QCOMPARE(readAll(expectedPath()), text);
    }

    void existingFilesAreNotRewritten_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("invalid YAML") << QByteArray("interface: a: b\ninterval_ms: 5\n") << true;
        QTest::newRow("not a mapping") << QByteArray("[1, 2]\n") << true;
    }
    void existingFilesAreNotRewritten()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, fails);
        writeAll(expectedPath(), text);
        const LoadedSettings loaded = loadSettings();
        QCOMPARE(loaded.Err.isError(), fails);
        QVERIFY(loaded.Record);
        QCOMPARE(loaded.Record->Interface, QString());
        QCOMPARE(loaded.Record->IntervalMs, 3000);
        QCOMPARE(loaded.Path, expectedPath());
        QCOMPARE(readAll(expectedPath()), text);
    }

    void unreadableFileIsLeftAlone()
    {
        // A folder where the file should be cannot be read, even by root.
        QVERIFY(QDir().mkpath(expectedPath()));
        const LoadedSettings loaded = loadSettings();
        QVERIFY(loaded.Err);
        QVERIFY(!loaded.Record);
        QCOMPARE(loaded.Path, expectedPath());
        QVERIFY(QFileInfo(expectedPath()).isDir());
    }

    void savingNormalisesTheCallersRecord()
    {
        Settings record { QStringLiteral("wlan1"), 500 };
        QVERIFY(!saveSettings(&record));
        QCOMPARE(record.IntervalMs, 3000);
        const LoadedSettings loaded = loadSettings();
        QVERIFY(!loaded.Err);
        QCOMPARE(loaded.Record->Interface, QStringLiteral("wlan1"));
        QCOMPARE(loaded.Record->IntervalMs, 3000);
        QVERIFY(readAll(expectedPath()).contains("3000"));
    }

    // A save replaces the file whole: a reader of the old file still sees
    // all of it, and nothing but the settings file is left in the folder.
    void savingReplacesTheFileWhole()
    {
        const QByteArray old = "interface: old\ninterval_ms: 9000\n";
        writeAll(expectedPath(), old);
        QFile reader(expectedPath());
        QVERIFY(reader.open(QIODevice::ReadOnly));

        Settings record { QStringLiteral("new"), 4000 };
        QVERIFY(!saveSettings(&record));

        QCOMPARE(reader.readAll(), old);
        QCOMPARE(QDir(QFileInfo(expectedPath()).path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { settingsFileName });
        Settings reread;
        QVERIFY(!decodeSettings(readAll(expectedPath()), reread));
        QCOMPARE(reread.Interface, QStringLiteral("new"));
        QCOMPARE(reread.IntervalMs, 4000);
    }

    // What lies at the settings file's name and is not a regular file, or
    // what a link there leads to, is never replaced or written: the save
    // says why, and the thing stays as it was.
    void savingNeverReplacesASpecialFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe") << "pipe"
                              << "it is not a regular file but a pipe";
        QTest::newRow("device") << "device"
                                << "it is not a regular file but a device";
        QTest::newRow("socket") << "socket"
                                << "it is not a regular file but a socket";
        QTest::newRow("folder") << "folder"
                                << "it is not a regular file but a folder";
        QTest::newRow("link to a device") << "link to a device"
                                          << "it is not a regular file but a device";
        QTest::newRow("link to a pipe") << "link to a pipe"
                                        << "it is not a regular file but a pipe";
        QTest::newRow("link to a folder") << "link to a folder"
                                          << "it is not a regular file but a folder";
    }
    void savingNeverReplacesASpecialFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = expectedPath();
        const QString targets = dir_->filePath(QStringLiteral("targets"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QString made = makeSpecialFile(kind, path, targets);
        if (!made.isEmpty())
            QSKIP(qPrintable(made));
        const QString shape = shapeOf(path);

        Settings record { QStringLiteral("wlan0"), 4000 };
        const Error saved = saveSettings(&record);
        QCOMPARE(saved.Message, "cannot write the settings file " + path + ": " + reason);
        QCOMPARE(shapeOf(path), shape);
        QCOMPARE(entriesIn(QFileInfo(path).path()), QStringList { settingsFileName });
        QCOMPARE(entriesIn(targets).size(), kind.startsWith(QLatin1String("link")) ? 1 : 0);
    }

    // A link to a regular file is saved through: the link stays, the file
    // it leads to gets the new settings.
    void savingFollowsALinkToARegularFile()
    {
        const QString target = dir_->filePath(QStringLiteral("elsewhere/settings.yaml"));
        writeAll(target, "interface: old\n");
        QVERIFY(QDir().mkpath(QFileInfo(expectedPath()).path()));
        QVERIFY(QFile::link(target, expectedPath()));

        Settings record { QStringLiteral("wlan0"), 4000 };
        QCOMPARE(saveSettings(&record).Message, QString());
        QCOMPARE(QFileInfo(expectedPath()).symLinkTarget(), target);
        QCOMPARE(readAll(target), QByteArray("interface: \"wlan0\"\ninterval_ms: 4000\n"));
    }

    void savingNothingWritesDefaults()
    {
        writeAll(expectedPath(), "interface: old\ninterval_ms: 9000\n");
        QVERIFY(!saveSettings(nullptr));
        Settings reread { QStringLiteral("x"), 1 };
        QVERIFY(!decodeSettings(readAll(expectedPath()), reread));
        QCOMPARE(reread.Interface, QString());
        QCOMPARE(reread.IntervalMs, 3000);
    }

    void namesSurviveSaving_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : { "null", "~", "true", "123", "a: b", "#x", "- x", " lead",
                 "trail ", "quote\"s", "it's", "back\\slash", "line\nbreak", "tab\there", "bell\a",
                 "%1 %2", "[x]", "{y}", "&a", "*a", "!tag" })
            QTest::newRow(QByteArray(name).toPercentEncoding(" \"'\\:#~-[]{}&*!%").constData())
                << QString::fromUtf8(name);
        QTest::newRow("non-ASCII") << QString::fromUtf8(u8"Caf\u00e9 \u2615 \U0001F4F6");
        QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("x");
    }
    void namesSurviveSaving()
    {
        QFETCH(QString, name);
        Settings record { name, 4000 };
        QVERIFY(!saveSettings(&record));
        const LoadedSettings loaded = loadSettings();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QCOMPARE(loaded.Record->Interface, name);
        QCOMPARE(loaded.Record->IntervalMs, 4000);
    }

    // Whatever a name holds, the next load reads it back: every UTF-16 code
    // unit alone and between letters, in both layouts. Each is a file of its
    // own, which the sanitizers make slow; the profile's round trip puts
    // every unit in more places.
    void everyCodeUnitReadsBack_data() { addLayoutRows(); }
    void everyCodeUnitReadsBack()
    {
        QFETCH(YamlLayout, layout);
        ReadBackFailures failures;
        for (int unit = 0; unit <= 0xffff; ++unit) {
            for (const CodeUnitText& text : textsHolding(char16_t(unit), namePlaces))
                failures.add(interfaceReadBack(text.Written, text.Read, layout));
        }
        QVERIFY2(failures.Count == 0, qPrintable(failures.summary()));
    }

    void surrogatePairsReadBack_data() { addLayoutRows(); }
    void surrogatePairsReadBack()
    {
        QFETCH(YamlLayout, layout);
        ReadBackFailures failures;
        for (const QString& pair : surrogatePairs()) {
            for (const CodeUnitText& text : textsHolding(pair, pair, namePlaces))
                failures.add(interfaceReadBack(text.Written, text.Read, layout));
        }
        QVERIFY2(failures.Count == 0, qPrintable(failures.summary()));
    }

    // A surrogate without its partner is no character: it is written as the
    // replacement character, which the next load takes, while a reader
    // refuses the escape of a surrogate and with it the whole file.
    void loneSurrogatesAreWrittenAsTheReplacementCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<YamlLayout>("layout");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("read");
        const QString high(QChar(0xd800));
        const QString low(QChar(0xdfff));
        QTest::newRow("high between letters, readable") << "a" + high + "b" << YamlLayout::Readable
                                                        << QByteArray("\"a\xef\xbf\xbd"
                                                                      "b\"")
                                                        << QString::fromUtf8("a\ufffdb");
        QTest::newRow("high between letters, compact") << "a" + high + "b" << YamlLayout::Compact
                                                       << QByteArray("\"a\xef\xbf\xbd"
                                                                     "b\"")
                                                       << QString::fromUtf8("a\ufffdb");
        QTest::newRow("low alone") << low << YamlLayout::Readable << QByteArray("\"\xef\xbf\xbd\"")
                                   << QString::fromUtf8("\ufffd");
        QTest::newRow("high at the end")
            << "x" + high << YamlLayout::Compact << QByteArray("\"x\xef\xbf\xbd\"")
            << QString::fromUtf8("x\ufffd");
        QTest::newRow("low before high")
            << low + high << YamlLayout::Readable << QByteArray("\"\xef\xbf\xbd\xef\xbf\xbd\"")
            << QString::fromUtf8("\ufffd\ufffd");
        QTest::newRow("high before a pair") << high + QChar(0xdbff) + low << YamlLayout::Readable
                                            << QByteArray("\"\xef\xbf\xbd\xf4\x8f\xbf\xbf\"")
                                            << QString::fromUtf8("\ufffd\U0010ffff");
        QTest::newRow("in single quotes")
            << "a" + low + "\\" << YamlLayout::Compact << QByteArray("'a\xef\xbf\xbd\\'")
            << QString::fromUtf8("a\ufffd\\");
    }
    void loneSurrogatesAreWrittenAsTheReplacementCharacter()
    {
        QFETCH(QString, name);
        QFETCH(YamlLayout, layout);
        QFETCH(QByteArray, written);
        QFETCH(QString, read);
        QByteArray yaml;
        QVERIFY(!encodeSettings(Settings { name, 4000 }, &yaml, layout));
        QCOMPARE(yaml, "interface: " + written + "\ninterval_ms: 4000\n");
        Settings reread;
        const Error err = decodeSettings(yaml, reread);
        QVERIFY2(!err, qPrintable(err.Message));
        QCOMPARE(reread.Interface, read);
    }

    void loneSurrogateIsSavedAsTheReplacementCharacter()
    {
        Settings record { QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"), 4000 };
        QVERIFY(!saveSettings(&record));
        QCOMPARE(readAll(expectedPath()),
            QByteArray("interface: \"a\xef\xbf\xbd"
                       "b\"\ninterval_ms: 4000\n"));
        const LoadedSettings loaded = loadSettings();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QCOMPARE(loaded.Record->Interface,
            QString::fromUtf8("a\xef\xbf\xbd"
                              "b"));
        QCOMPARE(loaded.Record->IntervalMs, 4000);
    }

    // A U+FEFF that a name starts with is part of the name, not a byte order
    // mark.
    void leadingByteOrderMarksAreKept_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QString>("interface");
        const QChar mark(0xfeff);
        QTest::newRow("one") << QByteArray("interface: \"\\ufeffwlan0\"\n")
                             << mark + QStringLiteral("wlan0");
        QTest::newRow("two alone")
            << QByteArray("interface: \"\\ufeff\\ufeff\"\n") << QString(2, mark);
        QTest::newRow("as a long escape")
            << QByteArray("interface: \"\\U0000feffx\"\n") << mark + QStringLiteral("x");
    }
    void leadingByteOrderMarksAreKept()
    {
        QFETCH(QByteArray, yaml);
        QFETCH(QString, interface);
        Settings record;
        const Error err = decodeSettings(yaml, record);
        QVERIFY2(!err, qPrintable(err.Message));
        QCOMPARE(record.Interface, interface);
    }

    // What a reader does not take as it is, and how each is written instead.
    void charactersThatNeedAnEscape_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("readable");
        QTest::addColumn<QByteArray>("compact");
        const auto add = [](const char* row, char16_t unit, const QByteArray& readable,
                             const QByteArray& compact) {
            QTest::newRow(row) << QStringLiteral("a") + QChar(unit) + QStringLiteral("b")
                               << readable << compact;
        };
        add("NUL", 0x0000, "\"a\\0b\"", "\"a\\0b\"");
        add("bell", 0x0007, "\"a\\ab\"", "\"a\\ab\"");
        add("tab", 0x0009, "\"a\\tb\"", "\"a\\tb\"");
        add("line feed", 0x000a, "\"a\\nb\"", "\"a\\nb\"");
        add("carriage return", 0x000d, "\"a\\rb\"", "\"a\\rb\"");
        add("escape", 0x001b, "\"a\\eb\"", "\"a\\eb\"");
        add("unit separator", 0x001f, "\"a\\x1fb\"", "\"a\\x1fb\"");
        add("DEL", 0x007f, "\"a\\x7fb\"", "\"a\\x7fb\"");
        add("first C1 control", 0x0080, "\"a\\x80b\"", "\"a\\x80b\"");
        add("next line", 0x0085, "\"a\\x85b\"", "\"a\\x85b\"");
        add("last C1 control", 0x009f, "\"a\\x9fb\"", "\"a\\x9fb\"");
        add("no-break space", 0x00a0,
            "\"a\xc2\xa0"
            "b\"",
            "\"a\xc2\xa0"
            "b\"");
        add("line separator", 0x2028, "\"a\\Lb\"", "\"a\\Lb\"");
        add("paragraph separator", 0x2029, "\"a\\Pb\"", "\"a\\Pb\"");
        add("byte order mark", 0xfeff, "\"a\\ufeffb\"", "\"a\\ufeffb\"");
        add("replacement character", 0xfffd,
            "\"a\xef\xbf\xbd"
            "b\"",
            "\"a\xef\xbf\xbd"
            "b\"");
        add("non-character U+FFFE", 0xfffe, "\"a\\ufffeb\"", "\"a\\ufffeb\"");
        add("non-character U+FFFF", 0xffff, "\"a\\uffffb\"", "\"a\\uffffb\"");
        add("letter", 0x00e9,
            "\"a\xc3\xa9"
            "b\"",
            "a\xc3\xa9"
            "b");
        add("double quote", '"', "\"a\\\"b\"", "'a\"b'");
        add("single quote", '\'', "\"a'b\"", "\"a'b\"");
        add("backslash", '\\', "\"a\\\\b\"", "'a\\b'");
    }
    void charactersThatNeedAnEscape()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, readable);
        QFETCH(QByteArray, compact);
        for (const auto& [layout, written] : { std::pair { YamlLayout::Readable, readable },
                 std::pair { YamlLayout::Compact, compact } }) {
            QByteArray yaml;
            QVERIFY(!encodeSettings(Settings { name, 4000 }, &yaml, layout));
            QCOMPARE(yaml, "interface: " + written + "\ninterval_ms: 4000\n");
            Settings reread;
            const Error err = decodeSettings(yaml, reread);
            QVERIFY2(!err, qPrintable(err.Message));
            QCOMPARE(reread.Interface, name);
        }
    }

    // Settings that were read within the read limit are saved within it, so
    // the next start reads them again, also when a name is all characters
    // that double quotes would escape.
    void largeNamesAreReadBackAfterSaving_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("starts");
        QTest::newRow("double quotes in single quotes") << "interface: '" + QByteArray(1000000, '"')
                + "'\n" << 1000000 << "\"\"\"";
        QTest::newRow("backslashes in plain style") << "interface: a" + QByteArray(1000000, '\\')
                + "\n" << 1000001 << "a\\\\";
        QTest::newRow("letters") << "interface: " + QByteArray(1040000, 'w') + "\n"
                                 << 1040000 << "www";
    }
    void largeNamesAreReadBackAfterSaving()
    {
        QFETCH(QByteArray, yaml);
        QFETCH(int, length);
        QFETCH(QString, starts);
        QVERIFY(yaml.size() <= 1048576);
        writeAll(expectedPath(), yaml + "interval_ms: 4000\n");
        const LoadedSettings first = loadSettings();
        QVERIFY2(!first.Err, qPrintable(first.Err.Message));
        QCOMPARE(first.Record->Interface.size(), length);
        QCOMPARE(first.Record->Interface.left(3), starts);

        QVERIFY(!saveSettings(first.Record.get()));
        QVERIFY2(QFileInfo(expectedPath()).size() <= 1048576,
            qPrintable(QString::number(QFileInfo(expectedPath()).size())));
        const LoadedSettings again = loadSettings();
        QVERIFY2(!again.Err, qPrintable(again.Err.Message));
        QCOMPARE(again.Record->Interface, first.Record->Interface);
        QCOMPARE(again.Record->IntervalMs, 4000);
    }

    // A name that a file within the read limit holds but no save could write
    // within it loads as written; saving it is the error, and the user's file
    // stays as it was.
    void nameTooLargeToSaveAgainLoadsAndFailsTheSave()
    {
        const QByteArray file
            = "interval_ms: 5000\ninterface: a" + QByteArray(600000, '\t') + "b\n";
        writeAll(expectedPath(), file);
        const LoadedSettings loaded = loadSettings();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QCOMPARE(loaded.Record->Interface,
            QStringLiteral("a") + QString(600000, QLatin1Char('\t')) + QStringLiteral("b"));
        QCOMPARE(loaded.Record->IntervalMs, 5000);
        QCOMPARE(saveSettings(loaded.Record.get()).Message,
            "cannot write the settings file " + expectedPath()
                + ": the text would be 1200034 bytes, more than the 1048576 bytes that are read "
                  "back");
        QCOMPARE(readAll(expectedPath()), file);
        QCOMPARE(loaded.Record->Interface.size(), 600002);
    }

    // A save whose text the next start would refuse is an error, and the
    // file in place stays as it was.
    void saveBeyondTheReadLimitKeepsTheOldFile()
    {
        const QByteArray old = "interface: old\ninterval_ms: 9000\n";
        writeAll(expectedPath(), old);
        Settings record { QString(1100000, QLatin1Char('w')), 4000 };
        QCOMPARE(saveSettings(&record).Message,
            "cannot write the settings file " + expectedPath()
                + ": the text would be 1100030 bytes, more than the 1048576 bytes that are read "
                  "back");
        QCOMPARE(readAll(expectedPath()), old);
    }

    void configDirRules_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("folder"); // relative to the temporary folder; empty = error
        QTest::newRow("XDG_CONFIG_HOME") << QByteArray("@/xdg") << QByteArray("@/h") << "xdg";
        QTest::newRow("relative XDG_CONFIG_HOME is ignored")
            << QByteArray("xdg") << QByteArray("@/h") << "h/.config";
        QTest::newRow("empty XDG_CONFIG_HOME")
            << QByteArray("") << QByteArray("@/h") << "h/.config";
        QTest::newRow("no XDG_CONFIG_HOME") << QByteArray() << QByteArray("@/h") << "h/.config";
        QTest::newRow("no HOME either") << QByteArray() << QByteArray() << "";
        QTest::newRow("only XDG_CONFIG_HOME") << QByteArray("@/xdg") << QByteArray() << "xdg";
    }
    void configDirRules()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QString, folder);
        const QByteArray root = dir_->path().toUtf8();
        const auto set = [&](const char* name, QByteArray value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value.replace('@', root));
        };
        set("XDG_CONFIG_HOME", xdg);
        set("HOME", home);

        const LoadedSettings loaded = loadSettings();
        if (folder.isEmpty()) {
            QVERIFY(loaded.Err);
            QVERIFY(!loaded.Record);
            QCOMPARE(loaded.Path, QString());
            Settings record;
            QVERIFY(saveSettings(&record));
            QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                QStringList());
            return;
        }
        const QString path = dir_->filePath(
            folder + QLatin1Char('/') + programName + QStringLiteral("/settings.yaml"));
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QCOMPARE(loaded.Path, path);
        QVERIFY(QFileInfo(path).isFile());
    }
};

QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
