/*
 * Turns an AnalysisProfile into YAML text and back. Encoding appends the text piece by piece in a
 * fixed order, while decoding hands decodeYamlMapping a table that pairs each key with a reader
 * and the address of the field it fills. The readers refuse a scalar by returning false, and then
 * leave their target untouched. Both directions share the key constants, so a new field needs a
 * line in encoded() and an entry in decodeAnalysisProfile(). Nothing is kept between calls.
 */
#include "analysis/analysis_profile.h"

#include "core/texts.h"
#include "platform/file_read.h"
#include "store/yaml_document.h"
#include "store/yaml_text.h"
#include "store/yaml_writer.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

// The profile file: one mapping, one entry per field in field order. Each
// entry is decoded on its own, so one that does not decode keeps its default
// and the others still load.

namespace {

const QString problemSeparator = QStringLiteral("; ");

QByteArray key(const QString& name)
{
    return name.toUtf8();
}

// Decimal digits only, with an optional "+": the library's own conversion
// would read "010" as octal and "0x10" as hexadecimal.
bool parseUInt64(const QString& text, quint64* value)
{
    // An empty text, or a "+" with nothing after it, leaves no digit to read and is refused below.
    int i = text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (i == text.size())
        return false;
    quint64 result = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Comparing with '0' and '9' refuses a minus sign, blanks and the digits of other scripts.
        if (u < '0' || u > '9')
            return false;
        const quint64 digit = u - '0';
        // Tests result * 10 + digit against the maximum without computing it, as the product could
        // wrap. With result 1844674407370955161, digit 5 passes and gives 18446744073709551615,
        // the largest value; digit 6 lowers the bound to 1844674407370955160 and is refused.
        if (result > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    *value = result;
    return true;
}

bool readHz(const YamlScalar& scalar, quint64* value)
{
    return isPlainScalar(scalar) && parseUInt64(yamlScalarText(scalar), value);
}

bool readNumber(const YamlScalar& scalar, double* value)
{
    if (!isPlainScalar(scalar))
        return false;
    QLocale c = QLocale::c();
    // Without this option the C locale would take "1,000" as one thousand.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = c.toDouble(yamlScalarText(scalar), &ok);
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

// The core schema's spellings; "yes" and "on" are texts.
bool readBool(const YamlScalar& scalar, bool* value)
{
    if (!isPlainScalar(scalar))
        return false;
    const std::string_view text = scalar.Utf8;
    if (text == "true" || text == "True" || text == "TRUE") {
        *value = true;
        return true;
    }
    if (text == "false" || text == "False" || text == "FALSE") {
        *value = false;
        return true;
    }
    // False here means that the text is no boolean, not that it reads as false; a spelling such as
    // "tRUE" ends here.
    return false;
}

// A missing or null text of a period reads as empty.
bool readPeriod(const QVector<const YamlScalar*>& fields, ProfileTriple* value)
{
    // The order has to match periodKeys in decodeAnalysisProfile, since fields are matched to
    // texts by index alone.
    QString* const texts[] = { &value->Name, &value->From, &value->To };
    for (int i = 0; i < 3; ++i) {
        if (fields[i] != nullptr)
            *texts[i] = yamlFullText(*fields[i]);
    }
    // No period is refused here, not even one with all three fields missing.
    return true;
}

QByteArray shortestNumber(double value)
{
    // The shortest digits that read back to the same double: 0.1 is written as "0.1", not with a
    // tail of rounding digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toUtf8();
}

QByteArray boolText(bool value)
{
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

// The value goes in raw, so this suits numbers and booleans only; free text needs the treatment of
// appendTextLine.
void appendLine(QByteArray& out, const QString& name, const QByteArray& value)
{
    out += key(name) + ": " + value + '\n';
}

void appendTextLine(QByteArray& out, const QString& name, const QString& text, YamlLayout layout)
{
    out += key(name) + ": ";
    appendYamlText(out, text, layout);
    out += '\n';
}

// Readable: one block item a period, every text written. Compact: one flow
// list, where a period's empty texts are left out (a missing text reads as
// empty), so that a list of empty periods takes no more room than "{},"
// each, the least that a file can give one in.
void appendPeriods(QByteArray& out, const QVector<ProfileTriple>& periods, YamlLayout layout)
{
    out += key(profilePeriodsKey) + ':';
    // An empty list reads better as "[]" on the key's own line.
    if (periods.isEmpty()) {
        out += " []\n";
        return;
    }
    const QString* keys[] = { &profilePeriodNameKey, &profilePeriodFromKey, &profilePeriodToKey };
    if (layout == YamlLayout::Readable) {
        out += '\n';
        for (const ProfileTriple& p : periods) {
            const QString* texts[] = { &p.Name, &p.From, &p.To };
            for (int i = 0; i < 3; ++i) {
                // Both prefixes are four characters wide, so the second and third key line up
                // under the first and belong to the same list item. A different width would break
                // the mapping apart.
                out += i == 0 ? "  - " : "    ";
                appendTextLine(out, *keys[i], *texts[i], layout);
            }
        }
        return;
    }
    out += " [";
    for (int n = 0; n < periods.size(); ++n) {
        const ProfileTriple& p = periods[n];
        const QString* texts[] = { &p.Name, &p.From, &p.To };
        out += n == 0 ? "{" : ",{";
        // Tracks whether a pair was written, which the index cannot tell: with an empty Name, From
        // is the first pair and must not follow a comma.
        bool first = true;
        for (int i = 0; i < 3; ++i) {
            if (texts[i]->isEmpty())
                continue;
            out += first ? "" : ",";
            // The blank stays even in the compact layout, because YAML reads "a:b" with a plain
            // value as one scalar rather than a pair.
            out += key(*keys[i]) + ": ";
            appendYamlText(out, *texts[i], layout);
            first = false;
        }
        out += '}';
    }
    out += "]\n";
}

void appendChannels(QByteArray& out, const QVector<qint32>& channels, YamlLayout layout)
{
    out += key(profileWatchedChannelsKey) + ": [";
    const char* separator = layout == YamlLayout::Readable ? ", " : ",";
    for (int i = 0; i < channels.size(); ++i) {
        if (i > 0)
            out += separator;
        out += QByteArray::number(channels[i]);
    }
    out += "]\n";
}

QByteArray encoded(const AnalysisProfile& profile, YamlLayout layout)
{
    QByteArray out;
    appendLine(out, profileRangeStartKey, QByteArray::number(profile.RangeStartHz));
    appendLine(out, profileRangeEndKey, QByteArray::number(profile.RangeEndHz));
    appendLine(out, profileSliderKey, QByteArray::number(profile.SliderValue));
    appendLine(out, profileScenarioParamKey, QByteArray::number(profile.ScenarioParam));
    appendTextLine(out, profileTextKey, profile.ProfileText, layout);
    appendLine(out, profileLevelThresholdKey, shortestNumber(profile.LevelThreshold));
    appendLine(out, profileAutoExportKey, QByteArray::number(profile.AutoExportMinutes));
    appendLine(out, profileOptionBKey, boolText(profile.OptionB));
    appendLine(out, profileOptionAKey, boolText(profile.OptionA));
    appendLine(out, profileOptionalEnabledKey, boolText(profile.OptionalValueEnabled));
    appendLine(out, profileOptionalValueKey, QByteArray::number(profile.OptionalValue));
    appendPeriods(out, profile.Periods, layout);
    appendChannels(out, profile.WatchedChannels, layout);
    return out;
}

} // namespace

Error decodeAnalysisProfile(const QByteArray& yaml, AnalysisProfile& profile)
{
    AnalysisProfile& p = profile;
    const QStringList periodKeys
        = { profilePeriodNameKey, profilePeriodFromKey, profilePeriodToKey };
    QStringList problems;
    const Error parsed = decodeYamlMapping(yaml, profileNotMappingText,
        {
            yamlScalarEntry(profileRangeStartKey, profileNotHzFormat, readHz, &p.RangeStartHz),
            yamlScalarEntry(profileRangeEndKey, profileNotHzFormat, readHz, &p.RangeEndHz),
            yamlScalarEntry(
                profileSliderKey, profileNotIntegerFormat, readYamlInt32, &p.SliderValue),
            yamlScalarEntry(
                profileScenarioParamKey, profileNotIntegerFormat, readYamlInt32, &p.ScenarioParam),
            yamlScalarEntry(profileTextKey, profileNotTextFormat, readYamlFullText, &p.ProfileText),
            yamlScalarEntry(
                profileLevelThresholdKey, profileNotNumberFormat, readNumber, &p.LevelThreshold),
            yamlScalarEntry(
                profileAutoExportKey, profileNotIntegerFormat, readYamlInt32, &p.AutoExportMinutes),
            yamlScalarEntry(profileOptionBKey, profileNotBoolFormat, readBool, &p.OptionB),
            yamlScalarEntry(profileOptionAKey, profileNotBoolFormat, readBool, &p.OptionA),
            yamlScalarEntry(
                profileOptionalEnabledKey, profileNotBoolFormat, readBool, &p.OptionalValueEnabled),
            yamlScalarEntry(profileOptionalValueKey, profileNotHzFormat, readHz, &p.OptionalValue),
            yamlRecordListEntry(
                profilePeriodsKey, profileNotPeriodsFormat, periodKeys, readPeriod, &p.Periods),
            yamlListEntry(profileWatchedChannelsKey, profileNotChannelsFormat, readYamlInt32,
                &p.WatchedChannels),
        },
        problems);
    // A failure of the whole document is returned by itself, without the problems gathered for
    // single entries.
    if (parsed)
        return parsed;
    // The entries that did decode are already in the profile at this point, so an error from here
    // still leaves a usable record, which loadAnalysisProfile returns beside it.
    return problems.isEmpty() ? Error::none() : Error::of(problems.join(problemSeparator));
}

Error encodeAnalysisProfile(const AnalysisProfile& profile, QByteArray* yaml, YamlLayout layout)
{
    QByteArray out = encoded(profile, layout);
    // An empty period costs at least 21 bytes plus its key names when readable, but at most 3 when
    // compact, so a file that fitted the limit can outgrow it once rewritten. The compact text is
    // not measured again here: saveAnalysisProfile checks the final size before it writes.
    if (layout == YamlLayout::Readable && out.size() > maxReadFileBytes)
        out = encoded(profile, YamlLayout::Compact);
    *yaml = out;
    return Error::none();
}
