#include "code_unit_text.h"
#include "core/settings.h"
#include "kept_file.h"
#include "platform/file_read.h"
#include "store/settings_file.h"

#include <cstddef>
#include <cstdint>

namespace {

// The file that a save too large to be read back must leave in place.
const QByteArray keptFile = "interface: kept\ninterval_ms: 4000\n";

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

// Any name a save is given reads back in layout, a surrogate without its
// partner as U+FFFD.
void checkNameReadsBack(const QString& name, YamlLayout layout)
{
    QByteArray encoded;
    if (encodeSettings(Settings { name, 4000 }, &encoded, layout))
        return;
    Settings reread { QStringLiteral("unset"), 1 };
    if (decodeSettings(encoded, reread) || reread.Interface != readBackForm(name)
        || reread.IntervalMs != 4000)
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
    if (!saved.Message.endsWith(tooLargeEnding) || fileText(settingsPath().Path) != keptFile)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepareKeptFile(keptFile, [] { return settingsPath().Path; });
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
    const QString name = codeUnitText(data, size);
    checkNameReadsBack(name, YamlLayout::Readable);
    checkNameReadsBack(name, YamlLayout::Compact);
    return 0;
}
