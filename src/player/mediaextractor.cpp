/*
 * Resolves a media id to a path, either in the folder of its kind beside the program or as a copy
 * taken from the program's own bytes. At most one copy exists at a time, tracked in
 * m_lastExtracted: the next extraction, a change of folder or the destructor deletes it. The path
 * of a copy is therefore good only until then.
 */
#include "player/mediaextractor.h"

#include "core/paths.h"

#include <QFile>
#include <QFileInfo>

namespace kv::player {

namespace {

constexpr qint64 kCopyChunk = 307200;

QString besideFolder(quint32 kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("Sons/");
    case 2:
        return QStringLiteral("Musiques/");
    case 3:
        return QStringLiteral("Videos/");
    default:
        return QStringLiteral("Images/");
    }
}

} // namespace

// The package is held by reference and must outlive the extractor.
MediaExtractor::MediaExtractor(QString programPath, const Package &package, QString privateFolder)
    : m_programPath(std::move(programPath)), m_package(package),
      m_privateFolder(std::move(privateFolder))
{
    if (!m_privateFolder.isEmpty() && !m_privateFolder.endsWith(u'/'))
        m_privateFolder += u'/';
}

void MediaExtractor::setPrivateFolder(const QString &folder)
{
    removeLast();
    m_privateFolder = folder;
    if (!m_privateFolder.isEmpty() && !m_privateFolder.endsWith(u'/'))
        m_privateFolder += u'/';
}

QStringList MediaExtractor::missingFiles() const
{
    QStringList missing;
    const QString beside = QFileInfo(m_programPath).absolutePath() + u'/';
    for (const package::MediaEntry &entry : m_package.contents.media) {
        if (entry.fileName.isEmpty() || !paths::isFileName(entry.fileName))
            continue;
        // Inside the program, a size of 0 marks a file that was not packed; beside it, the file
        // must exist, letter case aside.
        const bool there = m_package.mediaInside()
                               ? entry.size > 0
                               : QFileInfo(paths::resolveCaseInsensitive(
                                               beside + besideFolder(entry.kind) + entry.fileName))
                                     .isFile();
        if (!there)
            missing.append(entry.fileName);
    }
    return missing;
}

MediaExtractor::~MediaExtractor()
{
    removeLast();
}

void MediaExtractor::removeLast()
{
    if (!m_lastExtracted.isEmpty())
        QFile::remove(m_lastExtracted);
    m_lastExtracted.clear();
}

QString MediaExtractor::mediaFile(quint32 id)
{
    m_copyFailed = false;
    if (id == 0)
        return {};
    const package::MediaEntry *found = nullptr;
    for (const package::MediaEntry &entry : m_package.contents.media)
        if (entry.id == id) {
            found = &entry;
            break;
        }
    // The reader refuses names with folders already; a name is checked again where it is used.
    if (!found || !paths::isFileName(found->fileName))
        return {};
    if (!m_package.mediaInside())
        return paths::resolveCaseInsensitive(QFileInfo(m_programPath).absolutePath() + u'/' +
                                             besideFolder(found->kind) + found->fileName);

    removeLast();
    if (m_privateFolder.isEmpty())
        return {};
    QFile program(m_programPath);
    const QString target = m_privateFolder + found->fileName;
    QFile out(target);
    // The whole range must lie within the program, so a truncated program gives an empty path
    // before any file is created. This does not count as a failed copy.
    if (!program.open(QIODevice::ReadOnly) || !program.seek(found->offset) ||
        qint64(found->offset) + found->size > program.size())
        return {};
    if (!out.open(QIODevice::WriteOnly)) {
        m_copyFailed = true;
        return {};
    }
    // Recorded before the first byte is written, so that removeLast() also deletes a partial copy.
    m_lastExtracted = target;
    QByteArray chunk(kCopyChunk, Qt::Uninitialized);
    for (qint64 left = found->size; left > 0;) {
        const qint64 got = program.read(chunk.data(), qMin(left, kCopyChunk));
        if (got <= 0 || out.write(chunk.constData(), got) != got) {
            // With got > 0 it was the write that failed, which counts as a failed copy; a failed
            // read of the program does not.
            m_copyFailed = got > 0;
            out.close();
            removeLast();
            return {};
        }
        left -= got;
    }
    // Buffered bytes may meet a full disk only here, so the path is not returned before the flush
    // succeeds.
    if (!out.flush()) {
        m_copyFailed = true;
        out.close();
        removeLast();
        return {};
    }
    return target;
}

} // namespace kv::player
