/*
 * Checks how an analysis profile travels between YAML bytes, an AnalysisProfile, its file and the
 * controls of a tab. Decoding and encoding are tested on bytes in memory; loading, saving and
 * storing from the controls work on a file under a configuration folder that init renews before
 * every test. Results are compared as text: changes() lists just what differs from a new profile,
 * and outline() sums up profiles too large to print. The encoding tests read their own output
 * back, in the readable layout and in the compact one. Failed saves are judged by three things
 * together: the error or logged line, the untouched file, and the values still held in memory.
 */
#include "../support/code_unit_texts.h"
#include "../support/config_home.h"
#include "../support/special_files.h"
#include "../support/stderr_capture.h"
#include "analysis/analysis_profile.h"
#include "analysis/analysis_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>
#include <sys/stat.h>

// QTest::addColumn and QFETCH carry values through QVariant, so the layout can be a column only
// once it is a declared metatype. The macro specialises a Qt template and so has to stand outside
// any namespace, before the first use in addLayoutRows.
Q_DECLARE_METATYPE(YamlLayout)

namespace {

// The exact bytes of a saved new profile in the readable layout: key order, quotes, indentation
// and the space after each comma all count, because the tests compare whole files with it.
// Changing a default or the writer means changing this text and also the two full listings further
// down, for lone surrogates and for the compact layout.
const QByteArray defaultFileText = "range_start_hz: 2400000000\n"
                                   "range_end_hz: 2485000000\n"
                                   "slider_value: 30\n"
                                   "scenario_param: 250\n"
                                   "profile_text: \"Default analysis profile\"\n"
                                   "level_threshold_dbm: -80\n"
                                   "auto_export_minutes: 5\n"
                                   "option_b: false\n"
                                   "option_a: false\n"
                                   "optional_value_enabled: false\n"
                                   "optional_value_hz: 1000000000\n"
                                   "periods:\n"
                                   "  - name: \"Night\"\n"
                                   "    from: \"00:00\"\n"
                                   "    to: \"08:00\"\n"
                                   "  - name: \"Day\"\n"
                                   "    from: \"08:00\"\n"
                                   "    to: \"18:00\"\n"
                                   "  - name: \"Evening\"\n"
                                   "    from: \"18:00\"\n"
                                   "    to: \"00:00\"\n"
                                   "watched_channels: [1, 6, 11, 36, 40, 44, 48, 149, 153, 157, "
                                   "161]\n";

// Name, from and to are joined by bars and the periods by semicolons. A period with three empty
// texts therefore still shows as "||", two of them as "||;||", while an empty list gives an empty
// string, so lost texts and lost periods look different.
QString periodsText(const QVector<ProfileTriple>& periods)
{
    QStringList parts;
    for (const ProfileTriple& t : periods)
        parts.append(t.Name + QLatin1Char('|') + t.From + QLatin1Char('|') + t.To);
    return parts.join(QLatin1Char(';'));
}

// An empty list gives an empty string, so a profile whose channels were all removed shows up in
// changes() as "WatchedChannels=" with nothing after the sign.
QString channelsText(const QVector<qint32>& channels)
{
    QStringList parts;
    for (const qint32 c : channels)
        parts.append(QString::number(c));
    return parts.join(QLatin1Char(','));
}

// The fields that differ from a new profile, as "Field=value" in field order,
// so a table row names only what it expects to change.
QString changes(const AnalysisProfile& p)
{
    // The yardstick is a default-constructed profile, so a changed default moves both sides of a
    // comparison and goes unnoticed here. The tests that must pin a default compare literal values
    // or file text as well.
    const AnalysisProfile d;
    QStringList out;
    const auto add = [&out](bool differs, const char* name, const QString& value) {
        if (differs)
            out.append(QLatin1String(name) + QLatin1Char('=') + value);
    };
    add(p.RangeStartHz != d.RangeStartHz, "RangeStartHz", QString::number(p.RangeStartHz));
    add(p.RangeEndHz != d.RangeEndHz, "RangeEndHz", QString::number(p.RangeEndHz));
    add(p.SliderValue != d.SliderValue, "SliderValue", QString::number(p.SliderValue));
    add(p.ScenarioParam != d.ScenarioParam, "ScenarioParam", QString::number(p.ScenarioParam));
    add(p.ProfileText != d.ProfileText, "ProfileText", p.ProfileText);
    // Seventeen significant digits tell any two doubles apart, so a threshold that came back
    // slightly off cannot print like the expected one. Values that binary holds exactly stay
    // short: -72.5 prints as "-72.5".
    add(p.LevelThreshold != d.LevelThreshold, "LevelThreshold",
        QString::number(p.LevelThreshold, 'g', 17));
    add(p.AutoExportMinutes != d.AutoExportMinutes, "AutoExportMinutes",
        QString::number(p.AutoExportMinutes));
    add(p.OptionB != d.OptionB, "OptionB", p.OptionB ? "true" : "false");
    add(p.OptionA != d.OptionA, "OptionA", p.OptionA ? "true" : "false");
    add(p.OptionalValueEnabled != d.OptionalValueEnabled, "OptionalValueEnabled",
        p.OptionalValueEnabled ? "true" : "false");
    add(p.OptionalValue != d.OptionalValue, "OptionalValue", QString::number(p.OptionalValue));
    // Both lists are compared through their text forms, the same ones that are printed, so a
    // reported difference is always visible in the output.
    add(periodsText(p.Periods) != periodsText(d.Periods), "Periods", periodsText(p.Periods));
    add(channelsText(p.WatchedChannels) != channelsText(d.WatchedChannels), "WatchedChannels",
        channelsText(p.WatchedChannels));
    return out.join(QLatin1Char(' '));
}

// head, then count copies of item separated by commas, then tail.
QByteArray repeated(
    const QByteArray& head, const QByteArray& item, int count, const QByteArray& tail)
{
    QByteArray text = head;
    // Reserving up front keeps the loop from reallocating while it builds texts of about a
    // megabyte. The sum counts a comma for every item, one more than is written, since none
    // follows the last.
    text.reserve(head.size() + count * (item.size() + 1) + tail.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += item;
    }
    return text + tail;
}

// The list fields' sizes and the first items, which is what the large
// profiles below differ in.
QString outline(const AnalysisProfile& p)
{
    // Sizes are element counts, and for the text UTF-16 code units. A new profile gives "3
    // periods, 11 channels, text of 24", the 24 being the length of "Default analysis profile";
    // the rows below that leave those fields out expect exactly these numbers.
    QString text = QStringLiteral("%1 periods, %2 channels, text of %3")
                       .arg(p.Periods.size())
                       .arg(p.WatchedChannels.size())
                       .arg(p.ProfileText.size());
    // An empty list has no first element to index, so this part is left out for it.
    if (!p.Periods.isEmpty())
        text += QStringLiteral(", first period ") + p.Periods[0].Name + QLatin1Char('|')
            + p.Periods[0].From + QLatin1Char('|') + p.Periods[0].To;
    if (!p.ProfileText.isEmpty())
        text += QStringLiteral(", text starts ") + p.ProfileText.left(3);
    return text;
}

// The lines of a profile file that hold its texts.
QByteArray textLines(const QByteArray& yaml)
{
    // Lines starting with a space are the period entries of the readable layout; the compact
    // layout has all periods on the "periods:" line itself. The empty piece that split leaves
    // after the last newline matches none of the tests and is dropped.
    QByteArray lines;
    for (const QByteArray& line : yaml.split('\n')) {
        if (line.startsWith("profile_text:") || line.startsWith("periods:") || line.startsWith(' '))
            lines += line + '\n';
    }
    return lines;
}

// Each group's texts as the texts of two periods (the compact layout writes
// those in flow style), the first group's first text also as the profile
// text, written in layout and read back. The error names the first group's
// code unit and shows the lines written.
QString textsReadBack(const QVector<QVector<CodeUnitText>>& groups, YamlLayout layout)
{
    // The profile gets the texts as written and the expected one the texts as they should come
    // back; the two differ for lone surrogates. An empty result means success, otherwise it is the
    // failure message. There must be at least one group, and each group needs at least four texts,
    // as indexes 0 to 3 are read.
    AnalysisProfile profile;
    AnalysisProfile expected;
    // The member pointer picks the Written or the Read side, so both profiles are laid out alike.
    // Each group fills two periods; the second has an empty middle text, which the compact layout
    // leaves out, so the neighbours of a missing entry are covered too.
    const auto fill = [&groups](AnalysisProfile& p, QString CodeUnitText::*text) {
        p.ProfileText = groups[0][0].*text;
        p.Periods.clear();
        for (const QVector<CodeUnitText>& texts : groups) {
            p.Periods.append({ texts[1].*text, texts[2].*text, texts[3].*text });
            p.Periods.append({ texts[0].*text, QString(), texts[1].*text });
        }
    };
    fill(profile, &CodeUnitText::Written);
    fill(expected, &CodeUnitText::Read);
    // A single group is named by its own code units. A full batch of 512 reads "... and the 511
    // after it together", which names only where the batch starts.
    const QString which = groups.size() == 1 ? codeUnitsOf(groups[0][0].Written)
                                             : QStringLiteral("%1 and the %2 after it together")
                                                   .arg(codeUnitsOf(groups[0][0].Written))
                                                   .arg(groups.size() - 1);
    QByteArray yaml;
    const Error encoded = encodeAnalysisProfile(profile, &yaml, layout);
    if (encoded)
        return which + QStringLiteral(": not encoded: ") + encoded.Message;
    AnalysisProfile reread;
    // Decoding leaves a field alone when its entry is missing or null. Starting from a marker
    // makes a profile text that got lost on the way show up as "other" in the message instead of
    // as a default.
    reread.ProfileText = QStringLiteral("other");
    const Error decoded = decodeAnalysisProfile(yaml, reread);
    if (!decoded && reread.ProfileText == expected.ProfileText
        && periodsText(reread.Periods) == periodsText(expected.Periods))
        return QString();
    // A failing batch can hold 1024 periods, so both the YAML and the texts read back are cut to
    // this length to keep the message readable.
    constexpr int shownBytes = 400;
    return which + QStringLiteral(" written as ") + bytesOf(textLines(yaml).left(shownBytes))
        + (decoded ? QStringLiteral(" is refused: ") + decoded.Message
                   : QStringLiteral(" reads back as ") + escapedText(reread.ProfileText)
                    + QStringLiteral(" and periods ")
                    + escapedText(periodsText(reread.Periods).left(shownBytes)));
}

// The groups read back a batch to a file, since a file of its own for each
// group makes the test slow under the sanitizers. A batch that does not read
// back is tried again a group at a time, so that its failures name their
// code units.
void addReadBackFailures(
    ReadBackFailures& failures, const QVector<QVector<CodeUnitText>>& groups, YamlLayout layout)
{
    // All 65536 code units make 128 files per layout at this size. The last batch of a list may be
    // shorter, as mid() stops at the end.
    constexpr int batch = 512;
    for (int start = 0; start < groups.size(); start += batch) {
        const QVector<QVector<CodeUnitText>> some = groups.mid(start, batch);
        const QString together = textsReadBack(some, layout);
        if (together.isEmpty())
            continue;
        // The count tells whether the single runs found anything. This relies on add() not
        // counting the empty string that textsReadBack returns for a group that reads back.
        const int before = failures.Count;
        for (const QVector<CodeUnitText>& group : some)
            failures.add(textsReadBack({ group }, layout));
        // Every group passed alone, yet the batch failed, so the fault needs several groups in one
        // file. Without this the failure would vanish, because no single run reported it.
        if (failures.Count == before)
            failures.add(together);
    }
}

// Shared by the tests that run once for each layout; their functions fetch the column by this
// name.
void addLayoutRows()
{
    QTest::addColumn<YamlLayout>("layout");
    QTest::newRow("readable") << YamlLayout::Readable;
    QTest::newRow("compact") << YamlLayout::Compact;
}

// Just the controls that the profile operations read and write.
struct TabFixture {
    // The page owns every control created below, and the tab only points at them. Declared first,
    // the page is destroyed last and deletes its children then, so no control needs deleting by
    // hand.
    QWidget page;
    AnalysisTab tab;
    TabFixture()
    {
        tab.Page = &page;
        tab.ScenarioCombo = new QComboBox(&page);
        tab.ScenarioCombo->addItems({ "zero", "one", "two", "three" });
        tab.OptionCheckA = new QCheckBox(&page);
        tab.OptionCheckB = new QCheckBox(&page);
        tab.OptionalValueCheck = new QCheckBox(&page);
        tab.OptionalValueEdit = new QLineEdit(&page);
        // The slider stands at 30, the default of SliderValue, and the boxes start unticked like
        // the default options. A store from an untouched fixture thus changes nothing but the
        // range it is given, which the expected texts below depend on. Tests that move the slider
        // have to stay within 1 to 100, or Qt clamps the value.
        tab.ParamSlider = new QSlider(&page);
        tab.ParamSlider->setRange(1, 100);
        tab.ParamSlider->setValue(30);
    }
};

} // namespace

