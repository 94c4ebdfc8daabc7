#pragma once

// Runs a writer program under the kill-at-operation library (tests/support/killatoperation.c):
// once to count the calls by which it changes files, then killed just before chosen ones.

#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace kv::test {

enum class WriterEnd { Killed, Whole, Failed };

namespace detail {

inline WriterEnd runWriter(const QString &program, const QStringList &arguments,
                           const QString &name, const QString &value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KV_KILL_AT_OPERATION));
    environment.insert(name, value);
    QProcess writer;
    writer.setProcessEnvironment(environment);
    writer.start(program, arguments);
    // Waited for as long as it takes: the kill is aimed by the writer's own calls, not by time.
    if (!writer.waitForFinished(-1))
        return WriterEnd::Failed;
    if (writer.exitStatus() == QProcess::CrashExit)
        return WriterEnd::Killed;
    return writer.exitCode() == 0 ? WriterEnd::Whole : WriterEnd::Failed;
}

} // namespace detail

// How many file-changing calls `program` makes when it runs whole; -1 when it failed.
inline long countOperations(const QString &program, const QStringList &arguments)
{
    QTemporaryDir scratch;
    const QString countFile = scratch.filePath(QStringLiteral("count"));
    if (detail::runWriter(program, arguments, QStringLiteral("KV_COUNT_TO"), countFile) !=
        WriterEnd::Whole)
        return -1;
    QFile count(countFile);
    return count.open(QIODevice::ReadOnly) ? count.readAll().trimmed().toLong() : -1;
}

// Up to `count` calls spread evenly from the first to the last of `operations`, the last three
// always among them: where a write is most often torn.
inline QList<long> spreadAims(long operations, int count)
{
    QList<long> aims;
    for (long aim = operations; aim > 0 && aim > operations - 3; --aim)
        aims.prepend(aim);
    const long spread = qMax(1L, operations - 3);
    for (int point = 0; point < count - 3; ++point) {
        const long aim = 1 + point * spread / (count - 3);
        if (!aims.contains(aim))
            aims.append(aim);
    }
    std::sort(aims.begin(), aims.end());
    return aims;
}

// Runs `program` killed just before its file-changing call `operation` (counting from 1); a
// program that makes fewer calls this time ends whole.
inline WriterEnd runKilledAt(const QString &program, const QStringList &arguments, long operation)
{
    return detail::runWriter(program, arguments, QStringLiteral("KV_KILL_AT"),
                             QString::number(operation));
}

} // namespace kv::test
