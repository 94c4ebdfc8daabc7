#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every harness shares: a Qt application (the readers use Qt's file and text classes), a
// file in memory-backed storage for readers that take a path, and a check that aborts, so that
// the fuzzer keeps the input that broke an expectation.
namespace kv::fuzz {

inline void startQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// The input as a file; the same path each time (the harness runs one input at a time).
inline QString asFile(const uint8_t *data, size_t size, const QString &name)
{
    static const QString folder = [] {
        const QString made = QDir::tempPath() +
                             QStringLiteral("/kv-fuzz-%1").arg(QCoreApplication::applicationPid());
        if (!QDir().mkpath(made))
            std::abort();
        return made;
    }();
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

// The line of the broken expectation is printed before the abort: the stack of an inlined
// check does not name it.
inline void expect(bool holds, const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!holds) {
        std::fprintf(stderr, "Attente non tenue : %s, ligne %d\n", file, line);
        std::abort();
    }
}

} // namespace kv::fuzz
