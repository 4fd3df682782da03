#include "store/settings_file.h"

#include "core/texts.h"
#include "platform/file_read.h"
#include "platform/user_dirs.h"
#include "store/file_write.h"
#include "store/yaml_document.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <yaml-cpp/yaml.h>

namespace {

// %1 says why, naming the path.
const QString readFailedFormat = QStringLiteral("cannot read the settings file: %1");
const QString decodeFailedFormat = QStringLiteral("cannot decode the settings file %1: %2");
const QString writeFailedFormat = QStringLiteral("cannot write the settings file %1: %2");
const QString encodeFailedFormat = QStringLiteral("cannot encode the settings: %1");
const QString notMappingText = QStringLiteral("the settings are not a mapping");
const QString notTextFormat = QStringLiteral("%1 is not a text");
const QString notWholeNumberFormat = QStringLiteral("%1 is not a whole number of milliseconds");
const QString entrySeparator = QStringLiteral("; ");

} // namespace

Error decodeSettings(const QByteArray& yaml, Settings& record)
{
    YAML::Node root;
    const Error parsed = parseYamlMapping(yaml, notMappingText, root);
    if (parsed)
        return parsed;
    QStringList problems;
    decodeYamlEntry(root, interfaceKey, notTextFormat, readYamlText, &record.Interface, problems);
    decodeYamlEntry(
        root, intervalKey, notWholeNumberFormat, readYamlInt32, &record.IntervalMs, problems);
    return problems.isEmpty() ? Error::none() : Error::of(problems.join(entrySeparator));
}

Error encodeSettings(const Settings& record, QByteArray* yaml)
{
    try {
        YAML::Emitter out;
        // Always quoted, so a name such as "null", "~" or "123" reads back as
        // the same text.
        out << YAML::BeginMap;
        out << YAML::Key << interfaceKey.toStdString() << YAML::Value << YAML::DoubleQuoted
            << record.Interface.toStdString();
        out << YAML::Key << intervalKey.toStdString() << YAML::Value << record.IntervalMs;
        out << YAML::EndMap;
        if (!out.good())
            return Error::of(encodeFailedFormat.arg(QString::fromStdString(out.GetLastError())));
        *yaml = QByteArray(out.c_str(), static_cast<int>(out.size())) + '\n';
    } catch (const std::exception& e) {
        return Error::of(encodeFailedFormat.arg(QString::fromStdString(e.what())));
    }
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
        return { record, path, saveSettings(record.get()) };
    }
    if (read.Err)
        return { nullptr, path, Error::of(readFailedFormat.arg(read.Err.Message)) };
    const QByteArray& text = read.Bytes;

    auto record = std::make_shared<Settings>();
    const Error decoded = decodeSettings(text, *record);
    record->IntervalMs = normalisedInterval(record->IntervalMs);
    if (decoded)
        return { record, path, Error::of(decodeFailedFormat.arg(path, decoded.Message)) };
    return { record, path, Error::none() };
}

Error saveSettings(Settings* record)
{
    Settings defaults;
    Settings& toSave = record != nullptr ? *record : defaults;
    toSave.IntervalMs = normalisedInterval(toSave.IntervalMs);

    const SettingsPathResult where = settingsPath();
    if (where.Err)
        return where.Err;
    const Error folder = createFolder(QFileInfo(where.Path).path());
    if (folder)
        return folder;
    QByteArray yaml;
    const Error encoded = encodeSettings(toSave, &yaml);
    if (encoded)
        return encoded;
    return writeFileAtomically(where.Path, yaml, writeFailedFormat);
}
