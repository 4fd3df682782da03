/*
 * Measures how fast parseNetworks reads a large Windows WLAN listing, beside a baseline that only
 * decodes the text and trims its lines. Both loops read one shared text, built before their timing
 * begins, so their times can be divided by each other. RatioReporter gathers the seconds per
 * iteration as runs are reported and prints the comparison at the end. It finds the two results by
 * how their names begin, which ties it to the registrations.
 */
#include "core/text_rules.h"
#include "scan/network_listing.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Times accessPointsPerNetwork this makes the 10000 that is written out in the benchmark names; a
// change to either constant has to be carried over to those names.
constexpr int networks = 2500;
constexpr int accessPointsPerNetwork = 4;

// The English output of the Windows WLAN tool for networks x access points.
QByteArray windowsListing()
{
    QByteArray out = "\r\nInterface name : Wi-Fi\r\nThere are " + QByteArray::number(networks)
        + " networks currently visible.\r\n\r\n";
    for (int n = 1; n <= networks; ++n) {
        out += "SSID " + QByteArray::number(n) + " : Network " + QByteArray::number(n) + "\r\n";
        out += "    Network type            : Infrastructure\r\n"
               "    Authentication          : WPA2-Personal\r\n"
               "    Encryption              : CCMP\r\n";
        for (int b = 1; b <= accessPointsPerNetwork; ++b) {
            char bssid[32];
            // The first byte carries b and the next two the low 16 bits of n, which keeps every
            // address distinct. Network 300 with access point 2 gives 12:2c:01:06:06:02. The 17
            // characters and the closing null fit the buffer.
            std::snprintf(bssid, sizeof bssid, "%02x:%02x:%02x:%02x:%02x:%02x", 0x10 + b, n & 0xff,
                (n >> 8) & 0xff, b * 3, n % 7, b);
            out += "    BSSID " + QByteArray::number(b) + "                 : " + QByteArray(bssid)
                + "\r\n";
            // Covers 0 to 100 percent: network 1 with access point 1 gives 20.
            out += "         Signal             : " + QByteArray::number((n * 7 + b * 13) % 101)
                + "%\r\n";
            out += "         Radio type         : 802.11ax\r\n";
            out += "         Channel            : " + QByteArray::number(1 + (n + b) % 13) + "\r\n";
            out += "         Basic rates (Mbps) : 1 2 5.5 11\r\n"
                   "         Other rates (Mbps) : 6 9 12 18 24 36 48 54\r\n";
        }
        out += "\r\n";
    }
    return out;
}

// The text is built on the first call and kept until the program ends, so the reference stays
// valid. Callers fetch it ahead of their loop to keep the building out of the measured time.
const QByteArray& listing()
{
    static const QByteArray text = windowsListing();
    return text;
}

void parser(benchmark::State& state)
{
    const QByteArray& text = listing();
    for (auto _ : state) {
        // The records are destroyed within the pass, so the time includes freeing them.
        QVector<Network> records = parseNetworks(text);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

// The least any line parser does: decode the bytes and find the trimmed lines.
void baseline(benchmark::State& state)
{
    const QByteArray& text = listing();
    for (auto _ : state) {
        const QString decoded = textFromBytes(text);
        const QStringView all(decoded);
        qsizetype lines = 0;
        qsizetype start = 0;
        // The comparison includes the size itself so that whatever follows the last newline counts
        // as a line, even when empty. For "a\n" the passes start at 0 and 2, then start becomes 3
        // and the loop ends with one non-empty line.
        while (start <= all.size()) {
            qsizetype end = all.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = all.size();
            const QStringView line = trimmedView(all.mid(start, end - start));
            benchmark::DoNotOptimize(line.data());
            lines += line.isEmpty() ? 0 : 1;
            start = end + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

// Finalize looks for names that start with "parseNetworks" and "baseline"; under other names the
// comparison would silently not be printed.
BENCHMARK(parser)->Name("parseNetworks/10000_access_points")->Unit(benchmark::kMillisecond);
BENCHMARK(baseline)
    ->Name("baseline_decode_and_trim/10000_access_points")
    ->Unit(benchmark::kMillisecond);

// Prints the usual table, then the two throughputs and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Keeps only measured runs, not aggregates such as means, and skips failed ones. The
        // accumulated time covers all iterations, hence the division. A repeated run of the same
        // name replaces the earlier value.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                seconds_[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double parse = 0;
        double base = 0;
        for (const auto& [name, seconds] : seconds_) {
            if (name.rfind("parseNetworks", 0) == 0)
                parse = seconds;
            else if (name.rfind("baseline", 0) == 0)
                base = seconds;
        }
        // A filter on the command line may have left out either benchmark; returning here also
        // avoids dividing by zero.
        if (parse <= 0 || base <= 0)
            return;
        // Megabytes here are units of 10^6 bytes; 4 MB parsed in 20 ms would print as 200 MB/s.
        const double megabytes = listing().size() / 1e6;
        std::printf(
            "\nlisting: %d access points, %.2f MB\n", networks * accessPointsPerNetwork, megabytes);
        std::printf("parseNetworks: %8.1f MB/s (%.2f ms)\n", megabytes / parse, parse * 1e3);
        std::printf("baseline:      %8.1f MB/s (%.2f ms)\n", megabytes / base, base * 1e3);
        std::printf("parser cost / baseline cost: %.2fx\n", parse / base);
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left is unknown and ends the
    // program before a run starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
