#include "analysis/analysis_profile.h"
#include "code_unit_text.h"
#include "kept_file.h"
#include "platform/file_read.h"

#include <cstddef>
#include <cstdint>

namespace {

// The file that a save too large to be read back must leave in place.
const QByteArray keptFile = "slider_value: 45\n";

bool sameProfile(const AnalysisProfile& a, const AnalysisProfile& b)
{
    if (a.Periods.size() != b.Periods.size())
        return false;
    for (int i = 0; i < a.Periods.size(); ++i) {
        if (a.Periods[i].Name != b.Periods[i].Name || a.Periods[i].From != b.Periods[i].From
            || a.Periods[i].To != b.Periods[i].To)
            return false;
    }
    return a.RangeStartHz == b.RangeStartHz && a.RangeEndHz == b.RangeEndHz
        && a.SliderValue == b.SliderValue && a.ScenarioParam == b.ScenarioParam
        && a.ProfileText == b.ProfileText && a.LevelThreshold == b.LevelThreshold
        && a.AutoExportMinutes == b.AutoExportMinutes && a.OptionB == b.OptionB
        && a.OptionA == b.OptionA && a.OptionalValueEnabled == b.OptionalValueEnabled
        && a.OptionalValue == b.OptionalValue && a.WatchedChannels == b.WatchedChannels;
}

// profile is written in layout and reads back as expected, into a profile
// whose own values all differ from it.
void checkReadBack(
    const AnalysisProfile& profile, const AnalysisProfile& expected, YamlLayout layout)
{
    QByteArray encoded;
    if (encodeAnalysisProfile(profile, &encoded, layout))
        return;
    AnalysisProfile reread;
    reread.RangeStartHz = ~expected.RangeStartHz;
    reread.RangeEndHz = ~expected.RangeEndHz;
    reread.SliderValue = ~expected.SliderValue;
    reread.ScenarioParam = ~expected.ScenarioParam;
    reread.ProfileText = expected.ProfileText + QStringLiteral("x");
    reread.LevelThreshold = expected.LevelThreshold + 1;
    reread.AutoExportMinutes = ~expected.AutoExportMinutes;
    reread.OptionB = !expected.OptionB;
    reread.OptionA = !expected.OptionA;
    reread.OptionalValueEnabled = !expected.OptionalValueEnabled;
    reread.OptionalValue = ~expected.OptionalValue;
    reread.Periods.append({ QStringLiteral("x"), QString(), QString() });
    reread.WatchedChannels.append(0);
    if (decodeAnalysisProfile(encoded, reread) || !sameProfile(reread, expected))
        __builtin_trap();
}

// A profile whose texts are the parts of text between "|": the first its
// text, the others the name, start and end of its periods, three at a time.
// Each text is taken through form.
AnalysisProfile profileOfTexts(const QString& text, QString (*form)(const QString&))
{
    const QStringList parts = text.split(QLatin1Char('|'));
    const auto part
        = [&parts, form](int i) { return i < parts.size() ? form(parts[i]) : QString(); };
    AnalysisProfile profile;
    profile.ProfileText = part(0);
    profile.Periods.clear();
    for (int i = 1; i < parts.size(); i += 3)
        profile.Periods.append({ part(i), part(i + 1), part(i + 2) });
    return profile;
}

QString asItIs(const QString& text)
{
    return text;
}

// A file within the read limit can hold more than a save writes within it
// (aliases repeat, escapes grow). Such a save is an error and the file in
// place stays.
void checkOversizedSave(const AnalysisProfile& profile)
{
    QByteArray encoded;
    if (encodeAnalysisProfile(profile, &encoded) || encoded.size() <= maxReadFileBytes)
        return;
    const Error saved = saveAnalysisProfile(profile);
    if (!saved.Message.endsWith(tooLargeEnding) || fileText(analysisProfilePath().Path) != keptFile)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepareKeptFile(keptFile, [] { return analysisProfilePath().Path; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray yaml(reinterpret_cast<const char*>(data), static_cast<int>(size));
    AnalysisProfile profile;
    decodeAnalysisProfile(yaml, profile);
    checkReadBack(profile, profile, YamlLayout::Readable);
    checkReadBack(profile, profile, YamlLayout::Compact);
    checkOversizedSave(profile);
    // Any texts a save is given read back, a surrogate without its partner
    // as U+FFFD.
    const QString text = codeUnitText(data, size);
    const AnalysisProfile given = profileOfTexts(text, asItIs);
    const AnalysisProfile read = profileOfTexts(text, readBackForm);
    checkReadBack(given, read, YamlLayout::Readable);
    checkReadBack(given, read, YamlLayout::Compact);
    return 0;
}
