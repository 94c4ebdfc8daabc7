#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

// Timing for the benchmarks. The work measured and its baseline (the physical floor of the same
// work) run alternately, A B A B, so that a machine that slows down or warms up during the run
// weighs on both alike; each pair gives a ratio, and the minimum and the median of those ratios
// are reported with the first pair's (the fresh process's), wall time and processor time beside.
namespace kv::bench {

struct Timing
{
    double wallMs = 0;
    double cpuMs = 0; // every thread of the process
};

inline double processCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

inline Timing timeOnce(const std::function<void()> &setUp, const std::function<void()> &work)
{
    setUp();
    const double cpu = processCpuMs();
    QElapsedTimer timer;
    timer.start();
    work();
    return {timer.nsecsElapsed() / 1e6, processCpuMs() - cpu};
}

struct Comparison
{
    std::vector<Timing> measured;
    std::vector<Timing> baseline;

    double ratio(size_t pair) const { return measured[pair].wallMs / baseline[pair].wallMs; }
    std::vector<double> ratios() const
    {
        std::vector<double> all;
        for (size_t i = 0; i < measured.size(); ++i)
            all.push_back(ratio(i));
        std::sort(all.begin(), all.end());
        return all;
    }
    double minRatio() const { return ratios().front(); }
    double medianRatio() const
    {
        const std::vector<double> all = ratios();
        return all[all.size() / 2];
    }
    static Timing bestOf(const std::vector<Timing> &runs)
    {
        return *std::min_element(runs.begin(), runs.end(), [](const Timing &a, const Timing &b) {
            return a.wallMs < b.wallMs;
        });
    }
};

// Runs `measured` and `baseline` alternately, `pairs` times each, `setUp` before every run.
inline Comparison alternate(const std::function<void()> &setUp,
                            const std::function<void()> &measured,
                            const std::function<void()> &baseline, int pairs = 7)
{
    Comparison comparison;
    for (int i = 0; i < pairs; ++i) {
        comparison.measured.push_back(timeOnce(setUp, measured));
        comparison.baseline.push_back(timeOnce(setUp, baseline));
    }
    return comparison;
}

// Returns whether the median ratio meets its target.
inline bool report(const char *what, const Comparison &comparison, double target)
{
    const Timing measured = Comparison::bestOf(comparison.measured);
    const Timing baseline = Comparison::bestOf(comparison.baseline);
    const double median = comparison.medianRatio();
    std::printf("%-12s ratio min %5.2f median %5.2f first %5.2f  (target %.1f) %s\n", what,
                comparison.minRatio(), median, comparison.ratio(0), target,
                median <= target ? "ok" : "OVER TARGET");
    if (measured.cpuMs == 0 && baseline.cpuMs == 0) // another process's: no processor time
        std::printf("%-12s   best %9.2f ms  baseline %9.2f ms\n", "", measured.wallMs,
                    baseline.wallMs);
    else
        std::printf("%-12s   best %9.2f ms (cpu %9.2f)  baseline %9.2f ms (cpu %9.2f)\n", "",
                    measured.wallMs, measured.cpuMs, baseline.wallMs, baseline.cpuMs);
    return median <= target;
}

// The older form, for benchmarks whose baseline cannot run in turn with the work (a process
// started from outside): the best of a few runs of each.
inline double best(const std::function<void()> &setUp, const std::function<void()> &work,
                   int runs = 5)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i)
        fastest = std::min(fastest, timeOnce(setUp, work).wallMs);
    return fastest;
}

inline double best(const std::function<void()> &work)
{
    return best([] {}, work);
}

inline bool report(const char *what, double measured, double baseline, double target)
{
    const double ratio = measured / baseline;
    std::printf("%-12s %9.2f ms  baseline %9.2f ms  ratio %5.2f  (target %.1f) %s\n", what,
                measured, baseline, ratio, target, ratio <= target ? "ok" : "OVER TARGET");
    return ratio <= target;
}

} // namespace kv::bench
