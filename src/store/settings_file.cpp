#include "store/settings_file.h"

#include "core/texts.h"
#include "platform/file_read.h"
#include "platform/user_dirs.h"
#include "store/file_write.h"
#include "store/yaml_document.h"
#include "store/yaml_text.h"
#include "store/yaml_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// %1 says why, naming the path.
const QString readFailedFormat = QStringLiteral("cannot read the settings file: %1");
const QString decodeFailedFormat = QStringLiteral("cannot decode the settings file %1: %2");
const QString writeFailedFormat = QStringLiteral("cannot write the settings file %1: %2");
const QString notMappingText = QStringLiteral("the settings are not a mapping");
const QString notTextFormat = QStringLiteral("%1 is not a text");
const QString notWholeNumberFormat = QStringLiteral("%1 is not a whole number of milliseconds");
const QString entrySeparator = QStringLiteral("; ");

} // namespace

Error decodeSettings(const QByteArray& yaml, Settings& record)
{
    QStringList problems;
    const Error parsed = decodeYamlMapping(yaml, notMappingText,
        { yamlScalarEntry(interfaceKey, notTextFormat, readYamlFullText, &record.Interface),
            yamlScalarEntry(intervalKey, notWholeNumberFormat, readYamlInt32, &record.IntervalMs) },
        problems);
    if (parsed)
        return parsed;
    return problems.isEmpty() ? Error::none() : Error::of(problems.join(entrySeparator));
}

Error encodeSettings(const Settings& record, QByteArray* yaml, YamlLayout layout)
{
    QByteArray out;
    out += interfaceKey.toUtf8() + ": ";
    appendYamlText(out, record.Interface, layout);
    out += '\n' + intervalKey.toUtf8() + ": " + QByteArray::number(record.IntervalMs) + '\n';
    // Recurses at most once, since the Compact call fails this condition. A compact result may
    // still be over the limit, which saveSettings checks.
    if (layout == YamlLayout::Readable && out.size() > maxReadFileBytes)
        return encodeSettings(record, yaml, YamlLayout::Compact);
    *yaml = out;
    return Error::none();
}

SettingsPathResult settingsPath()
{
    const PathResult path = programConfigFile(settingsFileName);
    return { path.Path, path.Err };
}

LoadedSettings loadSettings()
{
    const SettingsPathResult where = settingsPath();
    if (where.Err)
        return { nullptr, QString(), where.Err };
    const QString& path = where.Path;

    // Only a regular file of a bounded size is read: a huge file, a device
    // or a FIFO in its place would stall or exhaust the start-up.
    const FileReadResult read = readRegularFile(path);
    if (read.Missing) {
        auto record = std::make_shared<Settings>();
        // saveSettings normalises this same record. If the save fails, the caller still gets
        // usable defaults together with the error.
        return { record, path, saveSettings(record.get()) };
    }
    // No record is returned and the file is left alone, so settings that merely could not be read
    // are not overwritten with defaults.
    if (read.Err)
        return { nullptr, path, Error::of(readFailedFormat.arg(read.Err.Message)) };
    const QByteArray& text = read.Bytes;

    auto record = std::make_shared<Settings>();
    const Error decoded = decodeSettings(text, *record);
    // Comes before the error check because a record that decoded only in part is returned too, and
    // its interval must obey the rule as well.
    record->IntervalMs = normalisedInterval(record->IntervalMs);
    if (decoded)
        return { record, path, Error::of(decodeFailedFormat.arg(path, decoded.Message)) };
    return { record, path, Error::none() };
}

Error saveSettings(Settings* record)
{
    Settings defaults;
    Settings& toSave = record != nullptr ? *record : defaults;
    // Happens before anything can fail, so the caller's record is normalised even when the save
    // returns an error.
    toSave.IntervalMs = normalisedInterval(toSave.IntervalMs);

    const SettingsPathResult where = settingsPath();
    if (where.Err)
        return where.Err;
    // On a first start the configuration folder may not exist yet, and the temporary file is
    // created inside it.
    const Error folder = createFolder(QFileInfo(where.Path).path());
    if (folder)
        return folder;
    QByteArray yaml;
    const Error encoded = encodeSettings(toSave, &yaml);
    if (encoded)
        return encoded;
    // A file that the next start would refuse to read is not written: the
    // one in place stays readable.
    const QString tooLarge = savedSizeProblem(yaml.size());
    if (!tooLarge.isEmpty())
        return Error::of(writeFailedFormat.arg(where.Path, tooLarge));
    // The format is passed on unfilled; writeFileAtomically puts in the path and the reason.
    return writeFileAtomically(where.Path, yaml, writeFailedFormat);
}
