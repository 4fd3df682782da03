// Loading the settings file and the analysis profile when they hold the
// costliest YAML that the read limit lets in, beside loading the default
// files. Every sample runs in a child process of its own, so one case's
// heap never flatters or burdens the next, and the heap is counted by the
// malloc family itself rather than guessed from the process size.

#include "analysis/analysis_profile.h"
#include "platform/file_read.h"
#include "store/settings_file.h"
#include "store/yaml_document.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// ---- Heap accounting: every block the program or its libraries take or
// give back through the malloc family, by its usable size.

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> heapInUse { 0 };
std::atomic<long long> heapPeak { 0 };

void* counted(void* block)
{
    if (block != nullptr) {
        const long long now = heapInUse += static_cast<long long>(malloc_usable_size(block));
        long long peak = heapPeak.load(std::memory_order_relaxed);
        while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) { }
    }
    return block;
}

void uncount(void* block)
{
    if (block != nullptr)
        heapInUse -= static_cast<long long>(malloc_usable_size(block));
}

} // namespace

extern "C" {
void* malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void* calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}
void free(void* block)
{
    uncount(block);
    __libc_free(block);
}
void* realloc(void* block, size_t size)
{
    uncount(block);
    void* moved = __libc_realloc(block, size);
    // A failed realloc leaves the old block in place.
    return counted(moved != nullptr || size == 0 ? moved : block);
}
void* memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** block, size_t alignment, size_t size)
{
    *block = memalign(alignment, size);
    return *block != nullptr || size == 0 ? 0 : ENOMEM;
}
void* valloc(size_t size)
{
    return memalign(static_cast<size_t>(getpagesize()), size);
}
void* pvalloc(size_t size)
{
    const size_t page = static_cast<size_t>(getpagesize());
    return memalign(page, (size + page - 1) / page * page);
}
}

