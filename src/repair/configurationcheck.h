#pragma once

#include <QString>

#include <optional>

namespace kv {

class SystemFacts;

// What the checks of Windows components would ask of Windows; on Linux all of it is 0 or absent,
// and those checks answer as their rules say for 0.
struct WindowsFacts
{
    int windowsCode = 0;
    int browserMajor = 0;
    int browserMinor = 0;
    int browserBuild = 0;
    quint64 commonControlsVersion = 0; // major × 65536 + minor
    bool htmlHelpRegistered = false;
};

// The check entries of a program's configuration file ("RAMMINI=512", "NEEDSON"...), each line
// evaluated against the facts of this machine.
class ConfigurationCheck
{
public:
    explicit ConfigurationCheck(const SystemFacts &facts, WindowsFacts windows = {})
        : m_facts(facts), m_windows(windows)
    {
    }

    // The title number of the problem `line` reveals, or 0 when it passes or is no check.
    // Keys and values count in any letter case, blanks around the line aside; a library's name
    // keeps its case, since Linux file names do. Free space is that of `folder`.
    int failure(const QString &line, const QString &folder);

private:
    quint64 processorMHz();

    const SystemFacts &m_facts;
    WindowsFacts m_windows;
    std::optional<quint64> m_processorMHz; // measured once, however many lines ask
};

} // namespace kv
