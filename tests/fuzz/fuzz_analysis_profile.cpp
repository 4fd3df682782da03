#include "analysis/analysis_profile.h"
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

// Whatever was decoded is written in layout and read back unchanged, into a
// profile whose own values all differ from it.
void checkReadBack(const AnalysisProfile& profile, YamlLayout layout)
{
    QByteArray encoded;
    if (encodeAnalysisProfile(profile, &encoded, layout))
        return;
    AnalysisProfile reread;
    reread.RangeStartHz = ~profile.RangeStartHz;
    reread.RangeEndHz = ~profile.RangeEndHz;
    reread.SliderValue = ~profile.SliderValue;
    reread.ScenarioParam = ~profile.ScenarioParam;
    reread.ProfileText = profile.ProfileText + QStringLiteral("x");
    reread.LevelThreshold = profile.LevelThreshold + 1;
    reread.AutoExportMinutes = ~profile.AutoExportMinutes;
    reread.OptionB = !profile.OptionB;
    reread.OptionA = !profile.OptionA;
    reread.OptionalValueEnabled = !profile.OptionalValueEnabled;
    reread.OptionalValue = ~profile.OptionalValue;
    reread.Periods.append({ QStringLiteral("x"), QString(), QString() });
    reread.WatchedChannels.append(0);
    if (decodeAnalysisProfile(encoded, reread) || !sameProfile(reread, profile))
        __builtin_trap();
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
    checkReadBack(profile, YamlLayout::Readable);
    checkReadBack(profile, YamlLayout::Compact);
    checkOversizedSave(profile);
    return 0;
}
