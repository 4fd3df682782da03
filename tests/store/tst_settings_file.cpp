/*
 * Checks the way of the settings from record to YAML file and back, and that a save does not lose
 * text that could not be read. decodeSettings and encodeSettings are tested on bytes in memory,
 * loadSettings and saveSettings on a configuration folder that init sets up anew. A load can give
 * a record, a record together with an error, or an error alone, and the tests tell these apart.
 * Saves are judged by their message, by the bytes at expectedPath and by what else lies in its
 * folder.
 */
#include "../support/code_unit_texts.h"
#include "../support/config_home.h"
#include "../support/special_files.h"
#include "../support/stderr_capture.h"
#include "core/texts.h"
#include "store/settings_file.h"

#include <QtTest>
#include <sys/stat.h>

// Lets QVariant carry the layout, which addColumn and QFETCH need. It has to stand at global
// scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(YamlLayout)

namespace {

// A literal with the NUL bytes it holds.
template <size_t N> QByteArray bytes(const char (&text)[N])
{
    // N counts the NUL that ends the literal, hence N - 1. Building from the pointer alone would
    // stop at the first NUL inside the text.
    return QByteArray(text, static_cast<int>(N - 1));
}

// The places a name's round trip puts each code unit in: alone and between
// letters.
constexpr int namePlaces = 2;

// Writes text as the interface in layout and reads the result back; the
// error says what went wrong, naming the code units and the bytes written.
QString interfaceReadBack(const QString& text, const QString& expected, YamlLayout layout)
{
    // 4000 is not the default of 3000, and reread below starts from "unset" and 1. A field that is
    // not written or not read therefore cannot pass for a correct one.
    Settings record { text, 4000 };
    QByteArray yaml;
    const Error encoded = encodeSettings(record, &yaml, layout);
    if (encoded)
        return codeUnitsOf(text) + QStringLiteral(": not encoded: ") + encoded.Message;
    Settings reread { QStringLiteral("unset"), 1 };
    const Error decoded = decodeSettings(yaml, reread);
    if (!decoded && reread.Interface == expected && reread.IntervalMs == 4000)
        return QString();
    // Reached when decoding failed or gave another value. The message shows the bytes written, as
    // the fault can lie in the encoder as well as in the decoder.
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
    // Only names the path and creates nothing. It depends on dir_, so it is valid only once init
    // has run.
    QString expectedPath() const
    {
        return dir_->filePath(
            QStringLiteral("config/") + programName + QStringLiteral("/settings.yaml"));
    }

private slots:
    // QtTest calls init before each test function and again before each data row, so no row sees
    // the files of another one.
    void init() { QVERIFY(useFreshConfigHome(dir_)); }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("fails");

        // The expected values here and in rows without an entry are the defaults: an empty
        // interface name and 3000 ms.
        QTest::newRow("empty") << QByteArray() << "" << 3000 << false;
        QTest::newRow("comment only") << QByteArray("# nothing\n") << "" << 3000 << false;
        QTest::newRow("both entries")
            << QByteArray("interface: wlan0\ninterval_ms: 5000\n") << "wlan0" << 5000 << false;
        QTest::newRow("only the interface")
            << QByteArray("interface: wlan0\n") << "wlan0" << 3000 << false;
        // Keys are compared with their case: "Interval_ms" is unknown here, so its 9 is ignored
        // and the interval stays at 3000.
        QTest::newRow("unknown keys ignored")
            << QByteArray("colour: red\nInterval_ms: 9\ninterface: x\nnested: {a: [1, 2]}\n") << "x"
            << 3000 << false;
        QTest::newRow("null entries keep the defaults")
            << QByteArray("interface:\ninterval_ms: ~\n") << "" << 3000 << false;
        // A name needs no quotes to be a text: 123 is taken as the characters that were written.
        QTest::newRow("number as interface name")
            << QByteArray("interface: 123\n") << "123" << 3000 << false;
        // Read as octal, 0100 would be 64.
        QTest::newRow("leading zeros are decimal")
            << QByteArray("interval_ms: 0100\n") << "" << 100 << false;
        // The decoder does not apply the lower limit for the interval. loadSettings does, as
        // storedIntervalFollowsRule checks.
        QTest::newRow("negative interval decodes as written")
            << QByteArray("interval_ms: -5\n") << "" << -5 << false;
        QTest::newRow("invalid YAML") << QByteArray("interface: [unclosed\n") << "" << 3000 << true;
        // This tab stands before an entry and remains an error, unlike the tabs in
        // readsWhatEarlierVersionsRead. Neither entry is taken.
        QTest::newRow("tab indentation")
            << QByteArray("interface: a\n\tinterval_ms: 5\n") << "" << 3000 << true;
        QTest::newRow("scalar document") << QByteArray("hello\n") << "" << 3000 << true;
        QTest::newRow("sequence document")
            << QByteArray("- interface\n- 5000\n") << "" << 3000 << true;
        // Once the syntax is right, the entries are read independently. A bad one is reported and
        // keeps its default, while the good one is still taken.
        QTest::newRow("bad interval keeps the interface")
            << QByteArray("interface: wlan0\ninterval_ms: soon\n") << "wlan0" << 3000 << true;
        QTest::newRow("bad interface keeps the interval")
            << QByteArray("interface: [a, b]\ninterval_ms: 5000\n") << "" << 5000 << true;
        QTest::newRow("interval as a mapping")
            << QByteArray("interval_ms: {ms: 5}\ninterface: w\n") << "w" << 3000 << true;
        // The quotes make 5000 a text, which is refused as an interval, although an unquoted
        // number is accepted as an interface name.
        QTest::newRow("quoted interval is a text")
            << QByteArray("interval_ms: \"5000\"\n") << "" << 3000 << true;
        QTest::newRow("fractional interval")
            << QByteArray("interval_ms: 1500.5\n") << "" << 3000 << true;
        // The number is 2 to the power of 32 plus 1000. Cut to 32 bits it would become 1000, a
        // valid interval, so it has to be refused and not shortened.
        QTest::newRow("interval beyond 32 bits")
            << QByteArray("interval_ms: 4294968296\n") << "" << 3000 << true;
        // The anchors stand in an entry that is otherwise ignored, so unknown entries still have
        // to be walked for the names they define.
        QTest::newRow("aliases read as what they name")
            << QByteArray("names: [&n wlan9, &m 4000]\ninterface: *n\ninterval_ms: *m\n") << "wlan9"
            << 4000 << false;
        // An alias takes the node that its anchor names at that point: interval_ms gets 1000, and
        // interface, after the second &n, gets wlan2.
        QTest::newRow("an anchor defined again names its latest node")
            << QByteArray("a: &n 1000\ninterval_ms: *n\nb: &n wlan2\ninterface: *n\n") << "wlan2"
            << 1000 << false;
        // The second document has a syntax error. That it causes no failure shows that reading
        // ends with the first document.
        QTest::newRow("only the first document counts")
            << QByteArray("interval_ms: 2000\n---\ninterval_ms: [\n") << "" << 2000 << false;
        // Reading that calls itself for each level would exhaust the stack on input like this, so
        // depth has to be refused while parsing.
        QTest::newRow("deep flow nesting") << QByteArray(100000, '[') << "" << 3000 << true;
        QTest::newRow("deep block sequences")
            << QByteArray("interface: x\n") + QByteArray("- ").repeated(20000) + "x\n"
            << "" << 3000 << true;
        // Each line is indented one blank more than the line before, which gives 2999 levels below
        // "nested".
        QByteArray deepMapping("interface: y\nnested:\n");
        for (int i = 1; i < 3000; ++i)
            deepMapping += QByteArray(i, ' ') + "k:\n";
        QTest::newRow("deep block mappings") << deepMapping << "" << 3000 << true;
        // Sixty lists and the mapping around them make 61 levels, just under the limit of 64 that
        // syntaxErrorsSayWhere tests at its edge.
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
        // The values are compared for failing rows too: an error must still leave the record with
        // the expected values.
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
        QTest::newRow("quote still open after a mended tab")
            << QByteArray("interface: \"x\"\n\t\ninterval_ms: [5\n")
            << "line 4, column 1: did not find expected ',' or ']' (while parsing a flow "
               "sequence at line 3, column 14)";
        QTest::newRow("alias to no anchor")
            << QByteArray("interval_ms: 5\ninterface: *nowhere\n")
            << "line 2, column 12: the referenced anchor is not defined";
        // The mapping is the first level, so the 64th bracket opens level 65. It stands at column
        // 72, behind the eight characters of "nested: ".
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
        // A syntax error leaves both defaults in place, even if an entry ahead of the fault was
        // readable, such as "interval_ms: 5" in the row about the alias.
        QCOMPARE(record.Interface, QString());
        QCOMPARE(record.IntervalMs, 3000);
    }

