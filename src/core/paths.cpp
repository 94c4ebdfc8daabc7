/*
 * Takes paths apart, compares and builds them with "/" as separator, asking the disk only where
 * the result depends on what exists there. safeFileName() and NumberedName work on the name alone
 * and leave it to the caller to find out whether it is taken. besideProgramOrInUserData() picks
 * its folder by isInstalledProgramFolder().
 */
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <climits>

namespace kv::paths {

QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString folder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString resolveCaseInsensitive(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    // `current` holds the part already matched, spelled as on disk, because the next folder can
    // only be listed under its real name. An exact entry wins over one that differs in case.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        const QString candidate = current + part;
        QString found;
        if (QFileInfo::exists(candidate)) {
            found = part;
        } else {
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
            }
        }
        // One component without a match gives back the original path, not a half-corrected one.
        if (found.isEmpty())
            return path;
        current += found;
        if (i + 1 < parts.size())
            current += u'/';
    }
    if (path.endsWith(u'/') && !current.endsWith(u'/'))
        current += u'/';
    return current;
}

bool sameFolder(const QString &a, const QString &b)
{
    // Linux folders are case-sensitive: "Europe/" and "europe/" are two folders.
    const auto identity = [](const QString &folder) {
        const QFileInfo info(folder);
        const QString canonical = info.canonicalFilePath();
        // The canonical path is empty for a missing folder; without the fallback any two missing
        // folders would count as the same.
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return identity(a) == identity(b);
}

bool isFileName(const QString &name)
{
    // Without a separator a name cannot leave its folder: "Bravo...png" is a name like any other.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0)) && name != u"." && name != u"..";
}

namespace {

// Compared with the encoded name: in UTF-8 "é" takes two bytes. Names are therefore measured again
// after each cut, and a surrogate pair is cut whole.
constexpr qsizetype kLongestFileName = NAME_MAX; // bytes

bool allDigits(QStringView text)
{
    // all_of() accepts an empty range, so without the first test "photo_" would lose its
    // underscore as if it were numbered.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        const bool harmful = code == u'/' || code == u'\\' || code < 0x20 || code == 0x7f;
        safe += harmful ? QChar(u'_') : c;
    }
    if (safe.isEmpty() || safe == u"." || safe == u"..")
        safe = QString(qMax<qsizetype>(1, safe.size()), u'_');
    // A name too long for the system could not be written at all.
    while (QFile::encodeName(safe).size() > kLongestFileName)
        safe.chop(safe.size() > 1 && safe.back().isLowSurrogate() ? 2 : 1);
    return safe;
}

NumberedName::NumberedName(const QString &fileName)
{
    const qsizetype dot = fileName.indexOf(u'.');
    m_base = dot < 0 ? fileName : fileName.left(dot);
    m_rest = dot < 0 ? QString() : fileName.mid(dot);
    // "photo_2.jpg" splits into "photo" and ".jpg". An underscore in first place is kept, since
    // removing "_2" would leave no base: "_2.jpg" becomes "_2_2.jpg".
    const qsizetype underscore = m_base.lastIndexOf(u'_');
    if (underscore > 0 && allDigits(QStringView(m_base).sliced(underscore + 1)))
        m_base.truncate(underscore);
}

QString NumberedName::withNumber(int number) const
{
    const QString suffix = u'_' + QString::number(number) + m_rest;
    QString base = m_base;
    // A name too long for the system could not be written: the base gives way to the number.
    while (!base.isEmpty() && QFile::encodeName(base + suffix).size() > kLongestFileName)
        base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
    return base + suffix;
}

bool NumberedName::isNumbered(const QString &name) const
{
    // The length test asks for at least one character between prefix and ending, which also keeps
    // the two from overlapping in the slice below: "photo_.jpg" has 10 characters and is refused,
    // "photo_7.jpg" has 11.
    if (name.size() <= m_base.size() + 1 + m_rest.size() ||
        !name.startsWith(m_base + u'_', Qt::CaseInsensitive) ||
        !name.endsWith(m_rest, Qt::CaseInsensitive))
        return false;
    return allDigits(QStringView(name).sliced(m_base.size() + 1,
                                              name.size() - m_base.size() - 1 - m_rest.size()));
}

QString NumberedName::firstFree(const std::function<bool(const QString &)> &isFree) const
{
    // Only `isFree` ends the loop, so it must accept some number.
    for (int number = 2;; ++number) {
        const QString candidate = withNumber(number);
        if (isFree(candidate))
            return candidate;
    }
}

bool isInstalledProgramFolder(const QString &programFolder)
{
    const QFileInfo info(programFolder);
    // A missing folder counts as installed too. The path is cleaned first so that
    // "/opt/../usr/bin" is recognised, and the last "/" keeps "/usrdata" out.
    return !info.isDir() || !info.isWritable() ||
           QDir::cleanPath(info.absoluteFilePath()).startsWith(QStringLiteral("/usr/"));
}

QString besideProgramOrInUserData(const QString &programFolder, const QString &fileName)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (!isInstalledProgramFolder(folder))
        return folder + fileName;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Apps OVX/") + fileName;
}

} // namespace kv::paths
