#include "store/settings_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray yaml(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Settings record;
    decodeSettings(yaml, record);

    // Whatever was decoded is written and read back unchanged.
    QByteArray encoded;
    if (encodeSettings(record, &encoded))
        return 0;
    Settings reread { QStringLiteral("unset"), 1 };
    if (decodeSettings(encoded, reread) || reread.Interface != record.Interface
        || reread.IntervalMs != record.IntervalMs)
        __builtin_trap();
    return 0;
}