    // Files that earlier versions read, as they wrote them or as they were
    // edited by hand, read to the same values; a byte that is not UTF-8
    // reads as its Windows-1252 character.
    void readsWhatEarlierVersionsRead_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<int>("interval");

        QTest::newRow("DEL as an earlier version wrote it")
            << QByteArray("interface: \"a \x7f b\"\ninterval_ms: 4500\n")
            << QString::fromUtf16(u"a \u007f b") << 4500;
        QTest::newRow("U+2028 as an earlier version wrote it")
            << QByteArray("interface: \"SIM \xe2\x80\xa8 Wi-Fi\"\ninterval_ms: 4500\n")
            << QString::fromUtf16(u"SIM \u2028 Wi-Fi") << 4500;
        QTest::newRow("U+2029, U+0085 and U+009F inside quotes")
            << QByteArray("interface: \"x \xe2\x80\xa9 y\xc2\x85z\xc2\x9f\"\ninterval_ms: 5000\n")
            << QString::fromUtf16(u"x \u2029 y\u0085z\u009f") << 5000;
        QTest::newRow("U+2028 in a plain text")
            << QByteArray("interface: SIM \xe2\x80\xa8 Wi-Fi\ninterval_ms: 5000\n")
            << QString::fromUtf16(u"SIM \u2028 Wi-Fi") << 5000;
        QTest::newRow("Latin-1 letters")
            << QByteArray("interface: \"Caf\xe9 M\xfcnchen\"\ninterval_ms: 5000\n")
            << QString::fromUtf16(u"Caf\u00e9 M\u00fcnchen") << 5000;
        // These bytes are where Windows-1252 and Latin-1 differ: Latin-1 would give control
        // characters and not quotes and a dash.
        QTest::newRow("Windows-1252 quotes and dash")
            << QByteArray("interface: \x93Home\x94 \x96 5 GHz\ninterval_ms: 5000\n")
            << QString::fromUtf16(u"\u201cHome\u201d \u2013 5 GHz") << 5000;
        // The literal is split because a hex escape takes in every hex digit that follows, and "b"
        // is one. Other literals below are split for the same reason.
        QTest::newRow("byte that Windows-1252 leaves undefined")
            << QByteArray("interface: a\x81"
                          "b\ninterval_ms: 5000\n")
            << QString::fromUtf16(u"a\ufffdb") << 5000;
        QTest::newRow("Latin-1 byte in a comment")
            << QByteArray("# edited in Wien \xfc\ninterface: \"wlan0\"\ninterval_ms: 5000\n")
            << "wlan0" << 5000;
        // Only the stray byte is read as Windows-1252. The valid pair before it stays one letter;
        // reading the whole file that way would turn it into two characters.
        QTest::newRow("letter of two bytes before a byte that is not UTF-8")
            << QByteArray("interval_ms: 5\ninterface: caf\xc3\xa9 \xff\n")
            << QString::fromUtf16(u"caf\u00e9 \u00ff") << 5;
        QTest::newRow("BEL, 0x01 and DEL inside quotes")
            << QByteArray("interface: \"ring\x07 \x01 del\x7f\"\ninterval_ms: 5000\n")
            << QString::fromUtf16(u"ring\u0007 \u0001 del\u007f") << 5000;
        // fromUtf16 gets the length 3, as it would otherwise end the expected text at the NUL.
        QTest::newRow("NUL inside quotes") << bytes("interface: \"a\0b\"\ninterval_ms: 5000\n")
                                           << QString::fromUtf16(u"a\u0000b", 3) << 5000;
        // YAML counts a lone carriage return as a line break and would fold it into a blank inside
        // quotes. Here it has to come back as itself.
        QTest::newRow("carriage return inside quotes")
            << QByteArray("interface: \"a\rb\"\ninterval_ms: 5000\n") << "a\rb" << 5000;
        QTest::newRow("U+FFFE and U+FFFF inside quotes")
            << QByteArray("interface: \"a\xef\xbf\xbe"
                          "b\xef\xbf\xbf"
                          "c\"\ninterval_ms: 5000\n")
            << QString::fromUtf16(u"a\ufffeb\uffffc") << 5000;
        QTest::newRow("control character at a line start")
            << QByteArray("interval_ms: 5\r\n\x7f\n") << "" << 5;
        // The bytes f4 8f bf bd are U+10FFFD. It has to come back unchanged even next to a control
        // character that needs special treatment.
        QTest::newRow("private-use character beside a control character")
            << QByteArray("interface: \"a\xf4\x8f\xbf\xbd\x01"
                          "b\"\ninterval_ms: 5000\n")
            << QString::fromUtf16(u"a\U0010fffd\u0001b") << 5000;
        // YAML allows no tab where indentation is expected. The rows from here to the tabs after
        // the colons cover the places where one is accepted all the same.
        QTest::newRow("line of a tab")
            << QByteArray("interface: \"wlan0\"\n\t\ninterval_ms: 5000\n") << "wlan0" << 5000;
        QTest::newRow("line of spaces and a tab")
            << QByteArray("interface: \"wlan0\"\n  \t \ninterval_ms: 5000\n") << "wlan0" << 5000;
        QTest::newRow("tab before a comment")
            << QByteArray("interface: \"wlan0\"\n\t# a comment\ninterval_ms: 5000\n") << "wlan0"
            << 5000;
        QTest::newRow("value indented with a tab")
            << QByteArray("interface:\n\t\"wlan0\"\ninterval_ms: 5000\n") << "wlan0" << 5000;
        QTest::newRow("tabs after the colons")
            << QByteArray("interface:\t\"wlan0\"\ninterval_ms:\t5000\t\n") << "wlan0" << 5000;
        // YAML wants the value of a block entry indented further than its key; a quoted one in the
        // first column is still taken.
        QTest::newRow("quoted value in the first column")
            << QByteArray("interface:\n\"wlan0\"\ninterval_ms: 5000\n") << "wlan0" << 5000;
        QTest::newRow("unknown directive before the document")
            << QByteArray("%FOO bar\n---\ninterface: \"wlan0\"\ninterval_ms: 5000\n") << "wlan0"
            << 5000;
        // In the middle of the file, the directive line ends the reading without an error. The
        // interval after it is not seen and stays at 3000, unlike in the row above, where "---"
        // opens the document after the directive.
        QTest::newRow("unknown directive ends the document")
            << QByteArray("interface: \"wlan0\"\n%FOO bar\ninterval_ms: 5000\n") << "wlan0" << 3000;
        QTest::newRow("anchor name with a letter beyond ASCII") << QByteArray(
            "interface: &n\xc3\xa4me \"wlan0\"\nother: *n\xc3\xa4me\n"
            "interval_ms: 5000\n") << "wlan0" << 5000;
        QTest::newRow("pairs without keys in a flow list")
            << QByteArray("interface: \"wlan0\"\nlist: [:, : 5]\ninterval_ms: 5000\n") << "wlan0"
            << 5000;
        // The missing quote is supplied at the end of the text. The line feed before it is folded
        // into a blank, which is why the name ends in one.
        QTest::newRow("quote left open at the end")
            << QByteArray("interval_ms: 5000\ninterface: \"wlan0\n") << "wlan0 " << 5000;
        QTest::newRow("last line without a colon")
            << QByteArray("interface: \"wlan0\"\ninterval_ms: 5000\nforgotten 7\n") << "wlan0"
            << 5000;
        // Each character is two bytes, low byte first, so nearly every second byte is NUL and the
        // text has to be built with bytes().
        QTest::newRow("UTF-16 with a byte order mark")
            << bytes("\xff\xfei\0n\0t\0e\0r\0f\0a\0c\0e\0:\0 \0\xe9\0\n\0")
            << QString::fromUtf16(u"\u00e9") << 3000;
    }
    void readsWhatEarlierVersionsRead()
    {
        QFETCH(QByteArray, yaml);
        QFETCH(QString, interface);
        QFETCH(int, interval);
        Settings record;
        const Error err = decodeSettings(yaml, record);
        // None of these files may give even a partial error, since an error would make the next
        // save set the file aside as a copy.
        QVERIFY2(!err, qPrintable(err.Message));
        QCOMPARE(record.Interface, interface);
        QCOMPARE(record.IntervalMs, interval);
    }

    // Lines of blanks are mended at once; other tabs one at a time, each
    // costing a parse of the whole file, so a file full of those is refused
    // after a bounded number, with the parser's reason.
    void tabsAreMendedInBoundedWork_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("error");
        QTest::newRow("lines of blanks") << QByteArray(" \t \n") << "wlan0"
                                         << "";
        QTest::newRow("tab-indented comments") << QByteArray("\t# note\n") << "wlan0"
                                               << "";
        QTest::newRow("tabs after dashes")
            << QByteArray("-\t1\n") << ""
            << "line 11, column 2: found character that cannot start any token (while "
               "scanning for the next token at line 11, column 2)";
    }
    void tabsAreMendedInBoundedWork()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, interface);
        QFETCH(QString, error);
        QByteArray yaml = "interface: \"wlan0\"\n";
        // Lines with dashes need a key to belong to; directly after the interface entry they would
        // be an error without any tab.
        if (line.startsWith('-'))
            yaml += "list:\n";
        // A million bytes of the eight-byte comment line are about 125,000 lines, so a parse of
        // the whole file for each of them would not end in reasonable time.
        while (yaml.size() < 1000000)
            yaml += line;
        Settings record;
        QCOMPARE(decodeSettings(yaml, record).Message, error);
        QCOMPARE(record.Interface, interface);
    }

    void survivesBadYaml_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::newRow("invalid UTF-8")
            << QByteArray("interface: \xff\xfe\xc3\ninterval_ms: 4000\n");
        // The length covers the NUL: eleven characters of "interface: " and four more make 15.
        QTest::newRow("NUL bytes") << QByteArray("interface: a\0b\n", 15);
        // Each level repeats the one before three times, so *c stands for 27 scalars, and the
        // interface ends up as a list and not a text.
        QTest::newRow("aliases everywhere") << QByteArray(
            "a: &a [x, x, x]\nb: &b [*a, *a, *a]\nc: &c [*b, *b, *b]\ninterface: *c\n");
        QTest::newRow("wrong types everywhere")
            << QByteArray("? [interface]\n: 1\ninterface: !!binary aGVsbG8=\ninterval_ms: !!str 7\n"
                          "interval_ms: [1]\n");
        // With the fixed seed the same 262,144 bytes are made on every run, so a crash can be
        // repeated.
        QRandomGenerator random(7);
        QByteArray garbage(1 << 18, Qt::Uninitialized);
        static const char punctuation[] = "[]{}:-?,&*!|>'\"#%@` \n\tab1";
        // Subtracting 1 from the size leaves out the NUL that ends the literal. The loop fills
        // every byte of the array, which was created uninitialised.
        for (char& c : garbage)
            c = punctuation[random.bounded(int(sizeof punctuation) - 1)];
        QTest::newRow("YAML punctuation soup") << garbage;
    }
    void survivesBadYaml()
    {
        QFETCH(QByteArray, yaml);
        Settings record;
        // The result is not looked at: the test fails only if decoding crashes, hangs or is
        // stopped by a sanitizer.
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
        // Starting from 1 shows that the new file states the interval. With the default of 3000
        // already in the record, a file without the entry would pass as well.
        reread.IntervalMs = 1;
        QVERIFY(!decodeSettings(readAll(expectedPath()), reread));
        QCOMPARE(reread.IntervalMs, 3000);
    }

    void missingFileThatCannotBeCreatedStillGivesDefaults()
    {
        // Nothing exists at the path, and no folder can be made under /proc,
        // not even by root.
        const QString config = QStringLiteral("/proc/no-such-entry-for-settings");
        // The variable points away from the folder that init has made, so expectedPath() does not
        // hold in this test and the path is built from config.
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        const LoadedSettings loaded = loadSettings();
        QCOMPARE(loaded.Err.Message,
            QStringLiteral(
                "cannot create the folder /proc/no-such-entry-for-settings: No such file "
                "or directory"));
        // The error comes together with a record: when no file exists, the defaults are right even
        // if they could not be stored.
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
        // No record is returned here, as defaults would hide that a file may exist which could not
        // be read.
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
            // One byte more than the limit of 1,048,576. The text is a single comment, so if it
            // were read it would decode without an error.
            large = QByteArray(1024 * 1024 + 1, '#');
            writeAll(path, large);
        } else if (kind == "fifo") {
            // Opening a pipe for reading normally waits until someone writes to it. A load that
            // opened it that way would hang here.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (kind == "device") {
            // A link is enough, as the load follows it to the device. /dev/zero never ends, so
            // reading until the end would not return.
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
        // A value below 1000 is replaced by the default of 3000 and not raised to 1000.
        QTest::newRow("999") << QByteArray("999") << 3000;
        QTest::newRow("0") << QByteArray("0") << 3000;
        QTest::newRow("negative") << QByteArray("-2000") << 3000;
        QTest::newRow("most negative") << QByteArray("-2147483648") << 3000;
        QTest::newRow("1000") << QByteArray("1000") << 1000;
        // The largest int is accepted, so there is no upper limit below it.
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
        // The row with "x" has an error as well, and the interface still has to be taken from the
        // file.
        QVERIFY(result.Record);
        QCOMPARE(result.Record->Interface, QStringLiteral("wlan0"));
        QCOMPARE(result.Record->IntervalMs, loaded);
        // The interval is corrected only in memory; loading does not write the better value back.
        QCOMPARE(readAll(expectedPath()), text);
    }

    void existingFilesAreNotRewritten_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fails");
        // An empty file is an existing file: it gives the defaults without an error and is not
        // filled with them, as a missing one would be.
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
        // A file that was read but did not decode gives defaults together with the error, whereas
        // one that could not be read gives no record.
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
        // The record is passed by pointer and corrected in place, so the caller goes on with the
        // value that was stored.
        QCOMPARE(record.IntervalMs, 3000);
        const LoadedSettings loaded = loadSettings();
        QVERIFY(!loaded.Err);
        QCOMPARE(loaded.Record->Interface, QStringLiteral("wlan1"));
        QCOMPARE(loaded.Record->IntervalMs, 3000);
        // The bytes are checked as well, since loading also turns 500 into 3000 and would hide a
        // file that still says 500.
        QVERIFY(readAll(expectedPath()).contains("3000"));
    }

    // A save replaces the file whole: a reader of the old file still sees
    // all of it, and nothing but the settings file is left in the folder.
    void savingReplacesTheFileWhole()
    {
        const QByteArray old = "interface: old\ninterval_ms: 9000\n";
        writeAll(expectedPath(), old);
        // Opened before the save, this handle stays on the old file if the new one is put in its
        // place. Had the save written into the same file, the handle would read the new text.
        QFile reader(expectedPath());
        QVERIFY(reader.open(QIODevice::ReadOnly));

        Settings record { QStringLiteral("new"), 4000 };
        QVERIFY(!saveSettings(&record));

        QCOMPARE(reader.readAll(), old);
        // The listing includes hidden names, so a temporary file left behind by the save would be
        // found.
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
        // Some kinds may not be possible for the user or system that runs the test. The helper
        // then says why, and the row is skipped.
        if (!made.isEmpty())
            QSKIP(qPrintable(made));
        const QString shape = shapeOf(path);

        Settings record { QStringLiteral("wlan0"), 4000 };
        const Error saved = saveSettings(&record);
        QCOMPARE(saved.Message, "cannot write the settings file " + path + ": " + reason);
        QCOMPARE(shapeOf(path), shape);
        QCOMPARE(entriesIn(QFileInfo(path).path()), QStringList { settingsFileName });
        // For a link the targets folder holds the one thing the link leads to; for the other kinds
        // it stays empty. Any further entry would have come from the save.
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
        // Replacing the name itself would have turned the link into a regular file and cut its
        // connection with the target.
        QCOMPARE(QFileInfo(expectedPath()).symLinkTarget(), target);
        QCOMPARE(readAll(target), QByteArray("interface: \"wlan0\"\ninterval_ms: 4000\n"));
    }

    void savingNothingWritesDefaults()
    {
        writeAll(expectedPath(), "interface: old\ninterval_ms: 9000\n");
        // A null pointer is allowed and stands for the default settings.
        QVERIFY(!saveSettings(nullptr));
        Settings reread { QStringLiteral("x"), 1 };
        QVERIFY(!decodeSettings(readAll(expectedPath()), reread));
        QCOMPARE(reread.Interface, QString());
        QCOMPARE(reread.IntervalMs, 3000);
    }

    void namesSurviveSaving_data()
    {
        QTest::addColumn<QString>("name");
        // Without quotes many of these would be read as something else, such as a null, a list, a
        // comment, an alias or a tag, or would lose their outer blanks. Percent-encoding the row
        // name turns a line feed or a bell in it into plain characters.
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
        // The counter is an int because a char16_t would wrap from 0xffff to 0 and the loop would
        // not end. The 65,536 units in two places make 131,072 round trips for each layout.
        for (int unit = 0; unit <= 0xffff; ++unit) {
            // The two texts differ for the units from 0xd800 to 0xdfff: alone they are no
            // characters and come back as the replacement character.
            for (const CodeUnitText& text : textsHolding(char16_t(unit), namePlaces))
                failures.add(interfaceReadBack(text.Written, text.Read, layout));
        }
        // interfaceReadBack returns an empty text on success. The failures are collected, so one
        // run shows every unit that goes wrong and not just the first.
        QVERIFY2(failures.Count == 0, qPrintable(failures.summary()));
    }

    void surrogatePairsReadBack_data() { addLayoutRows(); }
    void surrogatePairsReadBack()
    {
        QFETCH(YamlLayout, layout);
        ReadBackFailures failures;
        for (const QString& pair : surrogatePairs()) {
            // The pair is given as the written and as the read text, since a complete pair has to
            // come back unchanged.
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
        // In this order the two units form no pair, so each is replaced by itself, which gives two
        // replacement characters.
        QTest::newRow("low before high")
            << low + high << YamlLayout::Readable << QByteArray("\"\xef\xbf\xbd\xef\xbf\xbd\"")
            << QString::fromUtf8("\ufffd\ufffd");
        // The first unit has no partner, while the second and third form U+10FFFF. Only the first
        // may be replaced; pairing from the wrong end would break a valid character.
        QTest::newRow("high before a pair") << high + QChar(0xdbff) + low << YamlLayout::Readable
                                            << QByteArray("\"\xef\xbf\xbd\xf4\x8f\xbf\xbf\"")
                                            << QString::fromUtf8("\ufffd\U0010ffff");
        // The backslash makes the compact layout choose single quotes, in which YAML has no
        // escapes, so the replacement character has to stand there as it is.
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
        // The same rule on the way through the file: the save succeeds, and the load reports no
        // error.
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
        // Qt's UTF-8 decoder drops one mark at the start of the bytes it is given. Two marks show
        // that the loss is not merely halved.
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
        // Puts the unit between two letters and takes the value as each layout writes it, quotes
        // included. The slot adds the key and the interval line around it.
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
        // A control character without a short escape of its own gets two hex digits, and from
        // U+FEFF on, four.
        add("unit separator", 0x001f, "\"a\\x1fb\"", "\"a\\x1fb\"");
        add("DEL", 0x007f, "\"a\\x7fb\"", "\"a\\x7fb\"");
        add("first C1 control", 0x0080, "\"a\\x80b\"", "\"a\\x80b\"");
        add("next line", 0x0085, "\"a\\x85b\"", "\"a\\x85b\"");
        add("last C1 control", 0x009f, "\"a\\x9fb\"", "\"a\\x9fb\"");
        // The first character after the C1 controls. From here on characters are written as they
        // are unless YAML has a special use for them.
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
        // The readable layout puts double quotes around any name, the compact one leaves them out
        // where the plain text reads back the same.
        add("letter", 0x00e9,
            "\"a\xc3\xa9"
            "b\"",
            "a\xc3\xa9"
            "b");
        // Here the layouts differ in size: an escape costs two bytes for each character, single
        // quotes only one. largeNamesAreReadBackAfterSaving depends on that.
        add("double quote", '"', "\"a\\\"b\"", "'a\"b'");
        // Inside single quotes this character would have to be doubled, so the compact layout uses
        // double quotes for it.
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
        // With every quote escaped, the name alone would take 2,000,000 bytes, more than the
        // 1,048,576 that are read. The save has to use single quotes, where it takes 1,000,002.
        QTest::newRow("double quotes in single quotes") << "interface: '" + QByteArray(1000000, '"')
                + "'\n" << 1000000 << "\"\"\"";
        QTest::newRow("backslashes in plain style") << "interface: a" + QByteArray(1000000, '\\')
                + "\n" << 1000001 << "a\\\\";
        // No escapes are needed here. The file comes to 1,040,030 bytes with the interval line,
        // and two quotes more still fit.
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

        // The save gets the record just as it was loaded, which is what a start followed by a save
        // does.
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
        // A tab takes one byte in this plain text but two as an escape, and both layouts escape
        // it. That makes 1,200,000 bytes, four for the letters and quotes, and 30 for the key, the
        // line feeds and the interval line: the 1,200,034 in the message.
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
        // The failed save leaves the name in the record whole: 600,000 tabs and two letters.
        QCOMPARE(loaded.Record->Interface.size(), 600002);
    }

    // A save whose text the next start would refuse is an error, and the
    // file in place stays as it was.
    void saveBeyondTheReadLimitKeepsTheOldFile()
    {
        const QByteArray old = "interface: old\ninterval_ms: 9000\n";
        writeAll(expectedPath(), old);
        // The size in the message is that of the compact layout, without quotes: 1,100,000 letters
        // plus 30 bytes for the rest of the two lines.
        Settings record { QString(1100000, QLatin1Char('w')), 4000 };
        QCOMPARE(saveSettings(&record).Message,
            "cannot write the settings file " + expectedPath()
                + ": the text would be 1100030 bytes, more than the 1048576 bytes that are read "
                  "back");
        QCOMPARE(readAll(expectedPath()), old);
    }

    // A file that did not decode in full is kept beside it, byte for byte
    // and as private as it was, before the first save replaces it; the log
    // names the copy. The next save replaces the new file without a copy.
    void saveKeepsAFileThatDoesNotDecode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("syntax error")
            << QByteArray("# my adapter\ninterface: [wlan0\ninterval_ms: 5000\n");
        QTest::newRow("not a mapping") << QByteArray("- wlan0\n- 5000\n");
        // One bad entry is enough for the file to count as not decoded, although the interface was
        // taken from it.
        QTest::newRow("one entry did not decode")
            << QByteArray("interface: wlan0\ninterval_ms: five seconds\n");
        QTest::newRow("key without a value after a colon") << QByteArray("interface: wlan0: usb\n");
    }
    void saveKeepsAFileThatDoesNotDecode()
    {
        QFETCH(QByteArray, text);
        const QString path = expectedPath();
        const QString copy = path + ".unreadable";
        writeAll(path, text);
        // Only the owner may read and write the file, so a copy made with the usual rights of a
        // new file would be noticed below.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const LoadedSettings loaded = loadSettings();
        QVERIFY(loaded.Err);
        // The load has reported the error but changed nothing; the copy is made only when a save
        // is about to replace the file.
        QCOMPARE(readAll(path), text);

        Settings record { QStringLiteral("wlan1"), 4000 };
        StderrCapture capture;
        QCOMPARE(saveSettings(&record).Message, QString());
        const QByteArray logged = capture.text();

        QCOMPARE(readAll(copy), text);
        // The mask drops the rights of the current user, which depend on who runs the test, and
        // compares those of owner, group and others.
        QCOMPARE(QFileInfo(copy).permissions() & 0x7077,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readAll(path), QByteArray("interface: \"wlan1\"\ninterval_ms: 4000\n"));
        // One line feed means one line in the log. Its end is compared below, so whatever the log
        // puts in front of the message stays open.
        QCOMPARE(logged.count('\n'), 1);
        const QByteArray line = " " + path.toUtf8()
            + " could not be read in full, so its text is kept in " + copy.toUtf8()
            + " before it is replaced\n";
        QVERIFY2(logged.endsWith(line), logged.constData());

        // The first save has left a file that decodes, so the second one has nothing to keep and
        // nothing to log.
        StderrCapture again;
        QCOMPARE(saveSettings(&record).Message, QString());
        QCOMPARE(again.text(), QByteArray());
        QCOMPARE(entriesIn(QFileInfo(path).path()),
            QStringList({ "settings.yaml", "settings.yaml.unreadable" }));
        QCOMPARE(readAll(copy), text);
    }

    // Earlier copies are never overwritten: one of the same text is the
    // copy, one of another text moves the new copy to the next number.
    void saveKeepsEarlierCopies_data()
    {
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QString>("copy");
        QTest::newRow("the same text kept before")
            << QStringList { "interface: [a\n" } << "settings.yaml.unreadable";
        QTest::newRow("another text kept before")
            << QStringList { "interface: [b\n" } << "settings.yaml.unreadable.2";
        QTest::newRow("two other texts kept before")
            << QStringList { "interface: [b\n", "interface: [c\n" } << "settings.yaml.unreadable.3";
        QTest::newRow("the same text kept second")
            << QStringList { "interface: [b\n", "interface: [a\n" } << "settings.yaml.unreadable.2";
        // An empty file at the copy's name is not taken for a free place; its text differs, so the
        // new copy gets the next number.
        QTest::newRow("an empty file kept before")
            << QStringList { "" } << "settings.yaml.unreadable.2";
    }
    void saveKeepsEarlierCopies()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QString, copy);
        const QString path = expectedPath();
        const QString folder = QFileInfo(path).path();
        // No load comes before the save in this test, so the save itself has to find out that the
        // text does not decode.
        writeAll(path, "interface: [a\n");
        QStringList names { "settings.yaml" };
        // The first copy has no number and the second has the number 2, so index 1 gives
        // ".unreadable.2" and there is no ".unreadable.1".
        for (int i = 0; i < earlier.size(); ++i) {
            names << (i == 0 ? QStringLiteral("settings.yaml.unreadable")
                             : QStringLiteral("settings.yaml.unreadable.%1").arg(i + 1));
            writeAll(folder + "/" + names.last(), earlier[i].toUtf8());
        }
        // names becomes the expected listing of the folder. Where the same text was kept before,
        // the copy is already in it and the save may add no file.
        if (!names.contains(copy))
            names << copy;

        Settings record { QStringLiteral("wlan1"), 4000 };
        StderrCapture capture;
        QCOMPARE(saveSettings(&record).Message, QString());
        const QByteArray logged = capture.text();

        QVERIFY2(logged.endsWith(" so its text is kept in " + folder.toUtf8() + "/" + copy.toUtf8()
                     + " before it is replaced\n"),
            logged.constData());
        QCOMPARE(readAll(folder + "/" + copy), QByteArray("interface: [a\n"));
        // names starts with the settings file, so the earlier copy i stands at i + 1.
        for (int i = 0; i < earlier.size(); ++i)
            QCOMPARE(readAll(folder + "/" + names[i + 1]), earlier[i].toUtf8());
        QCOMPARE(entriesIn(folder), names);
        QCOMPARE(readAll(path), QByteArray("interface: \"wlan1\"\ninterval_ms: 4000\n"));
    }

    // A copy is never written over an earlier one, also when every name a
    // copy may have holds one: then the file is not replaced.
    void saveStopsWhenEveryCopyNameIsTaken()
    {
        const QString path = expectedPath();
        writeAll(path, "interface: [a\n");
        writeAll(path + ".unreadable", "interface: [b1\n");
        // Together with the copy without a number these are 100 files. Each text differs from that
        // of the settings file, so none of them can serve as its copy.
        for (int n = 2; n <= 100; ++n)
            writeAll(path + ".unreadable." + QString::number(n),
                "interface: [b" + QByteArray::number(n) + "\n");
        Settings record { QStringLiteral("wlan1"), 4000 };
        QCOMPARE(saveSettings(&record).Message,
            "cannot write the settings file " + path
                + ": it could not be read in full and every name for a copy up to " + path
                + ".unreadable.100 is taken");
        QCOMPARE(readAll(path), QByteArray("interface: [a\n"));
        QCOMPARE(readAll(path + ".unreadable.100"), QByteArray("interface: [b100\n"));
        // The hundred copies and the settings file; nothing was added under a name past 100.
        QCOMPARE(entriesIn(QFileInfo(path).path()).size(), 101);
    }

    // What is not a regular file at the copy's name is neither opened nor
    // changed, and without the copy the file is not replaced: the save says
    // why.
    void saveWithoutACopyKeepsTheFile_data()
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
        QTest::newRow("link to a pipe") << "link to a pipe"
                                        << "it is not a regular file but a pipe";
        QTest::newRow("link to a device") << "link to a device"
                                          << "it is not a regular file but a device";
    }
    void saveWithoutACopyKeepsTheFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = expectedPath();
        const QString copy = path + ".unreadable";
        const QByteArray text = "interface: [wlan0\n";
        writeAll(path, text);
        const QString made = makeSpecialFile(kind, copy, dir_->filePath(QStringLiteral("targets")));
        if (!made.isEmpty())
            QSKIP(qPrintable(made));
        const QString shape = shapeOf(copy);
        // For a pipe this sets up a reader that notes what arrives. For other kinds the result is
        // null, as the check below allows for.
        const auto pipe = readerOfPipe(kind, copy, false);

        Settings record { QStringLiteral("wlan1"), 4000 };
        StderrCapture capture;
        QCOMPARE(saveSettings(&record).Message,
            "cannot write the settings file " + path
                + ": it could not be read in full and cannot be kept as " + copy + ": " + reason);
        // The log line about a kept copy must not appear, since no copy was made.
        QCOMPARE(capture.text(), QByteArray());
        if (pipe) {
            // Opening a pipe for writing can block until a reader comes. If the reader had to
            // release the save, the save had opened the pipe.
            QVERIFY2(!pipe->released(), "the save waited for a reader of the pipe");
            QCOMPARE(pipe->received(), QByteArray());
        }
        QCOMPARE(shapeOf(copy), shape);
        QCOMPARE(readAll(path), text);
        QCOMPARE(entriesIn(QFileInfo(path).path()),
            QStringList({ "settings.yaml", "settings.yaml.unreadable" }));
    }

    // Under a file-size limit a save fails as on a full disk and keeps the
    // old file; so does the copy of a file that does not decode, and then
    // the file is not replaced. "@" stands for the settings file.
    void saveUnderAFileSizeLimit_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file that decodes")
            << QByteArray("interface: old\ninterval_ms: 9000\n") << QString("File too large");
        QTest::newRow("file that does not decode")
            << QByteArray("interface: [old\n")
            << QString("it could not be read in full and cannot be kept as @.unreadable: File "
                       "too large");
    }
    void saveUnderAFileSizeLimit()
    {
        QFETCH(QByteArray, old);
        QFETCH(QString, reason);
        const QString path = expectedPath();
        writeAll(path, old);
        Settings record { QStringLiteral("wlan1"), 4000 };
        Error saved;
        {
            // The limit holds only within this block. The checks and the output of the test run
            // after it has ended.
            const FileSizeLimit full(0);
            saved = saveSettings(&record);
        }
        // Only the second row holds an "@"; for the first, replace changes nothing.
        QCOMPARE(saved.Message,
            "cannot write the settings file " + path + ": " + reason.replace('@', path));
        QCOMPARE(readAll(path), old);
        // Neither a temporary file nor a copy cut short may stay behind after the failure.
        QCOMPARE(entriesIn(QFileInfo(path).path()), QStringList { "settings.yaml" });
    }

    // A regular file that cannot be read (here: too large) may hold what
    // the user wrote; a save does not replace it.
    void saveKeepsAFileThatCannotBeRead()
    {
        const QString path = expectedPath();
        // The first line is a valid entry and the rest a comment, so only the size, 1,048,593
        // bytes, keeps the file from being read.
        const QByteArray large = "interface: wlan0\n" + QByteArray(1024 * 1024, '#');
        writeAll(path, large);
        Settings record { QStringLiteral("wlan1"), 4000 };
        QCOMPARE(saveSettings(&record).Message,
            "not replacing the settings file, which cannot be read: " + path
                + " is larger than 1048576 bytes");
        QCOMPARE(readAll(path), large);
        QCOMPARE(entriesIn(QFileInfo(path).path()), QStringList { "settings.yaml" });
    }

    // A link that leads nowhere holds no text: the save creates what it
    // leads to, as it did before.
    void saveThroughADanglingLinkCreatesItsTarget()
    {
        const QString target = dir_->filePath(QStringLiteral("elsewhere/settings.yaml"));
        // The folder of the target exists and the target does not, so the save has to create the
        // file but no folder.
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(QDir().mkpath(QFileInfo(expectedPath()).path()));
        QVERIFY(QFile::link(target, expectedPath()));
        Settings record { QStringLiteral("wlan1"), 4000 };
        QCOMPARE(saveSettings(&record).Message, QString());
        QCOMPARE(readAll(target), QByteArray("interface: \"wlan1\"\ninterval_ms: 4000\n"));
        QCOMPARE(entriesIn(QFileInfo(expectedPath()).path()), QStringList { "settings.yaml" });
    }

    void configDirRules_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("folder"); // relative to the temporary folder; empty = error
        QTest::newRow("XDG_CONFIG_HOME") << QByteArray("@/xdg") << QByteArray("@/h") << "xdg";
        QTest::newRow("relative XDG_CONFIG_HOME is ignored")
            << QByteArray("xdg") << QByteArray("@/h") << "h/.config";
        // An empty QByteArray is not a null one. This row sets the variable to an empty text, the
        // next one removes it; both fall back to HOME.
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
        // A null value unsets the variable, and any other is set with "@" replaced by the
        // temporary folder. value is taken as a copy because replace changes it in place.
        const auto set = [&](const char* name, QByteArray value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value.replace('@', root));
        };
        set("XDG_CONFIG_HOME", xdg);
        set("HOME", home);

        const LoadedSettings loaded = loadSettings();
        // Without a usable folder there is no path either, so the load returns neither a record
        // nor a path, and a save fails too.
        if (folder.isEmpty()) {
            QVERIFY(loaded.Err);
            QVERIFY(!loaded.Record);
            QCOMPARE(loaded.Path, QString());
            Settings record;
            QVERIFY(saveSettings(&record));
            // Neither call may create something on the way, such as a folder under a relative path
            // or an empty name.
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

// The main function made here creates no application object; nothing in these tests needs an event
// loop.
QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
