#include "core/settings.h"
#include "platform/file_read.h"
#include "store/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

// The file that a save too large to be read back must leave in place.
const QByteArray keptFile = "interface: kept\ninterval_ms: 4000\n";
const QString tooLargeEnding = QStringLiteral("bytes that are read back");

QByteArray fileText()
{
    QFile file(settingsPath().Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whatever was decoded is written in layout and read back unchanged.
void checkReadBack(const Settings& record, YamlLayout layout)
{
    QByteArray encoded;
    if (encodeSettings(record, &encoded, layout))
        return;
    Settings reread { QStringLiteral("unset"), 1 };
    if (decodeSettings(encoded, reread) || reread.Interface != record.Interface
        || reread.IntervalMs != record.IntervalMs)
        __builtin_trap();
}

// A file within the read limit can hold more than a save writes within it
// (escapes grow). Such a save is an error and the file in place stays.
void checkOversizedSave(const Settings& record)
{
    Settings toSave = record;
    toSave.IntervalMs = normalisedInterval(toSave.IntervalMs);
    QByteArray encoded;
    if (encodeSettings(toSave, &encoded) || encoded.size() <= maxReadFileBytes)
        return;
    const Error saved = saveSettings(&toSave);
    if (!saved.Message.endsWith(tooLargeEnding) || fileText() != keptFile)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Saves go into it while the process lives; it goes with the process.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString path = settingsPath().Path;
    QFile file(path);
    if (!config.isValid() || !QDir().mkpath(QFileInfo(path).path())
        || !file.open(QIODevice::WriteOnly) || file.write(keptFile) != keptFile.size())
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray yaml(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Settings record;
    decodeSettings(yaml, record);
    checkReadBack(record, YamlLayout::Readable);
    checkReadBack(record, YamlLayout::Compact);
    checkOversizedSave(record);
    return 0;
}
