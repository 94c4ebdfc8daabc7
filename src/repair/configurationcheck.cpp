/*
 * Turns one line of a configuration file into a problem number by matching its prefix against
 * known keys and asking either the machine facts or the Windows facts. The line is trimmed and put
 * in capitals once; the first matching key decides, and a line answers with one number at most.
 * Amounts go through one parser and Windows or browser names through small tables. The only state
 * kept between lines is the processor's measured frequency.
 */
#include "repair/configurationcheck.h"

#include "core/numberline.h"
#include "platform/systemfacts.h"

#include <QStringList>

#include <algorithm>

namespace kv {

namespace {

// Negative amounts become 0 before the cast, which would otherwise turn -1 into a huge unsigned
// minimum that no machine meets. A minimum of 0 passes on every machine.
quint64 requiredAmount(QStringView value)
{
    return quint64(std::max<long long>(0, numberline::leadingInteger(value)));
}

bool internetExplorerFails(QStringView value, const WindowsFacts &w)
{
    const auto below = [&](int major, int minor, int build) {
        return w.browserMajor < major && w.browserMinor < minor && w.browserBuild < build;
    };
    if (value == u"IE_3")
        return below(4, 70, 1155);
    if (value == u"IE_4")
        return below(4, 71, 1712);
    if (value == u"IE_55")
        return below(5, 50, 4134);
    return false;
}

// Codes grow within each family and the NT family starts above 100, so one comparison serves both:
// code 102 passes WIN_98 (4), while code 4 fails WIN_NT_4 (102). Code 0 fails every listed name.
bool windowsFails(QStringView value, int code)
{
    const std::pair<QStringView, int> minimums[] = {
        {u"WIN_95", 1},       {u"WIN_98", 4},     {u"WIN_98_SE", 6},     {u"WIN_ME", 7},
        {u"WIN_NT_351", 101}, {u"WIN_NT_4", 102}, {u"WIN_NT_2000", 103}, {u"WIN_NT_XP", 104}};
    for (const auto &[name, minimum] : minimums)
        if (value == name)
            return code < minimum;
    // An unlisted name sets no minimum, so the line passes.
    return false;
}

} // namespace

quint64 ConfigurationCheck::processorMHz()
{
    // The optional tells "not measured yet" from a measured 0, which is kept too and not asked for
    // again.
    if (!m_processorMHz)
        m_processorMHz = m_facts.processorMHz();
    return *m_processorMHz;
}

int ConfigurationCheck::failure(const QString &line, const QString &folder)
{
    const QString trimmed = line.trimmed();
    const QString upper = trimmed.toUpper();
    // The returned view points into `upper`, which must stay alive and unchanged while the view is
    // in use.
    const auto value = [&](QStringView key) { return QStringView(upper).mid(key.size()); };
    const auto loads = [&](const QStringList &names) {
        return std::all_of(names.begin(), names.end(),
                           [&](const QString &name) { return m_facts.canLoadLibrary(name); });
    };
    const auto check = [&](bool passes, int title) { return passes ? 0 : title; };

    if (upper.startsWith(u"NEEDVB6RUNTIME"))
        return check(loads({QStringLiteral("Asycfilt.dll"), QStringLiteral("Comcat.dll"),
                            QStringLiteral("msvbvm60.dll"), QStringLiteral("Oleaut32.dll"),
                            QStringLiteral("Olepro32.dll"), QStringLiteral("Vb6fr.dll")}),
                     501);
    // 262214 is 4 × 65536 + 70, so the version must be above 4.70: 4.71 passes, 4.70 itself and an
    // absent library (0) do not.
    if (upper.startsWith(u"NEEDCOMCTRL"))
        return check(m_windows.commonControlsVersion > 262214, 502);
    if (upper.startsWith(u"NEEDMFC6RUNTIME"))
        return check(loads({QStringLiteral("mfc42.dll")}), 507);
    if (upper.startsWith(u"NEEDMFC7RUNTIME"))
        return check(loads({QStringLiteral("mfc71.dll")}), 508);
    if (upper.startsWith(u"NEEDVC6RUNTIME"))
        return check(loads({QStringLiteral("msvcrt.dll")}), 509);
    if (upper.startsWith(u"NEEDVC7RUNTIME"))
        return check(loads({QStringLiteral("msvcr71.dll"), QStringLiteral("msvcrt.dll")}), 510);
    if (upper.startsWith(u"NEEDHTMLHELP"))
        return check(loads({QStringLiteral("Hhctrl.ocx")}) && m_windows.htmlHelpRegistered, 506);
    if (upper.startsWith(u"DISQUEMINI="))
        return check(m_facts.freeMegabytes(folder) >= requiredAmount(value(u"DISQUEMINI=")), 503);
    if (upper.startsWith(u"ECRANMINI=")) {
        // Shifting a 64-bit number by a negative count or by 64 and more is undefined, hence the
        // clamp. With 16 bits the screen has 65536 colours, which just meets "ECRANMINI=65536".
        const int bits = std::clamp(m_facts.colourBits(), 0, 63);
        return check((quint64(1) << bits) >= requiredAmount(value(u"ECRANMINI=")), 504);
    }
    if (upper.startsWith(u"FREQUENCEMINI="))
        return check(processorMHz() >= requiredAmount(value(u"FREQUENCEMINI=")), 505);
    if (upper.startsWith(u"RAMMINI="))
        return check(m_facts.memoryMegabytes() >= requiredAmount(value(u"RAMMINI=")), 511);
    if (upper.startsWith(u"NEEDSON"))
        return check(m_facts.hasSoundInput(), 512);
    if (upper.startsWith(u"VERSIONIEMINI="))
        return check(!internetExplorerFails(value(u"VERSIONIEMINI="), m_windows), 513);
    if (upper.startsWith(u"WINDOWSMINI=")) {
        const QStringView wanted = value(u"WINDOWSMINI=");
        const int code = m_windows.windowsCode;
        // NONE refuses the whole family, codes 1 to 99, so code 0 passes it although it fails
        // "WIN_95".
        return check(wanted == u"NONE" ? !(code >= 1 && code <= 99) : !windowsFails(wanted, code),
                     514);
    }
    if (upper.startsWith(u"WINDOWSNTMINI=")) {
        const QStringView wanted = value(u"WINDOWSNTMINI=");
        const int code = m_windows.windowsCode;
        return check(
            wanted == u"NONE" ? !(code >= 101 && code <= 199) : !windowsFails(wanted, code), 514);
    }
    if (upper.startsWith(u"NEEDEXTRASYSFILE="))
        return check(loads({trimmed.mid(QStringView(u"NEEDEXTRASYSFILE=").size())}), 514);
    // Blank lines, section headings and unknown keys end here and count as passed.
    return 0;
}

} // namespace kv
