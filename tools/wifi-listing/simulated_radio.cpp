/*
 * Supplies a fixed table of access points and one matching interface in the same record types the
 * nmcli backend fills. The table holds what cannot be worked out; frequency, encryption and the
 * current signal level are derived for each row when the list is built. Levels depend only on the
 * row and on the time passed in, with no random source or stored state, so the same minute gives
 * the same list again.
 */
#include "simulated_radio.h"

#include <QtMath>
#include <algorithm>
#include <iterator>

namespace {

// Levels follow a slow wave; within one minute they stay put.
constexpr int driftPeriodMinutes = 12;
// Percentage points to either side of the base level.
constexpr int driftAmplitudePercent = 7;

// Only ssid is decoded as UTF-8; the other texts are read as Latin-1 and have to stay ASCII.
// Authentication is spelled as the listing prints it, because the encryption is chosen by
// comparing that text.
struct SimulatedAp {
    const char* ssid; // UTF-8
    const char* bssid;
    int channel;
    int baseSignal;
    const char* authentication;
    const char* radioType;
};

// Locally administered addresses, so none of them can belong to real hardware.
// The office network and its guest network share one radio.
constexpr SimulatedAp accessPoints[] = {
    { "SIM Home", "02:51:4d:00:00:01", 6, 88, "WPA2-Personal", "802.11n" },
    { "SIM Home", "02:51:4d:00:00:02", 36, 80, "WPA2-Personal", "802.11ac" },
    { "SIM Café", "02:51:4d:00:01:01", 11, 62, "Open", "802.11n" },
    { "SIM Office, 2nd floor", "02:51:4d:00:02:01", 1, 71, "WPA2-Enterprise", "802.11ax" },
    { "SIM Office, 2nd floor", "02:51:4d:00:02:02", 44, 66, "WPA2-Enterprise", "802.11ax" },
    { "SIM Office, 2nd floor", "02:51:4d:00:02:03", 149, 47, "WPA2-Enterprise", "802.11ax" },
    { "SIM Office Guest", "02:51:4d:00:02:02", 44, 65, "WPA2-Personal", "802.11ax" },
    { "", "02:51:4d:00:03:01", 11, 40, "WPA2-Personal", "802.11n" },
    { "", "02:51:4d:00:03:02", 153, 35, "WPA2-Personal", "802.11ac" },
    { "SIM \"Quoted\" Lounge", "02:51:4d:00:04:01", 6, 55, "WPA2-Personal", "802.11n" },
    { "SIM <b>bold</b> & <i>markup</i>", "02:51:4d:00:05:01", 3, 43, "WPA2-Personal", "802.11g" },
    { "SIM Żółta Łódź", "02:51:4d:00:06:01", 40, 58, "WPA3-Personal", "802.11ax" },
    { "SIM Straße 5 GHz", "02:51:4d:00:07:01", 48, 51, "WPA2-Personal", "802.11ac" },
    { "SIM 日本語 Wi-Fi", "02:51:4d:00:08:01", 9, 37, "WPA2-Personal", "802.11n" },
    { "SIM 100% Fibre", "02:51:4d:00:09:01", 1, 77, "WPA2-Personal", "802.11ax" },
    { "SIM 100% Fibre", "02:51:4d:00:09:02", 100, 69, "WPA2-Personal", "802.11ax" },
    { "SIM Lab: test bench", "02:51:4d:00:0a:01", 13, 29, "WPA2-Personal", "802.11n" },
    { "SIM %1 %2 not a format", "02:51:4d:00:0b:01", 52, 33, "WPA2-Personal", "802.11ac" },
    { "SIM back\\slash", "02:51:4d:00:0c:01", 4, 24, "WEP", "802.11g" },
    { "SIM Library", "02:51:4d:00:0d:01", 1, 45, "Open", "802.11n" },
    { "SIM Library", "02:51:4d:00:0d:02", 157, 41, "Open", "802.11ac" },
    { "SIM Airport Free WiFi", "02:51:4d:00:0e:01", 6, 31, "Open", "802.11n" },
    { "SIM Printer-3F2A", "02:51:4d:00:0f:01", 11, 53, "WPA2-Personal", "802.11n" },
    { "SIM IoT Hub", "02:51:4d:00:10:01", 1, 26, "WPA2-Personal", "802.11n" },
    { "SIM Neighbour", "02:51:4d:00:11:01", 6, 38, "WPA2-Personal", "802.11n" },
    { "SIM Neighbour 5G", "02:51:4d:00:11:02", 60, 34, "WPA2-Personal", "802.11ac" },
    { "SIM Mesh", "02:51:4d:00:12:01", 11, 60, "WPA3-Personal", "802.11ax" },
    { "SIM Mesh", "02:51:4d:00:12:02", 64, 57, "WPA3-Personal", "802.11ax" },
    { "SIM Mesh", "02:51:4d:00:12:03", 116, 39, "WPA3-Personal", "802.11ax" },
    { "SIM Hotel Lobby", "02:51:4d:00:13:01", 8, 22, "Open", "802.11n" },
    { "SIM Hotel Lobby", "02:51:4d:00:13:02", 132, 18, "Open", "802.11ac" },
    { "SIM Ünïcödé Bistro", "02:51:4d:00:14:01", 2, 49, "WPA2-Personal", "802.11n" },
    { "SIM Far Away", "02:51:4d:00:15:01", 165, 9, "WPA2-Personal", "802.11ac" },
};

// Channels lie 5 MHz apart: 6 gives 2437 and 36 gives 5180. Channel 14 is the exception, as the
// formula would give 2477 instead of 2484. Numbers above 14 are taken as 5 GHz, so the table
// cannot describe a 6 GHz channel.
int frequencyOf(int channel)
{
    if (channel == 14)
        return 2484;
    if (channel <= 13)
        return 2407 + 5 * channel;
    return 5000 + 5 * channel;
}

// Each row starts 5 minutes further along the 12-minute wave, so neighbouring rows do not rise and
// fall together. When minute % 12 is 3, row 0 with base 88 is at the crest and gives 95, while row
// 1 with base 80 is at step 8 and gives 80 - 6 = 74.
int driftedSignal(int base, int index, qint64 minute)
{
    const double phase
        = 2.0 * M_PI * double((minute + 5 * index) % driftPeriodMinutes) / driftPeriodMinutes;
    const int signal = base + qRound(driftAmplitudePercent * std::sin(phase));
    // The present bases, 9 to 88, stay within 2 and 95 by themselves; the limits matter for a row
    // added nearer to either end.
    return std::clamp(signal, 1, 100);
}

} // namespace

