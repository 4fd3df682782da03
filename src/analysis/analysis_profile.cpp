#include "analysis/analysis_profile.h"

#include "analysis/analysis_tab.h"
#include "analysis/band_grid.h"
#include "core/texts.h"
#include "platform/file_read.h"
#include "platform/line_logger.h"
#include "platform/user_dirs.h"
#include "store/file_write.h"
#include "store/unreadable_copy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QSlider>
#include <iterator>

namespace {

// Every save writes this value, whatever the scenario gave.
constexpr qint32 savedScenarioParam = 250;
constexpr qint32 longAutoExportMinutes = 10;
constexpr qint32 shortAutoExportMinutes = 5;

// ScenarioParam by scenario index; any other index gives the saved value.
constexpr qint32 scenarioParams[] = { savedScenarioParam, 800, 300, 500 };

// The tab has no profile when loading found no path or could not read the file. A run then works
// on fresh defaults.
AnalysisProfile& profileOf(AnalysisTab& tab)
{
    if (!tab.Profile)
        tab.Profile = std::make_shared<AnalysisProfile>();
    return *tab.Profile;
}

} // namespace

ProfilePathResult analysisProfilePath()
{
    const PathResult path = programConfigFile(analysisProfileFileName);
    return { path.Path, path.Err };
}

LoadedProfile loadAnalysisProfile()
{
    const ProfilePathResult where = analysisProfilePath();
    if (where.Err)
        return { nullptr, QString(), where.Err };
    const QString& path = where.Path;

    const FileReadResult file = readRegularFile(path);
    // Missing is tested before Err, so a first start writes the defaults instead of failing. If
    // that write fails, the caller still gets a usable profile along with the error.
    if (file.Missing) {
        auto profile = std::make_shared<AnalysisProfile>();
        return { profile, path, saveAnalysisProfile(*profile) };
    }
    if (file.Err)
        return { nullptr, path, Error::of(profileReadFailedFormat.arg(file.Err.Message)) };

    auto profile = std::make_shared<AnalysisProfile>();
    const Error decoded = decodeAnalysisProfile(file.Bytes, *profile);
    // The profile goes back with the error, because the entries that did decode are already in it.
    if (decoded)
        return { profile, path, Error::of(profileDecodeFailedFormat.arg(path, decoded.Message)) };
    return { profile, path, Error::none() };
}

Error saveAnalysisProfile(const AnalysisProfile& profile)
{
    const ProfilePathResult where = analysisProfilePath();
    if (where.Err)
        return where.Err;
    // What could not be read (a folder, a device, a file too large) may hold
    // something the user wants; only a readable file is replaced.
    const FileReadResult existing = readRegularFile(where.Path);
    if (!existing.Missing && existing.Err)
        return Error::of(profileKeptFormat.arg(existing.Err.Message));
    const Error folder = createFolder(QFileInfo(where.Path).path());
    if (folder)
        return folder;
    QByteArray yaml;
    const Error encoded = encodeAnalysisProfile(profile, &yaml);
    if (encoded)
        return encoded;
    // A file that the next start would refuse to read is not written: the
    // one in place stays readable.
    const QString tooLarge = savedSizeProblem(yaml.size());
    if (!tooLarge.isEmpty())
        return Error::of(profileWriteFailedFormat.arg(where.Path, tooLarge));
    // A file that decodes only in part, or not at all, is kept beside its
    // place before the save replaces it.
    if (!existing.Missing) {
        AnalysisProfile decoded;
        if (decodeAnalysisProfile(existing.Bytes, decoded)) {
            const Error kept
                = keepUnreadableCopy(where.Path, existing.Bytes, profileWriteFailedFormat);
            if (kept)
                return kept;
        }
    }
    return writeFileAtomically(where.Path, yaml, profileWriteFailedFormat);
}

void applyScenarioToProfile(AnalysisTab& tab)
{
    const int index = tab.ScenarioCombo != nullptr ? tab.ScenarioCombo->currentIndex() : -1;
    AnalysisProfile& profile = profileOf(tab);
    // Guards the array access: index 2 gives 300, while -1 (no combo or no selection) and 4 give
    // 250.
    const bool known = index >= 0 && index < static_cast<int>(std::size(scenarioParams));
    profile.ScenarioParam = known ? scenarioParams[index] : savedScenarioParam;
    // Scenario 1 ticks the box and not the profile field, since storeProfileFromControls copies
    // the box into the profile afterwards. Scenarios other than 1 and 3 keep the minutes the
    // profile had.
    if (index == 1) {
        if (tab.OptionCheckB != nullptr)
            tab.OptionCheckB->setChecked(true);
        profile.AutoExportMinutes = longAutoExportMinutes;
    } else if (index == 3) {
        profile.AutoExportMinutes = shortAutoExportMinutes;
    }
}

void storeProfileFromControls(AnalysisTab& tab, quint64 start, quint64 end)
{
    AnalysisProfile& profile = profileOf(tab);
    profile.RangeStartHz = start;
    profile.RangeEndHz = end;
    if (tab.ParamSlider != nullptr)
        profile.SliderValue = tab.ParamSlider->value();
    // A box that does not exist leaves the profile's current value.
    const auto ticked = [](const QCheckBox* box, bool current) {
        return box != nullptr ? box->isChecked() : current;
    };
    profile.OptionB = ticked(tab.OptionCheckB, profile.OptionB);
    profile.OptionA = ticked(tab.OptionCheckA, profile.OptionA);
    profile.OptionalValueEnabled = ticked(tab.OptionalValueCheck, profile.OptionalValueEnabled);
    // The stored value changes only for a usable entry, ticked or not.
    const OptionalValueInput optional = readOptionalValueInput(tab);
    // An entry of 0 counts as unusable, so a stored 1000000000 survives it.
    if (!optional.Err && optional.Value > 0)
        profile.OptionalValue = optional.Value;
    profile.ScenarioParam = savedScenarioParam;

    // A failed save is only logged. The run goes on with the values in memory.
    const Error saved = saveAnalysisProfile(profile);
    if (saved)
        logLine(profileSaveFailedFormat.arg(saved.Message));
}
