/*
 * Traps when parseInterfaces, given arbitrary bytes, yields an interface with an empty name or a
 * label not starting with that name.
 */
#include "scan/interface_listing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray listing(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const WlanInterface& i : parseInterfaces(listing))
        if (i.Name.isEmpty() || !i.Label.startsWith(i.Name))
            __builtin_trap();
    return 0;
}
