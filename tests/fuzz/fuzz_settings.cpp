#include "platform/file_read.h"
#include "store/settings_file.h"

#include <cstddef>
#include <cstdint>

namespace {

// Whatever was decoded is written in layout and read back unchanged.
void checkReadBack(const Settings& record, YamlLayout layout, size_t size)
{
    QByteArray encoded;
    if (encodeSettings(record, &encoded, layout))
        return;
    // What was read within the read limit is written within it.
    if (size <= static_cast<size_t>(maxReadFileBytes) && encoded.size() > maxReadFileBytes)
        __builtin_trap();
    Settings reread { QStringLiteral("unset"), 1 };
    if (decodeSettings(encoded, reread) || reread.Interface != record.Interface
        || reread.IntervalMs != record.IntervalMs)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray yaml(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Settings record;
    decodeSettings(yaml, record);
    checkReadBack(record, YamlLayout::Readable, size);
    checkReadBack(record, YamlLayout::Compact, size);
    return 0;
}