// Qt Test runs each private slot as a test and takes the rows for it from the slot of the same
// name ending in _data. A failed QVERIFY or QCOMPARE returns from the function it stands in, so
// later checks may rely on earlier ones, such as a pointer tested before it is dereferenced.
class TestAnalysisProfile : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> dir_;
    // Spelled out here instead of asking analysisProfilePath, so that comparing a loaded path with
    // it checks the location too. It can be called only after init has filled dir_.
    QString expectedPath() const
    {
        return dir_->filePath(QStringLiteral("config/Wi-Fi Analyser/analysis_profile.yaml"));
    }

private slots:
    // Runs before every test and every data row. Tests leave files, folders and pipes at the
    // profile's path, and some unset XDG_CONFIG_HOME and HOME, so a new folder and environment are
    // needed each time.
    void init() { QVERIFY(useFreshConfigHome(dir_)); }

    void firstRunWritesTheDefaults()
    {
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QVERIFY(loaded.Profile);
        QCOMPARE(loaded.Path, expectedPath());
        QCOMPARE(changes(*loaded.Profile), QString());
        // The comparison above holds for any defaults, since it measures against a new profile.
        // These literals pin the values themselves.
        QCOMPARE(loaded.Profile->RangeStartHz, 2400000000ULL);
        QCOMPARE(loaded.Profile->RangeEndHz, 2485000000ULL);
        QCOMPARE(loaded.Profile->SliderValue, 30);
        QCOMPARE(loaded.Profile->AutoExportMinutes, 5);
        QCOMPARE(readAll(expectedPath()), defaultFileText);

        const QFileInfo file(expectedPath());
        checkUserFilePermissions(file);

        // A second run reads what the first one wrote and leaves it as it is.
        const LoadedProfile again = loadAnalysisProfile();
        QVERIFY(!again.Err);
        QCOMPARE(changes(*again.Profile), QString());
        QCOMPARE(readAll(expectedPath()), defaultFileText);
    }

    // Columns are the YAML, the expected difference from a new profile, and whether an error is
    // reported. The last two are independent: a refused entry keeps its default and sets the
    // error, while the good entries around it still apply. A syntax error is different: nothing
    // applies, not even entries that stand before it.
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<bool>("fails");

        QTest::newRow("empty") << QByteArray() << "" << false;
        QTest::newRow("only the slider")
            << QByteArray("slider_value: 45\n") << "SliderValue=45" << false;
        // Keys are matched with their case, so "Slider_Value" counts as unknown just like
        // "colour". Neither is an error, and the known key after them is still read.
        QTest::newRow("unknown keys ignored")
            << QByteArray("colour: red\nSlider_Value: 9\nnested: {a: [1, 2]}\noption_a: true\n")
            << "OptionA=true" << false;
        QTest::newRow("null entries keep the defaults")
            << QByteArray("slider_value:\nperiods: ~\nprofile_text: null\n") << "" << false;
        QTest::newRow("every field") << QByteArray(
            "range_start_hz: 5150000000\nrange_end_hz: 5850000000\nslider_value: -7\n"
            "scenario_param: 800\nprofile_text: Lab\nlevel_threshold_dbm: -72.5\n"
            "auto_export_minutes: 0\noption_b: true\noption_a: True\n"
            "optional_value_enabled: TRUE\noptional_value_hz: 2412500000\n"
            "periods: [{name: All, from: \"00:00\", to: \"00:00\"}]\nwatched_channels: []\n")
                                     << "RangeStartHz=5150000000 RangeEndHz=5850000000 "
                                        "SliderValue=-7 ScenarioParam=800 ProfileText=Lab "
                                        "LevelThreshold=-72.5 AutoExportMinutes=0 OptionB=true "
                                        "OptionA=true OptionalValueEnabled=true "
                                        "OptionalValue=2412500000 Periods=All|00:00|00:00 "
                                        "WatchedChannels="
                                     << false;
        // This is 2^64 - 1, the most a quint64 holds. The row for 64 bits below goes one higher
        // and must be refused, not wrapped to 0.
        QTest::newRow("largest Hz") << QByteArray("range_end_hz: 18446744073709551615\n")
                                    << "RangeEndHz=18446744073709551615" << false;
        // Read as octal, 0100 would be 64 and 010 would be 8; the expected 100 and 10 rule that
        // out.
        QTest::newRow("leading zeros are decimal")
            << QByteArray("range_start_hz: 0100\nslider_value: 010\n")
            << "RangeStartHz=100 SliderValue=10" << false;
        QTest::newRow("Hz beyond 64 bits")
            << QByteArray("range_end_hz: 18446744073709551616\nslider_value: 1\n")
            << "SliderValue=1" << true;
        QTest::newRow("negative Hz")
            << QByteArray("range_start_hz: -1\noption_b: true\n") << "OptionB=true" << true;
        QTest::newRow("hexadecimal Hz") << QByteArray("optional_value_hz: 0x10\n") << "" << true;
        QTest::newRow("fractional Hz") << QByteArray("optional_value_hz: 1.5\n") << "" << true;
        QTest::newRow("quoted number is a text")
            << QByteArray("slider_value: \"45\"\nrange_start_hz: '1'\n") << "" << true;
        // A number tagged !!str is still taken as 45, whereas the bare "!" turns 800 into a text,
        // which a number field refuses. One document thus yields both a changed slider and an
        // error.
        QTest::newRow("only the non-specific tag makes a text")
            << QByteArray("slider_value: !!str 45\nscenario_param: ! 800\n") << "SliderValue=45"
            << true;
        // 2147483648 is 2^31, one more than a signed 32-bit integer can hold.
        QTest::newRow("slider beyond 32 bits")
            << QByteArray("slider_value: 2147483648\n") << "" << true;
        QTest::newRow("threshold not finite")
            << QByteArray("level_threshold_dbm: .nan\nauto_export_minutes: 3\n")
            << "AutoExportMinutes=3" << true;
        QTest::newRow("threshold with a comma")
            << QByteArray("level_threshold_dbm: \"-72,5\"\n") << "" << true;
        QTest::newRow("yes is not a bool")
            << QByteArray("option_a: yes\noption_b: on\n") << "" << true;
        QTest::newRow("text as a list")
            << QByteArray("profile_text: [a, b]\nslider_value: 2\n") << "SliderValue=2" << true;
        QTest::newRow("periods as a text") << QByteArray("periods: always\nwatched_channels: [3]\n")
                                           << "WatchedChannels=3" << true;
        // One bad item refuses the whole list. The first period here is well formed, yet the
        // default periods stay, so a half-read list never replaces them. The channels row with
        // "six" in it follows the same rule.
        QTest::newRow("a period that is not a mapping")
            << QByteArray("periods: [{name: a, from: b, to: c}, x]\n") << "" << true;
        QTest::newRow("a period text that is a list")
            << QByteArray("periods: [{name: [a], from: b, to: c}]\n") << "" << true;
        QTest::newRow("a period without its texts")
            << QByteArray("periods: [{name: a}]\n") << "Periods=a||" << false;
        QTest::newRow("a channel that is a text")
            << QByteArray("watched_channels: [1, six, 11]\nslider_value: 3\n") << "SliderValue=3"
            << true;
        QTest::newRow("channels as a mapping")
            << QByteArray("watched_channels: {a: 1}\n") << "" << true;
        QTest::newRow("invalid YAML") << QByteArray("slider_value: [unclosed\n") << "" << true;
        // As earlier versions read them.
        QTest::newRow("null pairs in a flow list")
            << QByteArray("slider_value: 4\nperiods: [:, :]\n") << "SliderValue=4 Periods=||;||"
            << false;
        // The literal is split because a hexadecimal escape takes in every hex digit after it:
        // written in one piece, "\x01b" would be the single character 0x1b.
        QTest::newRow("raw control character")
            << QByteArray("slider_value: 4\nprofile_text: a\x01" "b\n")
            << QString::fromUtf16(u"SliderValue=4 ProfileText=a\u0001b") << false;
        QTest::newRow("tab indentation")
            << QByteArray("slider_value: 4\n\toption_a: true\n") << "" << true;
        QTest::newRow("scalar document") << QByteArray("hello\n") << "" << true;
        QTest::newRow("sequence document") << QByteArray("- slider_value\n- 4\n") << "" << true;
        // Hostile depth must end in an error and not in an exhausted stack. This row nests 100000
        // flow lists and the next 20000 block lists; the last row of the table shows that 60
        // levels, even under an ignored key, are still accepted.
        QTest::newRow("deep flow nesting") << QByteArray(100000, '[') << "" << true;
        QTest::newRow("deep block sequences")
            << QByteArray("slider_value: 4\nperiods:\n") + QByteArray("- ").repeated(20000) + "x\n"
            << "" << true;
        // An alias takes the type its place asks for: *s is the text "9" as a name and the number
        // 9 for the slider. The anchored period has no "to", hence "A|1|". The anchors sit under
        // an unknown key, which is ignored as a field but still defines them.
        QTest::newRow("aliases read as what they name")
            << QByteArray("defs: [&p {name: A, from: \"1\"}, &c [3, 4], &s 9]\n"
                          "periods: [*p, {name: *s}, *p]\nwatched_channels: *c\nslider_value: *s\n")
            << "SliderValue=9 Periods=A|1|;9||;A|1| WatchedChannels=3,4" << false;
        // The mapping has 1101 keys, the name and k0 to k1099. Naming it 2000 times takes about
        // 6000 bytes but stands for some 2.2 million entries, so the list is refused while the
        // slider beside it is read.
        QByteArray wide = "wide: &w {name: x";
        for (int i = 0; i < 1100; ++i)
            wide += ", k" + QByteArray::number(i) + ": 1";
        QTest::newRow("aliases that repeat too much")
            << wide + "}\nslider_value: 6\n" + repeated("periods: [", "*w", 2000, "]\n")
            << "SliderValue=6" << true;
        // Following this alias would never end, since the list contains itself. It has to be
        // reported as an error for periods alone, leaving the slider usable.
        QTest::newRow("an alias inside its own anchor")
            << QByteArray("periods: &p [*p]\nslider_value: 5\n") << "SliderValue=5" << true;
        // The rule holds at both levels: the top mapping keeps slider 1, and the period keeps the
        // name "a".
        QTest::newRow("a key given twice: the first counts")
            << QByteArray("slider_value: 1\nslider_value: 2\nperiods: [{name: a, name: b}]\n")
            << "SliderValue=1 Periods=a||" << false;
        QTest::newRow("nesting within the limit") << QByteArray("slider_value: 4\nextra: ")
                + QByteArray(60, '[') + QByteArray(60, ']') + "\n"
                                                  << "SliderValue=4" << false;
    }
    void decodes()
    {
        QFETCH(QByteArray, yaml);
        QFETCH(QString, changed);
        QFETCH(bool, fails);
        AnalysisProfile profile;
        const Error err = decodeAnalysisProfile(yaml, profile);
        // The message is printed if the outcome is not the expected one; for a row that should
        // fail but did not, it is empty.
        QVERIFY2(err.isError() == fails, qPrintable(err.Message));
        // Checked for failing rows too, as this is what proves that a refused entry left its field
        // at the default.
        QCOMPARE(changes(profile), changed);
    }

    // A profile edited in a Latin-1 editor, as earlier versions read it:
    // everything it holds loads, and Start saves it again with its values.
    void customProfileWithALatin1CommentSurvivesStart()
    {
        // The bytes 0xfc and 0xe4 are ü and ä in Latin-1, and followed by plain letters they are
        // not valid UTF-8. They stand in a comment, in the profile text and in period names. The
        // line holding just a tab between two periods must not break the list either.
        const QByteArray yaml = "# Messung B\xfcro, 2. Stock\n"
                                "range_start_hz: 5170000000\n"
                                "range_end_hz: 5330000000\n"
                                "level_threshold_dbm: -67.5\n"
                                "profile_text: \"B\xfcro\"\n"
                                "periods:\n"
                                "  - name: \"Fr\xfch\"\n"
                                "    from: \"06:00\"\n"
                                "    to: \"14:00\"\n"
                                "\t\n"
                                "  - name: \"Sp\xe4t\"\n"
                                "    from: \"14:00\"\n"
                                "    to: \"06:00\"\n"
                                "watched_channels: [36, 40, 44, 48]\n";
        writeAll(expectedPath(), yaml);
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        const QString expected = QString::fromUtf16(
            u"RangeStartHz=5170000000 RangeEndHz=5330000000 ProfileText=B\u00fcro "
            u"LevelThreshold=-67.5 Periods=Fr\u00fch|06:00|14:00;Sp\u00e4t|14:00|06:00 "
            u"WatchedChannels=36,40,44,48");
        QCOMPARE(changes(*loaded.Profile), expected);

        TabFixture f;
        f.tab.Profile = loaded.Profile;
        StderrCapture capture;
        // The range passed in is the one the file already holds, and the fixture's controls match
        // the defaults, so the stored profile has to equal the loaded one. Nothing on stderr means
        // that the save neither failed nor kept a copy of the old text.
        storeProfileFromControls(f.tab, 5170000000ULL, 5330000000ULL);
        QCOMPARE(capture.text(), QByteArray());
        AnalysisProfile saved;
        const Error reread = decodeAnalysisProfile(readAll(expectedPath()), saved);
        QVERIFY2(!reread, qPrintable(reread.Message));
        QCOMPARE(changes(saved), expected);
    }

    // A profile that was read within the read limit is saved within it, so
    // the next start reads it again: the largest lists and texts that a file
    // of the limit holds, written as tightly as YAML allows.
    void largeProfilesAreReadBackAfterSaving_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QString>("loaded");
        // Each "{}" and its comma take 3 bytes, so 349000 of them with the key come to 1047011
        // bytes, just below the limit of 1048576.
        QTest::newRow("349000 empty periods in flow style") << repeated("periods: [", "{}", 349000,
            "]\n") << "349000 periods, 11 channels, text of 24, first period ||, text starts Def";
        QTest::newRow("periods with null texts")
            << repeated("periods: [", "{name: ~,to: null}", 55000, "]\n")
            << "55000 periods, 11 channels, text of 24, first period ||, text starts Def";
        // The readable layout needs 56 bytes over three lines for such a period, 1288000 for all
        // of them, which is too much. The compact one needs 40 with the comma, 920000 in all, and
        // fits.
        QTest::newRow("periods with plain texts in block style")
            << "periods:\n"
                + QByteArray("- {name: Day shift, from: 08:00, to: 18:00}\n").repeated(23000)
            << "23000 periods, 11 channels, text of 24, first period Day shift|08:00|18:00, "
               "text starts Def";
        // Two bytes per channel with its comma make about 1046000. A space after each comma, as in
        // the readable layout, would add another 523000 and pass the limit.
        QTest::newRow("523000 channels in flow style")
            << repeated("watched_channels: [", "1", 523000, "]\n")
            << "3 periods, 523000 channels, text of 24, first period Night|00:00|08:00, "
               "text starts Def";
        // Within double quotes each of these characters needs a backslash, which doubles a million
        // bytes. The save fits only if the writer picks single quotes. The next row asks the same
        // for backslashes.
        QTest::newRow("text of double quotes in single quotes")
            << "profile_text: '" + QByteArray(1000000, '"') + "'\n"
            << "3 periods, 11 channels, text of 1000000, first period Night|00:00|08:00, "
               "text starts \"\"\"";
        QTest::newRow("text of backslashes in plain style")
            << "profile_text: a" + QByteArray(1000000, '\\') + "\n"
            << "3 periods, 11 channels, text of 1000001, first period Night|00:00|08:00, "
               "text starts a\\\\";
        // The opposite case: in single quotes each of these must be doubled, making 51 bytes of
        // every 31-byte item and about 1.68 million in all. No single quoting style suits all
        // three rows, so the writer has to choose by the text.
        QTest::newRow("periods of single quotes in double quotes")
            << repeated("periods: [", "{name: \"" + QByteArray(20, '\'') + "\"}", 33000, "]\n")
            << "33000 periods, 11 channels, text of 24, first period "
                + QString(20, QLatin1Char('\'')) + "||, text starts Def";
    }
    void largeProfilesAreReadBackAfterSaving()
    {
        QFETCH(QByteArray, yaml);
        QFETCH(QString, loaded);
        // Guards the rows themselves: a larger file would be refused when loaded and would say
        // nothing about saving.
        QVERIFY(yaml.size() <= 1048576);
        writeAll(expectedPath(), yaml);
        const LoadedProfile first = loadAnalysisProfile();
        QVERIFY2(!first.Err, qPrintable(first.Err.Message));
        QCOMPARE(outline(*first.Profile), loaded);

        QVERIFY(!saveAnalysisProfile(*first.Profile));
        // The saved file must stay within the same limit, or the load that follows would refuse
        // what this program wrote.
        QVERIFY2(QFileInfo(expectedPath()).size() <= 1048576,
            qPrintable(QString::number(QFileInfo(expectedPath()).size())));
        const LoadedProfile again = loadAnalysisProfile();
        QVERIFY2(!again.Err, qPrintable(again.Err.Message));
        QCOMPARE(outline(*again.Profile), loaded);
        // The outline shows only sizes and first items; this compares the entire contents of the
        // two loads.
        QCOMPARE(changes(*again.Profile), changes(*first.Profile));
    }

    // What a file within the read limit can hold but no save could write
    // within it loads as written. Start goes on with it: its save is logged
    // as too large and the user's file stays byte for byte as it was.
    void entryTooLargeToSaveAgainLoadsAndFailsTheSave_data()
    {
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QByteArray>("logged");
        // The alias takes 3 bytes in the file, but a save writes the name out each time: 1009
        // bytes per period with its comma, 2018000 for 2000 of them. The other 318 bytes of the
        // logged size are the rest of the profile.
        QTest::newRow("periods repeated through aliases")
            << "named: &p {name: " + QByteArray(1000, 'n') + "}\nslider_value: 45\n"
                + repeated("periods: [", "*p", 2000, "]\n")
            << "2000 periods, 11 channels, text of 24, first period " + QString(1000, 'n')
                + "||, text starts Def"
            << QByteArray("the text would be 2018318 bytes");
        // A pair "to: a" inside a flow list is a mapping of its own without braces. Saved as "{to:
        // a}" with a comma it takes 8 bytes, so 150000 of them come to 1200000.
        QTest::newRow("periods as single pairs in a flow list")
            << "slider_value: 45\n" + repeated("periods: [", "to: a", 150000, "]\n")
            << "150000 periods, 11 channels, text of 24, first period ||a, text starts Def"
            << QByteArray("the text would be 1200318 bytes");
        // A raw tab is one byte in the file but is saved as the two bytes of "\t", so 600000 tabs
        // become 1200000 bytes.
        QTest::newRow("tabs that a save escapes")
            << "slider_value: 45\nprofile_text: a" + QByteArray(600000, '\t') + "b\n"
                + repeated("watched_channels: [", "7", 3, "]\n")
            << "3 periods, 3 channels, text of 600002, first period Night|00:00|08:00, "
               "text starts a\t\t"
            << QByteArray("the text would be 1200377 bytes");
        // The tabs grow to 600000 bytes and the channels take 540000 with their commas. Either
        // would fit alone; the sum does not, so the size must be judged on the whole text and not
        // entry by entry.
        QTest::newRow("two entries that fit only one at a time")
            << "slider_value: 45\nprofile_text: a" + QByteArray(300000, '\t') + "b\n"
                + repeated("watched_channels: [", "1", 270000, "]\n")
            << "3 periods, 270000 channels, text of 300002, first period Night|00:00|08:00, "
               "text starts a\t\t"
            << QByteArray("the text would be 1140371 bytes");
    }
    void entryTooLargeToSaveAgainLoadsAndFailsTheSave()
    {
        QFETCH(QByteArray, yaml);
        QFETCH(QString, loaded);
        QFETCH(QByteArray, logged);
        QVERIFY(yaml.size() <= 1048576);
        writeAll(expectedPath(), yaml);
        const LoadedProfile first = loadAnalysisProfile();
        QVERIFY2(!first.Err, qPrintable(first.Err.Message));
        QCOMPARE(first.Profile->SliderValue, 45);
        QCOMPARE(outline(*first.Profile), loaded);

        TabFixture f;
        f.tab.Profile = first.Profile;
        StderrCapture capture;
        storeProfileFromControls(f.tab, 10, 20);
        const QList<QByteArray> lines = capture.text().split('\n');
        // One logged line ends in a newline, so splitting gives that line and an empty piece. Any
        // further message would raise the number.
        QCOMPARE(lines.size(), 2);
        const QByteArray expected
            = "The analysis profile was not saved: cannot write the analysis profile "
            + expectedPath().toUtf8() + ": " + logged
            + ", more than the 1048576 bytes that are read back";
        // Only the end is compared, which leaves room for whatever the log puts before the
        // message.
        QVERIFY2(lines[0].endsWith(expected), lines[0].constData());
        QCOMPARE(readAll(expectedPath()), yaml);
        QCOMPARE(outline(*f.tab.Profile), loaded);
        // The failed save does not undo the store: the profile in memory already has the new
        // range, and the analysis goes on with it.
        QCOMPARE(f.tab.Profile->RangeStartHz, 10ULL);
    }

    // Start goes on when its save would be too large to read back: the line
    // is logged and the file in place stays as it was.
    void saveBeyondTheReadLimitKeepsTheOldFile()
    {
        const QByteArray old = "slider_value: 45\n";
        writeAll(expectedPath(), old);
        TabFixture f;
        f.tab.Profile = std::make_shared<AnalysisProfile>();
        // The letters need no escaping, so the text adds exactly 1100000 of the 1100402 bytes in
        // the expected message and exceeds the limit in any layout.
        f.tab.Profile->ProfileText = QString(1100000, QLatin1Char('a'));
        StderrCapture capture;
        storeProfileFromControls(f.tab, 10, 20);
        const QList<QByteArray> lines = capture.text().split('\n');
        QCOMPARE(lines.size(), 2);
        const QByteArray expected
            = "The analysis profile was not saved: cannot write the analysis profile "
            + expectedPath().toUtf8()
            + ": the text would be 1100402 bytes, more than the 1048576 bytes that are read back";
        QVERIFY2(lines[0].endsWith(expected), lines[0].constData());
        QCOMPARE(readAll(expectedPath()), old);
        QCOMPARE(f.tab.Profile->RangeStartHz, 10ULL);
    }

    // The layout that a save falls back to: every text reads back as
    // itself, wherever it stands.
    void compactLayoutReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        // Written plain, many of these would come back as something else: a null, a mapping, a
        // comment, an alias or a tag, or with their outer spaces gone. Others, such as "a:b" or
        // "-x", differ from those by a single character. The percent encoding keeps control
        // characters out of the row names.
        for (const char* text : { "", "null", "Null", "NULL", "~", "true", "123", "0x10", "a: b",
                 "a:", "a:b", "#x", "a #b", "- x", "-x", " lead", "trail ", "x, y", "x,y", "[x]",
                 "{y}", "&a", "*a", "!tag", "'q'", "\"q\"", "it's", "back\\slash", "%1", "@x",
                 "`x`", "?x", "|x", ">x", "line\nbreak", "tab\there", "bell\a", "00:00",
                 "Day shift", "a  b", "x.", "a\" 'b" })
            QTest::newRow(
                QByteArray(text).toPercentEncoding(" \"'\\:#~-[]{}&*!%@`?|>,.").constData())
                << QString::fromUtf8(text);
        QTest::newRow("non-ASCII letters") << QString::fromUtf8(u8"Caf\u00e9 \u00fcber");
        // YAML 1.1 counts U+2028, U+2029 and U+0085 as line breaks, and U+FEFF is the byte order
        // mark; left raw, they could be folded or dropped.
        QTest::newRow("separators") << QString::fromUtf8(u8"a\u2028b\u2029c\u0085d\ufeffe");
        QTest::newRow("emoji") << QString::fromUtf8(u8"\U0001F4F6 x");
        // Built from a QChar because a C string would end at the NUL.
        QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("x");
    }
    void compactLayoutReadsBack()
    {
        QFETCH(QString, text);
        AnalysisProfile profile;
        profile.ProfileText = text;
        // The text stands in all three places of one period and then alone between two empty ones,
        // so it is tried with and without neighbours.
        profile.Periods = { { text, text, text }, { QString(), text, QString() } };
        QByteArray yaml;
        QVERIFY(!encodeAnalysisProfile(profile, &yaml, YamlLayout::Compact));
        AnalysisProfile reread;
        // Matters most for the empty row: an empty text written as nothing at all would read as
        // null and leave this marker in place.
        reread.ProfileText = QStringLiteral("other");
        const Error err = decodeAnalysisProfile(yaml, reread);
        QVERIFY2(!err, qPrintable(err.Message + QLatin1Char('\n') + QString::fromUtf8(yaml)));
        QCOMPARE(reread.ProfileText, text);
        QCOMPARE(periodsText(reread.Periods), periodsText(profile.Periods));
    }

    // Every UTF-16 code unit, wherever a text holds it, reads back in both
    // layouts; a surrogate without its partner as the replacement character.
    // In the compact layout the periods are written in flow style, where
    // fewer characters can be written plain.
    void everyCodeUnitReadsBack_data() { addLayoutRows(); }
    void everyCodeUnitReadsBack()
    {
        QFETCH(YamlLayout, layout);
        QVector<QVector<CodeUnitText>> groups;
        // The counter is an int on purpose of the bound: a char16_t would wrap from 0xffff to 0
        // and the loop would never end.
        for (int unit = 0; unit <= 0xffff; ++unit)
            groups.append(textsHolding(char16_t(unit)));
        ReadBackFailures failures;
        addReadBackFailures(failures, groups, layout);
        QVERIFY2(failures.Count == 0, qPrintable(failures.summary()));
    }

    void surrogatePairsReadBack_data() { addLayoutRows(); }
    void surrogatePairsReadBack()
    {
        QFETCH(YamlLayout, layout);
        QVector<QVector<CodeUnitText>> groups;
        // A complete pair must come back as itself, while its halves, met one at a time in the
        // test above, come back as the replacement character.
        for (const QString& pair : surrogatePairs())
            groups.append(textsHolding(pair, pair));
        ReadBackFailures failures;
        addReadBackFailures(failures, groups, layout);
        QVERIFY2(failures.Count == 0, qPrintable(failures.summary()));
    }

    // The next start reads the file again: the surrogates are saved as the
    // replacement character.
    void loneSurrogatesAreSavedAsTheReplacementCharacter()
    {
        AnalysisProfile profile;
        profile.ProfileText = QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b");
        // The last text holds two high halves and a low one. The first high half has no partner
        // and is replaced; the second pairs with the low half to U+10FFFF, the bytes f4 8f bf bf.
        // Replacing code units without looking at the next would destroy that pair.
        profile.Periods = { { QString(QChar(0xdfff)), QStringLiteral("08:00"),
            QString(QChar(0xdbff)) + QChar(0xdbff) + QChar(0xdfff) } };
        QVERIFY(!saveAnalysisProfile(profile));
        // The literal for the profile text is broken before the "b", which would otherwise be read
        // as another digit of the escape \xbd.
        QCOMPARE(readAll(expectedPath()),
            QByteArray("range_start_hz: 2400000000\n"
                       "range_end_hz: 2485000000\n"
                       "slider_value: 30\n"
                       "scenario_param: 250\n"
                       "profile_text: \"a\xef\xbf\xbd"
                       "b\"\n"
                       "level_threshold_dbm: -80\n"
                       "auto_export_minutes: 5\n"
                       "option_b: false\n"
                       "option_a: false\n"
                       "optional_value_enabled: false\n"
                       "optional_value_hz: 1000000000\n"
                       "periods:\n"
                       "  - name: \"\xef\xbf\xbd\"\n"
                       "    from: \"08:00\"\n"
                       "    to: \"\xef\xbf\xbd\xf4\x8f\xbf\xbf\"\n"
                       "watched_channels: [1, 6, 11, 36, 40, 44, 48, 149, 153, 157, 161]\n"));
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QCOMPARE(changes(*loaded.Profile),
            QString::fromUtf8("ProfileText=a\xef\xbf\xbd"
                              "b Periods=\xef\xbf\xbd|08:00|\xef\xbf\xbd\xf4\x8f\xbf\xbf"));
    }

    void compactLayoutOfLoneSurrogates()
    {
        AnalysisProfile profile;
        profile.ProfileText = QStringLiteral("\\") + QChar(0xdc00);
        profile.Periods
            = { { QString(QChar(0xd800)), QString(), QStringLiteral("x") + QChar(0xdc00) } };
        QByteArray yaml;
        QVERIFY(!encodeAnalysisProfile(profile, &yaml, YamlLayout::Compact));
        // Shows the choice of quotes after the replacement: the text with a backslash goes into
        // single quotes, where it needs no escape, and the others into double quotes. The empty
        // "from" is left out and reads back as empty.
        QCOMPARE(textLines(yaml),
            QByteArray("profile_text: '\\\xef\xbf\xbd'\n"
                       "periods: [{name: \"\xef\xbf\xbd\",to: \"x\xef\xbf\xbd\"}]\n"));
        AnalysisProfile reread;
        const Error err = decodeAnalysisProfile(yaml, reread);
        QVERIFY2(!err, qPrintable(err.Message));
        QCOMPARE(changes(reread),
            QString::fromUtf8("ProfileText=\\\xef\xbf\xbd Periods=\xef\xbf\xbd||x\xef\xbf\xbd"));
    }

    void compactLayoutOfTheDefaults()
    {
        QByteArray yaml;
        QVERIFY(!encodeAnalysisProfile(AnalysisProfile(), &yaml, YamlLayout::Compact));
        // Only the texts and the lists differ from the readable layout: quotes go where plain
        // style will do, even for times inside a flow mapping, and no space follows a comma
        // between items. The remaining lines are the same in both.
        QCOMPARE(yaml,
            QByteArray("range_start_hz: 2400000000\n"
                       "range_end_hz: 2485000000\n"
                       "slider_value: 30\n"
                       "scenario_param: 250\n"
                       "profile_text: Default analysis profile\n"
                       "level_threshold_dbm: -80\n"
                       "auto_export_minutes: 5\n"
                       "option_b: false\n"
                       "option_a: false\n"
                       "optional_value_enabled: false\n"
                       "optional_value_hz: 1000000000\n"
                       "periods: [{name: Night,from: 00:00,to: 08:00},{name: Day,from: "
                       "08:00,to: 18:00},{name: Evening,from: 18:00,to: 00:00}]\n"
                       "watched_channels: [1,6,11,36,40,44,48,149,153,157,161]\n"));
    }

    void fileWithOneKeyLoadsTheRestAsDefaults()
    {
        writeAll(expectedPath(), "slider_value: 45\n");
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QCOMPARE(changes(*loaded.Profile), QStringLiteral("SliderValue=45"));
        // Loading alone writes nothing back.
        QCOMPARE(readAll(expectedPath()), QByteArray("slider_value: 45\n"));
    }

    void undecodableFileGivesWhatDecodedAndTheError()
    {
        const QByteArray text = "slider_value: 12\nrange_start_hz: -5\n";
        writeAll(expectedPath(), text);
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY(loaded.Err);
        QVERIFY2(loaded.Err.Message.contains(QStringLiteral("range_start_hz")),
            qPrintable(loaded.Err.Message));
        // A file that was read but did not decode still gives a profile, here with the good slider
        // value. One that could not be read gives none, as unreadableFileIsLeftAlone checks.
        QVERIFY(loaded.Profile);
        QCOMPARE(changes(*loaded.Profile), QStringLiteral("SliderValue=12"));
        QCOMPARE(readAll(expectedPath()), text);
    }

    // A profile that did not decode is kept beside it before a save
    // replaces it, never over an earlier copy of another text, and never
    // into a pipe: then the file stays and the save says why.
    void saveKeepsAProfileThatDoesNotDecode_data()
    {
        // Columns are what already lies at the ".unreadable" name, the file expected to hold the
        // copy, and the expected error, in which "@" stands for the profile's path because that is
        // known only once init has run.
        QTest::addColumn<QString>("atTheCopy");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing there") << ""
                                       << "analysis_profile.yaml.unreadable"
                                       << "";
        QTest::newRow("an earlier copy of another text") << "earlier copy"
                                                         << "analysis_profile.yaml.unreadable.2"
                                                         << "";
        QTest::newRow("a pipe")
            << "pipe"
            << ""
            << "cannot write the analysis profile @: it could not be read in full and cannot be "
               "kept as @.unreadable: it is not a regular file but a pipe";
    }
    void saveKeepsAProfileThatDoesNotDecode()
    {
        QFETCH(QString, atTheCopy);
        QFETCH(QString, copy);
        QFETCH(QString, error);
        const QString path = expectedPath();
        const QString folder = QFileInfo(path).path();
        // The unclosed list is a syntax error, so nothing decodes and the loaded profile is all
        // defaults. That is why the saved file is later compared with defaultFileText, without the
        // 45.
        const QByteArray text = "slider_value: 45\nwatched_channels: [1, 6, 11\n";
        writeAll(path, text);
        if (atTheCopy == "earlier copy")
            writeAll(path + ".unreadable", "slider_value: [\n");
        else if (atTheCopy == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path + ".unreadable").constData(), 0644), 0);
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY(loaded.Err);

        // Started after the load, so that what is compared below comes from the save alone.
        StderrCapture capture;
        const Error saved = saveAnalysisProfile(*loaded.Profile);
        const QByteArray logged = capture.text();

        // With no error expected both sides are empty, so this line also checks that the save
        // succeeded.
        QCOMPARE(saved.Message, error.replace('@', path));
        // If no copy can be kept, the save must not go on: the profile keeps its text and nothing
        // is logged. Of the pipe only the kind is checked, as reading it would wait for a writer.
        if (!error.isEmpty()) {
            QCOMPARE(logged, QByteArray());
            QCOMPARE(readAll(path), text);
            QCOMPARE(shapeOf(path + ".unreadable"), QStringLiteral("pipe"));
            return;
        }
        QVERIFY2(logged.endsWith(" so its text is kept in " + folder.toUtf8() + "/" + copy.toUtf8()
                     + " before it is replaced\n"),
            logged.constData());
        QCOMPARE(readAll(folder + "/" + copy), text);
        QCOMPARE(readAll(path), defaultFileText);
        if (atTheCopy == "earlier copy")
            QCOMPARE(readAll(path + ".unreadable"), QByteArray("slider_value: [\n"));
    }

    void unknownKeyIsDroppedAtTheNextSave()
    {
        writeAll(expectedPath(), "colour: red\nslider_value: 45\n");
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        QVERIFY(!saveAnalysisProfile(*loaded.Profile));
        const QByteArray saved = readAll(expectedPath());
        QVERIFY(!saved.contains("colour"));
        // The leading newline makes sure that this is a whole line of a rewritten file, which
        // starts with the range, and not the old text left in place, where the key would follow
        // "colour".
        QVERIFY(saved.contains("\nslider_value: 45\n"));
    }

    void periodsAndChannelsSurviveLoadAndSave()
    {
        // The quoted texts look like a null, a mapping, a comment, a number or a list, so a save
        // that dropped the quotes would change them. Inside double quotes "\n" is a YAML escape
        // for a line break. The channels are stored unchecked up to the largest 32-bit value,
        // negative and zero included.
        writeAll(expectedPath(),
            "periods:\n"
            "  - {name: \"null\", from: \"a: b\", to: \"#x\"}\n"
            "  - {name: Caf\xc3\xa9, from: '', to: \"line\\nbreak\"}\n"
            "  - {name: \"123\", from: \"~\", to: \"- x\"}\n"
            "  - {name: four, from: \"[x]\", to: \"'q'\"}\n"
            "watched_channels: [14, -3, 0, 165, 2147483647]\n");
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY2(!loaded.Err, qPrintable(loaded.Err.Message));
        const QString expected = QString::fromUtf8(
            "Periods=null|a: b|#x;Caf\xc3\xa9||line\nbreak;123|~|- x;four|[x]|'q' "
            "WatchedChannels=14,-3,0,165,2147483647");
        QCOMPARE(changes(*loaded.Profile), expected);

        QVERIFY(!saveAnalysisProfile(*loaded.Profile));
        const LoadedProfile reread = loadAnalysisProfile();
        QVERIFY2(!reread.Err, qPrintable(reread.Err.Message));
        QCOMPARE(changes(*reread.Profile), expected);
    }

    void unreadableFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("larger than 1 MiB") << "large";
        QTest::newRow("pipe") << "pipe";
    }
    void unreadableFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        const QString path = expectedPath();
        QByteArray large;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("large")) {
            // The slider line takes 17 bytes and the comment a full MiB, so the file is 17 bytes
            // over the limit. Its YAML is valid, which leaves size as the only ground for refusing
            // it.
            large = "slider_value: 45\n" + QByteArray(1024 * 1024, '#');
            writeAll(path, large);
        } else {
            // mkfifo does not create missing folders, so the parent has to be made first. A load
            // that simply opened the pipe would wait for a writer and hang the test.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        }

        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY(loaded.Err);
        QVERIFY(!loaded.Profile);
        QCOMPARE(loaded.Path, path);
        if (kind == QLatin1String("folder"))
            QCOMPARE(loaded.Err.Message,
                QStringLiteral("cannot read the analysis profile: ") + path
                    + QStringLiteral(" is not a regular file but a folder"));
        // Nor does a later save replace it.
        QVERIFY(saveAnalysisProfile(AnalysisProfile()));

        const QFileInfo info(path);
        if (kind == QLatin1String("folder"))
            QVERIFY(info.isDir());
        else if (kind == QLatin1String("large"))
            QCOMPARE(readAll(path), large);
        else
            QVERIFY(!info.isFile() && info.exists());
        // The folder must hold nothing but the entry itself: no copy and no temporary file left by
        // the refused save. QDir::System is needed for the pipe to be listed at all.
        QCOMPARE(
            QDir(info.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList { QStringLiteral("analysis_profile.yaml") });
    }

    void fileInPlaceOfTheFolderIsAReadError()
    {
        // The configuration "directory" is a file: the profile cannot be
        // opened, which is not the same as a profile that is missing.
        const QString blocker = dir_->filePath(QStringLiteral("config"));
        // A missing profile leads to the defaults being written, as on the first run. Here the
        // path fails because a parent is no folder, so there must be an error, no profile, and the
        // blocking file unchanged.
        writeAll(blocker, "not a folder");
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY(loaded.Err);
        QVERIFY2(loaded.Err.Message.contains(QStringLiteral("Not a directory")),
            qPrintable(loaded.Err.Message));
        QVERIFY(!loaded.Profile);
        QCOMPARE(readAll(blocker), QByteArray("not a folder"));
    }

    void noConfigurationDirectory()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("HOME");
        QVERIFY(analysisProfilePath().Err);
        const LoadedProfile loaded = loadAnalysisProfile();
        QVERIFY(loaded.Err);
        QVERIFY(!loaded.Profile);
        QCOMPARE(loaded.Path, QString());
        QVERIFY(saveAnalysisProfile(AnalysisProfile()));
        // With neither variable set there is no path to use, and both the load and the save must
        // fail without creating anything in the temporary folder.
        QCOMPARE(
            QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void scenarioAdjustsTheProfile_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("optionB");
        QTest::addColumn<int>("minutes");
        QTest::newRow("0 keeps") << 0 << false << 7;
        QTest::newRow("1 ticks option B, 10 minutes") << 1 << true << 10;
        QTest::newRow("2 keeps") << 2 << false << 7;
        QTest::newRow("3 sets 5 minutes") << 3 << false << 5;
    }
    void scenarioAdjustsTheProfile()
    {
        QFETCH(int, index);
        QFETCH(bool, optionB);
        QFETCH(int, minutes);
        TabFixture f;
        f.tab.Profile = std::make_shared<AnalysisProfile>();
        // Seven is neither the default nor a value that a scenario sets, so "keeps" can be told
        // from "sets 5 minutes", which a default of 5 would hide.
        f.tab.Profile->AutoExportMinutes = 7;
        f.tab.ScenarioCombo->setCurrentIndex(index);
        applyScenarioToProfile(f.tab);
        QCOMPARE(f.tab.OptionCheckB->isChecked(), optionB);
        QCOMPARE(f.tab.Profile->AutoExportMinutes, minutes);
        // The box, not the profile: Start's store copies it over.
        QCOMPARE(f.tab.Profile->OptionB, false);
    }

    void scenarioCreatesAMissingProfile()
    {
        TabFixture f;
        // The fixture's tab has no profile yet; applying a scenario must create one before it sets
        // the minutes.
        f.tab.ScenarioCombo->setCurrentIndex(1);
        applyScenarioToProfile(f.tab);
        QVERIFY(f.tab.Profile);
        QCOMPARE(f.tab.Profile->AutoExportMinutes, 10);
    }

    void storeCopiesTheControlsAndSaves()
    {
        TabFixture f;
        // The order matters: applying scenario 1 ticks box B, and the store afterwards copies the
        // box into the profile, which gives OptionB=true below. The edit is read as MHz with the
        // spaces around it ignored, so 2412.5 becomes 2412500000 Hz, although its box is not
        // ticked.
        f.tab.ScenarioCombo->setCurrentIndex(1);
        f.tab.ParamSlider->setValue(12);
        f.tab.OptionCheckA->setChecked(true);
        f.tab.OptionalValueEdit->setText(QStringLiteral(" 2412.5 "));
        applyScenarioToProfile(f.tab);
        // A start above the end is stored as it is.
        storeProfileFromControls(f.tab, 5850000000ULL, 2400000000ULL);

        const QString expected = QStringLiteral(
            "RangeStartHz=5850000000 RangeEndHz=2400000000 SliderValue=12 "
            "AutoExportMinutes=10 OptionB=true OptionA=true OptionalValue=2412500000");
        QCOMPARE(changes(*f.tab.Profile), expected);
        AnalysisProfile saved;
        QVERIFY(!decodeAnalysisProfile(readAll(expectedPath()), saved));
        QCOMPARE(changes(saved), expected);
        // A field at its default does not appear in changes(), so the file is searched for it
        // directly.
        QVERIFY(readAll(expectedPath()).contains("\nscenario_param: 250\n"));
    }

    void storeKeepsTheOptionalValueForUnusableEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<quint64>("stored");
        QTest::newRow("empty") << "" << true << quint64(3000000000ULL);
        QTest::newRow("spaces only") << "   " << true << quint64(3000000000ULL);
        QTest::newRow("not a number") << "abc" << true << quint64(3000000000ULL);
        QTest::newRow("zero") << "0" << true << quint64(3000000000ULL);
        QTest::newRow("negative") << "-5" << true << quint64(3000000000ULL);
        // 0.0000001 MHz is a tenth of a hertz: a positive number, but nothing that whole hertz can
        // hold.
        QTest::newRow("below 1 Hz") << "0.0000001" << true << quint64(3000000000ULL);
        QTest::newRow("usable and ticked") << "5180" << true << quint64(5180000000ULL);
        QTest::newRow("usable, not ticked") << "5180" << false << quint64(5180000000ULL);
    }
    void storeKeepsTheOptionalValueForUnusableEntries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, ticked);
        QFETCH(quint64, stored);
        TabFixture f;
        f.tab.Profile = std::make_shared<AnalysisProfile>();
        // Differs from the default of 1000000000, so an entry that reset the value instead of
        // keeping it would be noticed.
        f.tab.Profile->OptionalValue = 3000000000ULL;
        f.tab.Profile->ScenarioParam = 800;
        f.tab.OptionalValueCheck->setChecked(ticked);
        f.tab.OptionalValueEdit->setText(entry);
        storeProfileFromControls(f.tab, 1, 2);
        QCOMPARE(f.tab.Profile->OptionalValue, stored);
        QCOMPARE(f.tab.Profile->OptionalValueEnabled, ticked);
        // The store sets the scenario parameter to 250 whatever it held before, here 800.
        QCOMPARE(f.tab.Profile->ScenarioParam, 250);
    }

    void storeLogsAFailedSaveAndKeepsTheValues()
    {
        // Without either variable there is no path to save to, which makes the save fail for
        // certain. The store must then log one line and still leave a profile with the new range
        // and slider value.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("HOME");
        TabFixture f;
        f.tab.ParamSlider->setValue(77);
        StderrCapture capture;
        storeProfileFromControls(f.tab, 10, 20);
        const QList<QByteArray> lines = capture.text().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains("The analysis profile was not saved: "), lines[0].constData());
        QVERIFY(f.tab.Profile);
        QCOMPARE(changes(*f.tab.Profile),
            QStringLiteral("RangeStartHz=10 RangeEndHz=20 SliderValue=77"));
    }
};

// Supplies main() with an application object, which the widgets in TabFixture need. The moc output
// is included because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestAnalysisProfile)
#include "tst_analysis_profile.moc"
