#pragma once

// The words of the listing program's output. They follow the English output
// of Windows' own WLAN command-line tool, so that the same parser reads the
// real tool on Windows and our stand-in on Linux, which prints with these.

namespace listing {

// Network listing.
inline constexpr char networkPrefix[] = "SSID";
inline constexpr char accessPointPrefix[] = "BSSID";
inline constexpr char valueSeparator = ':';
inline constexpr char signalWord[] = "signal";
inline constexpr char percentMark = '%';
inline constexpr char longChannelWord[] = "channel";
inline constexpr char shortChannelWord[] = "kanal";

// Interface listing.
inline constexpr char keySeparator = ':';
inline constexpr char nameKey[] = "name";
inline constexpr char stateKey[] = "state";
inline constexpr char descriptionKey[] = "description";

} // namespace listing