QVector<AccessPoint> simulatedAccessPoints(const QDateTime& now)
{
    // Whole minutes since the epoch: the division drops the seconds, and the time zone of now has
    // no effect.
    const qint64 minute = now.toSecsSinceEpoch() / 60;
    QVector<AccessPoint> result;
    result.reserve(int(std::size(accessPoints)));
    int index = 0;
    for (const SimulatedAp& sim : accessPoints) {
        AccessPoint ap;
        ap.Ssid = QString::fromUtf8(sim.ssid);
        ap.Bssid = QString::fromLatin1(sim.bssid);
        ap.NetworkType = QStringLiteral("Infrastructure");
        ap.Authentication = QString::fromLatin1(sim.authentication);
        ap.Encryption = ap.Authentication == QLatin1String("Open") ? QStringLiteral("None")
            : ap.Authentication == QLatin1String("WEP")            ? QStringLiteral("WEP")
                                                                   : QStringLiteral("CCMP");
        ap.RadioType = QString::fromLatin1(sim.radioType);
        // The row's position sets its phase, so inserting a row shifts the levels of those after
        // it.
        ap.SignalPercent = driftedSignal(sim.baseSignal, index++, minute);
        ap.Channel = sim.channel;
        ap.FrequencyMhz = frequencyOf(sim.channel);
        result.append(ap);
    }
    return result;
}

QVector<Device> simulatedDevices()
{
    // The profile names a network from the table, so the active connection also appears in the
    // network listing. The interface name is the constant that main.cpp checks a requested
    // interface against.
    return { { simulatedInterfaceName, QStringLiteral("Simulated Wi-Fi adapter"),
        QStringLiteral("connected"), QStringLiteral("SIM Home") } };
}
