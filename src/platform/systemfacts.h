#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// The facts about this machine that the repair assistant checks a program's needs against.
// Each is read when asked, so that a test can give its own through RecordingSystemFacts.
class SystemFacts
{
public:
    virtual ~SystemFacts() = default;

    // Whether the system loads a shared library by that name (it is unloaded at once). A Windows
    // library name fails here, as it would on a machine that lacks it.
    [[nodiscard]] virtual bool canLoadLibrary(const QString &name) const = 0;
    // Free space of the file system holding `folder`, in whole megabytes; 0 when unknown.
    virtual quint64 freeMegabytes(const QString &folder) const = 0;
    // Total physical memory, in whole megabytes.
    virtual quint64 memoryMegabytes() const = 0;
    // Bits per pixel of the screen; 0 without a screen.
    virtual int colourBits() const = 0;
    // Whether at least one sound input (a microphone, a line in) exists.
    [[nodiscard]] virtual bool hasSoundInput() const = 0;
    // The processor's frequency in MHz, measured once per call; 0 when it cannot be measured.
    virtual quint64 processorMHz() const = 0;
};

// What the kernel tells without a display: libraries, disk, memory and processor. The screen and
// the sound inputs need the desktop's libraries and are given by DesktopSystemFacts.
class KernelSystemFacts : public SystemFacts
{
public:
    [[nodiscard]] bool canLoadLibrary(const QString &name) const override;
    quint64 freeMegabytes(const QString &folder) const override;
    quint64 memoryMegabytes() const override;
    int colourBits() const override { return 0; }
    [[nodiscard]] bool hasSoundInput() const override { return false; }
    quint64 processorMHz() const override;
};

// Facts given by a test.
class RecordingSystemFacts : public SystemFacts
{
public:
    QStringList loadableLibraries;
    quint64 freeDisk = 0;
    quint64 memory = 0;
    int bits = 0;
    bool soundInput = false;
    quint64 megahertz = 0;
    mutable QStringList askedLibraries;

    [[nodiscard]] bool canLoadLibrary(const QString &name) const override
    {
        askedLibraries.append(name);
        return loadableLibraries.contains(name);
    }
    quint64 freeMegabytes(const QString &) const override { return freeDisk; }
    quint64 memoryMegabytes() const override { return memory; }
    int colourBits() const override { return bits; }
    [[nodiscard]] bool hasSoundInput() const override { return soundInput; }
    quint64 processorMHz() const override { return megahertz; }
};

} // namespace kv