namespace {

constexpr int samplesPerCase = 7;
constexpr double megabyte = 1024.0 * 1024.0;

// One load in a child: its time, the heap it took at most beyond what the
// process held before, what the loaded record keeps, and what is still held
// once the record is gone.
struct Sample {
    double Seconds = 0;
    long long PeakBytes = 0;
    long long RecordBytes = 0;
    long long HeldBytes = 0;
    long long RssBytes = 0;
    bool Loaded = false;
    // The load gave an error beside its record (an entry that did not decode).
    bool Problem = false;
};

enum class Reader {
    Profile,
    Settings,
    // The YAML library's parse with no entry to decode: what no decoder on
    // top of it can go below.
    ParseOnly,
};

struct Case {
    std::string Name;
    Reader Kind;
    QByteArray Text; // empty: the file that the program writes by itself
};

// Room that a file leaves below the read limit, so that a list which fills
// it can still be saved with the entries that every save adds.
constexpr qint64 roomForSaving = 1024;

// Text repeated after head until the file would come within roomForSaving
// of the read limit.
QByteArray filled(const QByteArray& head, const QByteArray& item, const QByteArray& tail)
{
    const qint64 room = maxReadFileBytes - roomForSaving - head.size() - tail.size();
    const qint64 count = room / item.size();
    QByteArray text = head + item.repeated(static_cast<int>(count));
    if (text.endsWith(','))
        text.chop(1);
    return text + tail;
}

// Flow sequences nested so deep that, under the top-level mapping and the
// list that holds them, they reach the depth limit.
QByteArray deepestItems(const QByteArray& head)
{
    constexpr int levels = 62;
    const QByteArray item = QByteArray(levels, '[') + QByteArray(levels, ']') + ',';
    return filled(head + '[', item, "]\n");
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    const auto add = [&all](std::string name, bool profile, QByteArray text) {
        all.push_back(
            { std::move(name), profile ? Reader::Profile : Reader::Settings, std::move(text) });
    };
    add("profile/default file", true, QByteArray());
    add("profile/channels as a long flow list", true, filled("watched_channels: [", "1,", "]\n"));
    add("profile/empty periods {}", true, filled("periods: [", "{},", "]\n"));
    add("profile/empty periods as null pairs", true, filled("periods: [", ":,", "]\n"));
    add("profile/named periods", true, filled("periods: [", "{name: a, to: b},", "]\n"));
    add("profile/small maps under an unknown key", true, filled("other: [", "{},", "]\n"));
    // Files that LibYAML reads only once they are mended: a comment in
    // Latin-1 makes the whole text pass through the replacement of what
    // LibYAML would misread; so does a text of such bytes.
    add("profile/channels after a Latin-1 comment", true,
        filled("# B\xfcro\nwatched_channels: [", "1,", "]\n"));
    add("profile/text of Latin-1 letters", true, filled("profile_text: \"", "\xe9", "\"\n"));
    add("profile/nesting at the depth limit", true, deepestItems("other: "));
    add("settings/default file", false, QByteArray());
    add("settings/long flow list under an unknown key", false, filled("other: [", "1,", "]\n"));
    add("settings/small maps under an unknown key", false, filled("other: [", "{},", "]\n"));
    add("settings/null pairs under an unknown key", false, filled("other: [", ":,", "]\n"));
    add("settings/nesting at the depth limit", false, deepestItems("other: "));
    add("settings/lines of blanks with tabs", false,
        filled("interface: \"wlan0\"\n", " \t\n", "interval_ms: 5000\n"));
    add("settings/long interface name", false,
        filled("interface: \"", "a", "\"\ninterval_ms: 3000\n"));
    all.push_back(
        { "parser alone/long flow list", Reader::ParseOnly, filled("other: [", "1,", "]\n") });
    all.push_back(
        { "parser alone/small maps", Reader::ParseOnly, filled("other: [", "{},", "]\n") });
    return all;
}

// Each case gets a configuration folder of its own holding its file; the
// default cases let the program write its defaults there first.
QString prepareFolder(const QTemporaryDir& root, const Case& c, int index)
{
    const QString config = root.filePath(QString::number(index));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    if (c.Text.isEmpty()) {
        if (c.Kind == Reader::Profile)
            loadAnalysisProfile();
        else
            loadSettings();
        return config;
    }
    const QString path
        = c.Kind == Reader::Profile ? analysisProfilePath().Path : settingsPath().Path;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(c.Text) != c.Text.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return config;
}

// The resident size of the process, as the system counts it.
long long residentBytes()
{
    long long pages = 0;
    long long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * getpagesize();
}

Sample loadOnce(const Case& c)
{
    Sample s;
    malloc_trim(0);
    const long long residentBefore = residentBytes();
    const long long before = heapInUse.load();
    heapPeak = before;
    const auto start = std::chrono::steady_clock::now();
    long long record = 0;
    if (c.Kind == Reader::Profile) {
        const LoadedProfile loaded = loadAnalysisProfile();
        s.Loaded = loaded.Profile != nullptr;
        s.Problem = loaded.Err.isError();
        record = heapInUse.load() - before;
    } else if (c.Kind == Reader::Settings) {
        const LoadedSettings loaded = loadSettings();
        s.Loaded = loaded.Record != nullptr;
        s.Problem = loaded.Err.isError();
        record = heapInUse.load() - before;
    } else {
        const FileReadResult file = readRegularFile(settingsPath().Path);
        QStringList problems;
        s.Problem = decodeYamlMapping(file.Bytes, QString(), {}, problems).isError();
        s.Loaded = !file.Err;
    }
    s.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.PeakBytes = heapPeak.load() - before;
    s.RecordBytes = record;
    // What the process keeps as the allocator leaves it, before it is asked
    // to give free pages back.
    s.RssBytes = residentBytes() - residentBefore;
    malloc_trim(0);
    s.HeldBytes = heapInUse.load() - before;
    return s;
}

Sample sampleInChild(const Case& c, const QString& config)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        const Sample s = loadOnce(c);
        const ssize_t written = write(pipeEnds[1], &s, sizeof s);
        _exit(written == static_cast<ssize_t>(sizeof s) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Sample s;
    if (child < 0 || read(pipeEnds[0], &s, sizeof s) != static_cast<ssize_t>(sizeof s))
        s = {};
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return s;
}

std::map<std::string, std::vector<Sample>>& samples()
{
    static std::map<std::string, std::vector<Sample>> all;
    return all;
}

void load(benchmark::State& state, const Case& c, const QString& config)
{
    for (auto _ : state) {
        const Sample s = sampleInChild(c, config);
        state.SetIterationTime(s.Seconds);
        samples()[c.Name].push_back(s);
    }
    state.counters["file_KiB"] = c.Text.size() / 1024.0;
}

template <typename Field> double median(std::vector<Sample> list, Field field)
{
    if (list.empty())
        return 0;
    std::sort(list.begin(), list.end(),
        [&](const Sample& a, const Sample& b) { return field(a) < field(b); });
    return static_cast<double>(field(list[list.size() / 2]));
}

// Medians of every case beside its default file's, as the aims read: time
// over the default load, peak heap over the default load, and what is still
// held after the record is gone (heap, and the growth of the resident size
// as the allocator leaves it).
void printSummary(const std::vector<Case>& all)
{
    std::printf("\nMedians of %d runs, each in a fresh process. Aims: at most 250 ms and 32 MiB "
                "of peak heap over the default file, heap given back afterwards.\n",
        samplesPerCase);
    std::printf("%-46s %9s %9s %10s %10s %10s %9s %9s\n", "case", "ms", "ms+", "peak MiB",
        "peak+ MiB", "record MiB", "held MiB", "RSS+ MiB");
    std::map<bool, std::pair<double, double>> defaults;
    for (const Case& c : all) {
        const std::vector<Sample>& list = samples()[c.Name];
        const double ms = median(list, [](const Sample& s) { return s.Seconds; }) * 1000;
        const double peak = median(list, [](const Sample& s) { return s.PeakBytes; }) / megabyte;
        const double record
            = median(list, [](const Sample& s) { return s.RecordBytes; }) / megabyte;
        const double held = median(list, [](const Sample& s) { return s.HeldBytes; }) / megabyte;
        const double rss = median(list, [](const Sample& s) { return s.RssBytes; }) / megabyte;
        const bool loaded
            = std::all_of(list.begin(), list.end(), [](const Sample& s) { return s.Loaded; });
        const bool problem
            = std::any_of(list.begin(), list.end(), [](const Sample& s) { return s.Problem; });
        // The parser alone is set beside the settings file's default.
        const bool profile = c.Kind == Reader::Profile;
        if (c.Text.isEmpty())
            defaults[profile] = { ms, peak };
        const auto& base = defaults[profile];
        std::printf("%-46s %9.2f %9.2f %10.2f %10.2f %10.2f %9.3f %9.2f%s%s\n", c.Name.c_str(), ms,
            ms - base.first, peak, peak - base.second, record, held, rss,
            loaded ? "" : "  (no record loaded)", problem ? "  (with a decode problem)" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    const std::vector<Case> all = cases();
    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        const QString config = prepareFolder(root, c, static_cast<int>(i));
        benchmark::RegisterBenchmark(
            c.Name.c_str(), [&c, config](benchmark::State& state) { load(state, c, config); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(samplesPerCase);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(all);
    return 0;
}
