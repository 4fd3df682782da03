#include "scan/network_listing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray listing(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QVector<Network> records = parseNetworks(listing);
    // Every record comes from a line, so there can never be more of them.
    if (records.size() > listing.count('\n') + 1)
        __builtin_trap();
    return 0;
}
