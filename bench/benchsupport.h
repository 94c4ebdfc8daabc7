#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

// Timing for the benchmarks: the best of a few runs, and a line that states a ratio to its
// baseline and whether it meets its target.
namespace kv::bench {

inline double best(const std::function<void()> &setUp, const std::function<void()> &work,
                   int runs = 5)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i) {
        setUp();
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

inline double best(const std::function<void()> &work)
{
    return best([] {}, work);
}

inline void report(const char *what, double measured, double baseline, double target)
{
    const double ratio = measured / baseline;
    std::printf("%-12s %9.2f ms  baseline %9.2f ms  ratio %5.2f  (target %.1f) %s\n", what,
                measured, baseline, ratio, target, ratio <= target ? "ok" : "OVER TARGET");
}

} // namespace kv::bench
