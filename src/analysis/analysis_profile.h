#pragma once

#include "analysis/analysis_scales.h"
#include "analysis/analysis_texts.h"
#include "core/error.h"
#include "store/yaml_writer.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>

struct AnalysisTab;

struct ProfileTriple {
    QString Name;
    QString From;
    QString To;
};

// The analysis tool's persisted parameters, with their defaults.
struct AnalysisProfile {
    quint64 RangeStartHz = 2400000000ULL;
    quint64 RangeEndHz = 2485000000ULL;
    qint32 SliderValue = 30;
    qint32 ScenarioParam = 250;
    QString ProfileText = defaultProfileText;
    double LevelThreshold = defaultLevelThreshold;
    qint32 AutoExportMinutes = 5;
    bool OptionB = false;
    bool OptionA = false;
    bool OptionalValueEnabled = false;
    quint64 OptionalValue = 1000000000ULL;
    // Each entry's To is the next one's From, and the last one's To the
    // first one's From.
    QVector<ProfileTriple> Periods = {
        { defaultPeriodNames[0], defaultPeriodBounds[0], defaultPeriodBounds[1] },
        { defaultPeriodNames[1], defaultPeriodBounds[1], defaultPeriodBounds[2] },
        { defaultPeriodNames[2], defaultPeriodBounds[2], defaultPeriodBounds[0] },
    };
    QVector<qint32> WatchedChannels = { 1, 6, 11, 36, 40, 44, 48, 149, 153, 157, 161 };
};

struct LoadedProfile {
    std::shared_ptr<AnalysisProfile> Profile; // null when none could be made
    QString Path;
    Error Err;
};

struct ProfilePathResult {
    QString Path;
    Error Err;
};

LoadedProfile loadAnalysisProfile();
// A file in place that cannot be read is not replaced, and one that does
// not decode in full is kept beside it first (see keepUnreadableCopy).
Error saveAnalysisProfile(const AnalysisProfile& profile);
ProfilePathResult analysisProfilePath();

// Decodes YAML text into a profile that already holds its defaults: present
// keys replace values, missing and unknown ones leave them. Whatever the
// file holds is kept, also what a save could not write within the read
// limit (aliases and escapes can make the saved text larger than the file):
// that save is the error, so the user's file stays in place. Never throws.
Error decodeAnalysisProfile(const QByteArray& yaml, AnalysisProfile& profile);
// Readable unless that would pass the read limit.
Error encodeAnalysisProfile(
    const AnalysisProfile& profile, QByteArray* yaml, YamlLayout layout = YamlLayout::Readable);

// Start's use of the profile.
void applyScenarioToProfile(AnalysisTab& tab);
void storeProfileFromControls(AnalysisTab& tab, quint64 start, quint64 end);
// The auto-export period in ms: minutes x 60,000, at most the longest period
// a Qt timer takes.
qint64 autoExportPeriodMs(qint32 minutes);
void startAutoExportTimer(AnalysisTab& tab);
void onAutoExportTick(AnalysisTab& tab);
