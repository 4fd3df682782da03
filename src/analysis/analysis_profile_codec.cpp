#include "analysis/analysis_profile.h"

#include "store/yaml_document.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>
#include <yaml-cpp/yaml.h>

// The profile file: one mapping, one entry per field in field order. Each
// entry is decoded on its own, so one that does not decode keeps its default
// and the others still load.

namespace {

const QString problemSeparator = QStringLiteral("; ");

std::string key(const QString& name)
{
    return name.toStdString();
}

QString scalarText(const YAML::Node& node)
{
    return QString::fromStdString(node.Scalar());
}

// Decimal digits only, with an optional "+": the library's own conversion
// would read "010" as octal and "0x10" as hexadecimal.
bool parseUInt64(const QString& text, quint64* value)
{
    int i = text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (i == text.size())
        return false;
    quint64 result = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return false;
        const quint64 digit = u - '0';
        if (result > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    *value = result;
    return true;
}

bool readHz(const YAML::Node& node, quint64* value)
{
    return isPlainScalar(node) && parseUInt64(scalarText(node), value);
}

bool readNumber(const YAML::Node& node, double* value)
{
    if (!isPlainScalar(node))
        return false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = c.toDouble(scalarText(node), &ok);
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

// The core schema's spellings; "yes" and "on" are texts.
bool readBool(const YAML::Node& node, bool* value)
{
    if (!isPlainScalar(node))
        return false;
    const std::string& text = node.Scalar();
    if (text == "true" || text == "True" || text == "TRUE") {
        *value = true;
        return true;
    }
    if (text == "false" || text == "False" || text == "FALSE") {
        *value = false;
        return true;
    }
    return false;
}

// A missing text of an entry reads as empty.
bool readTripleText(const YAML::Node& entry, const QString& name, QString* value)
{
    const YAML::Node node = entry[key(name)];
    if (!hasValue(node)) {
        value->clear();
        return true;
    }
    return readYamlText(node, value);
}

bool readPeriods(const YAML::Node& node, QVector<ProfileTriple>* value)
{
    if (!node.IsSequence())
        return false;
    QVector<ProfileTriple> periods;
    for (const YAML::Node& entry : node) {
        if (!entry.IsMap())
            return false;
        ProfileTriple triple;
        if (!readTripleText(entry, profilePeriodNameKey, &triple.Name)
            || !readTripleText(entry, profilePeriodFromKey, &triple.From)
            || !readTripleText(entry, profilePeriodToKey, &triple.To))
            return false;
        periods.append(triple);
    }
    *value = periods;
    return true;
}

bool readChannels(const YAML::Node& node, QVector<qint32>* value)
{
    if (!node.IsSequence())
        return false;
    QVector<qint32> channels;
    for (const YAML::Node& entry : node) {
        qint32 channel = 0;
        if (!readYamlInt32(entry, &channel))
            return false;
        channels.append(channel);
    }
    *value = channels;
    return true;
}

std::string shortestNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
}

void emitText(YAML::Emitter& out, const QString& name, const QString& text)
{
    // Always quoted, so a text such as "null", "~" or "123" reads back as the
    // same text.
    out << YAML::Key << key(name) << YAML::Value << YAML::DoubleQuoted << text.toStdString();
}

template <typename T> void emitPlain(YAML::Emitter& out, const QString& name, const T& value)
{
    out << YAML::Key << key(name) << YAML::Value << value;
}

} // namespace

Error decodeAnalysisProfile(const QByteArray& yaml, AnalysisProfile& profile)
{
    YAML::Node root;
    const Error parsed = parseYamlMapping(yaml, profileNotMappingText, root);
    if (parsed)
        return parsed;

    QStringList problems;
    AnalysisProfile& p = profile;
    decodeYamlEntry(
        root, profileRangeStartKey, profileNotHzFormat, readHz, &p.RangeStartHz, problems);
    decodeYamlEntry(root, profileRangeEndKey, profileNotHzFormat, readHz, &p.RangeEndHz, problems);
    decodeYamlEntry(
        root, profileSliderKey, profileNotIntegerFormat, readYamlInt32, &p.SliderValue, problems);
    decodeYamlEntry(root, profileScenarioParamKey, profileNotIntegerFormat, readYamlInt32,
        &p.ScenarioParam, problems);
    decodeYamlEntry(
        root, profileTextKey, profileNotTextFormat, readYamlText, &p.ProfileText, problems);
    decodeYamlEntry(root, profileLevelThresholdKey, profileNotNumberFormat, readNumber,
        &p.LevelThreshold, problems);
    decodeYamlEntry(root, profileAutoExportKey, profileNotIntegerFormat, readYamlInt32,
        &p.AutoExportMinutes, problems);
    decodeYamlEntry(root, profileOptionBKey, profileNotBoolFormat, readBool, &p.OptionB, problems);
    decodeYamlEntry(root, profileOptionAKey, profileNotBoolFormat, readBool, &p.OptionA, problems);
    decodeYamlEntry(root, profileOptionalEnabledKey, profileNotBoolFormat, readBool,
        &p.OptionalValueEnabled, problems);
    decodeYamlEntry(
        root, profileOptionalValueKey, profileNotHzFormat, readHz, &p.OptionalValue, problems);
    decodeYamlEntry(
        root, profilePeriodsKey, profileNotPeriodsFormat, readPeriods, &p.Periods, problems);
    decodeYamlEntry(root, profileWatchedChannelsKey, profileNotChannelsFormat, readChannels,
        &p.WatchedChannels, problems);
    return problems.isEmpty() ? Error::none() : Error::of(problems.join(problemSeparator));
}

Error encodeAnalysisProfile(const AnalysisProfile& profile, QByteArray* yaml)
{
    try {
        YAML::Emitter out;
        out << YAML::BeginMap;
        emitPlain(out, profileRangeStartKey, profile.RangeStartHz);
        emitPlain(out, profileRangeEndKey, profile.RangeEndHz);
        emitPlain(out, profileSliderKey, profile.SliderValue);
        emitPlain(out, profileScenarioParamKey, profile.ScenarioParam);
        emitText(out, profileTextKey, profile.ProfileText);
        emitPlain(out, profileLevelThresholdKey, shortestNumber(profile.LevelThreshold));
        emitPlain(out, profileAutoExportKey, profile.AutoExportMinutes);
        emitPlain(out, profileOptionBKey, profile.OptionB);
        emitPlain(out, profileOptionAKey, profile.OptionA);
        emitPlain(out, profileOptionalEnabledKey, profile.OptionalValueEnabled);
        emitPlain(out, profileOptionalValueKey, profile.OptionalValue);

        out << YAML::Key << key(profilePeriodsKey) << YAML::Value;
        // An empty list reads better as "[]" on the key's own line.
        if (profile.Periods.isEmpty())
            out << YAML::Flow;
        out << YAML::BeginSeq;
        for (const ProfileTriple& triple : profile.Periods) {
            out << YAML::BeginMap;
            emitText(out, profilePeriodNameKey, triple.Name);
            emitText(out, profilePeriodFromKey, triple.From);
            emitText(out, profilePeriodToKey, triple.To);
            out << YAML::EndMap;
        }
        out << YAML::EndSeq;

        out << YAML::Key << key(profileWatchedChannelsKey) << YAML::Value << YAML::Flow
            << YAML::BeginSeq;
        for (const qint32 channel : profile.WatchedChannels)
            out << channel;
        out << YAML::EndSeq;
        out << YAML::EndMap;
        if (!out.good())
            return Error::of(
                profileEncodeFailedFormat.arg(QString::fromStdString(out.GetLastError())));
        *yaml = QByteArray(out.c_str(), static_cast<int>(out.size())) + '\n';
    } catch (const std::exception& e) {
        return Error::of(profileEncodeFailedFormat.arg(QString::fromStdString(e.what())));
    }
    return Error::none();
}
