// Reading the large inputs, side by side with the anchors:
//   PdbRead/ours     pdbParser + takeAtomList          PdbRead/gemmi  gemmi.read_structure
//   QelmRead/ours    readSurfaceFile                   QelmRead/wc    wc -l
// Every repetition runs in a fresh child process, so each read pays its page faults
// and allocations as a real start-up does. The reads are timed inside the child
// (interpreter start-up and import excluded for gemmi); wc -l is timed from outside,
// less the time of wc -l on an empty file. Run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving for interleaved medians.
//
// The time reported is CPU time (user + system) of the read: on a shared machine the
// wall time mostly measures the other processes. The wall time is the counter wall_ms.
//
// Usage: pv_reader_bench --pdb=FILE --qelm=FILE --gemmi-timer=gemmi_read.py [benchmark flags]
//        pv_reader_bench --child-read=pdb|qelm FILE   (one read; prints "result ...")
//
// Counters: peak_MiB is the growth of the resident set during the read (peak after
// minus resident before), items the atoms or points read.

#include "bench/child_process.hpp"
#include "bench/command_flags.hpp"
#include "molecule/pdb_parser.hpp"
#include "surface/surface_file_reader.hpp"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr double mebibyte = 1024.0 * 1024.0;

long residentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

long peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// One read in this process; prints "result wall_seconds cpu_seconds rss_before peak_rss items".
int childRead(std::string_view kind, const std::string& path)
{
    const long before = residentBytes();
    const double startCpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    // Nothing is freed before the clock stops: the anchors free nothing either.
    std::unique_ptr<pdbParser> parser;
    std::unique_ptr<AtomList> atoms;
    std::unique_ptr<SurfaceObject> surface;
    long items = -1;
    if (kind == "pdb") {
        parser = std::make_unique<pdbParser>(path);
        atoms = parser->takeAtomList();
        if (atoms)
            items = atoms->numAtoms;
    } else {
        surface = readSurfaceFile(path);
        if (surface)
            items = surface->numPoints;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("result %.6f %.6f %ld %ld %ld\n", seconds, cpuSeconds() - startCpu, before, peakResidentBytes(),
                items);
    std::fflush(stdout);
    std::_Exit(items > 0 ? 0 : 1);  // the program never frees what it loads either
}

struct Reading {
    double seconds = 0, cpuSeconds = 0, before = 0, peak = 0, items = 0;
};

// The values after the word "result" (our child) or the whole output (gemmi's timer).
Reading parseReading(const ChildRun& run, bool skipWord)
{
    std::istringstream in(run.output.substr(skipWord ? run.output.rfind("result ") + 7 : 0));
    Reading r;
    in >> r.seconds >> r.cpuSeconds >> r.before >> r.peak >> r.items;
    return r;
}

void report(benchmark::State& state, const ChildRun& run, const Reading& r)
{
    if (run.status != 0 || r.items <= 0) {
        state.SkipWithError("the read failed");
        return;
    }
    state.SetIterationTime(r.cpuSeconds);
    state.counters["wall_ms"] = 1000 * r.seconds;
    state.counters["peak_MiB"] = (r.peak - r.before) / mebibyte;
    state.counters["items"] = r.items;
}

std::string self, pdbPath, qelmPath, gemmiTimer;

// kind: "pdb" or "qelm".
void oursRead(benchmark::State& state, const char* kind, const std::string* path)
{
    for (auto _ : state) {
        const ChildRun run = runChild({self, std::string("--child-read=") + kind, *path});
        report(state, run, parseReading(run, true));
    }
}

void pdbGemmi(benchmark::State& state)
{
    for (auto _ : state) {
        const ChildRun run = runChild({"/usr/bin/python3", gemmiTimer, pdbPath});
        report(state, run, parseReading(run, false));
    }
}

void qelmWc(benchmark::State& state)
{
    for (auto _ : state) {
        const ChildRun empty = runChild({"wc", "-l", "/dev/null"});
        const ChildRun run = runChild({"wc", "-l", qelmPath});
        Reading r;
        r.seconds = std::max(0.0, run.seconds - empty.seconds);
        r.cpuSeconds = std::max(0.0, run.cpuSeconds - empty.cpuSeconds);
        r.items = std::atof(run.output.c_str());
        report(state, run, r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string childKind;
    if (argc == 3 && takeFlag(argv[1], "--child-read", childKind))
        return childRead(childKind, argv[2]);

    self = argv[0];
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (!takeFlag(argv[i], "--pdb", pdbPath) && !takeFlag(argv[i], "--qelm", qelmPath) &&
            !takeFlag(argv[i], "--gemmi-timer", gemmiTimer))
            argv[kept++] = argv[i];
    argc = kept;

    // One read per repetition: the repetitions give the medians.
    const auto oneReadPerRepetition = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    };
    if (!pdbPath.empty()) {
        oneReadPerRepetition(benchmark::RegisterBenchmark("PdbRead/ours", oursRead, "pdb", &pdbPath));
        if (!gemmiTimer.empty())
            oneReadPerRepetition(benchmark::RegisterBenchmark("PdbRead/gemmi", pdbGemmi));
    }
    if (!qelmPath.empty()) {
        oneReadPerRepetition(benchmark::RegisterBenchmark("QelmRead/ours", oursRead, "qelm", &qelmPath));
        oneReadPerRepetition(benchmark::RegisterBenchmark("QelmRead/wc", qelmWc));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
