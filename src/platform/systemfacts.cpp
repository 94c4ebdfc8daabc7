#include "platform/systemfacts.h"

#include <QFile>

#include <ctime>
#include <dlfcn.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace kv {

namespace {

constexpr quint64 kMegabyte = 1024 * 1024;

[[maybe_unused]] qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The fastest the kernel lets the processor run, where it says so (kHz in sysfs).
[[maybe_unused]] quint64 kernelMaximumMHz()
{
    QFile file(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine(32).trimmed().toULongLong() / 1000;
}

} // namespace

bool KernelSystemFacts::canLoadLibrary(const QString &name) const
{
    // A bare name only: the loader's own search path decides, never a folder named by a file.
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    void *library = dlopen(QFile::encodeName(name).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return false;
    dlclose(library);
    return true;
}

quint64 KernelSystemFacts::freeMegabytes(const QString &folder) const
{
    struct statvfs disk
    {
    };
    if (statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return 0;
    return quint64(disk.f_bavail) * disk.f_frsize / kMegabyte;
}

quint64 KernelSystemFacts::memoryMegabytes() const
{
    struct sysinfo machine
    {
    };
    if (sysinfo(&machine) != 0)
        return 0;
    return quint64(machine.totalram) * machine.mem_unit / kMegabyte;
}

quint64 KernelSystemFacts::processorMHz() const
{
#if defined(__x86_64__) || defined(__i386__)
    // The cycles of a busy wait of 50 ms, less those of the same timing code waiting for nothing.
    // An ordinary user cannot raise the priority; a busy machine only makes the count lower.
    constexpr qint64 kWait = 50 * 1000 * 1000;
    const auto cyclesOver = [](qint64 nanoseconds) {
        const qint64 start = monotonicNanoseconds();
        const quint64 first = __rdtsc();
        while (monotonicNanoseconds() - start < nanoseconds) {
        }
        return __rdtsc() - first;
    };
    const quint64 busy = cyclesOver(kWait);
    const quint64 idle = cyclesOver(0);
    return busy > idle ? (busy - idle) / 50 / 1000 : 0;
#else
    return kernelMaximumMHz();
#endif
}

} // namespace kv
