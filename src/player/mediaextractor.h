#pragma once

#include "player/playerpackage.h"

#include <QString>
#include <QStringList>

namespace kv::player {

// Finds the file of a media id for the player: beside the program in the folder of its kind, or,
// when the media are inside the program, copied out into this run's private folder, one at a
// time (the file copied before is deleted first).
class MediaExtractor
{
public:
    MediaExtractor(QString programPath, const Package &package, QString privateFolder);
    ~MediaExtractor();

    // The folder media are copied out into (this run's own).
    void setPrivateFolder(const QString &folder);

    // The path of a playable file for `id`; empty for 0, an unknown id, a name that is not a
    // plain file name, or bytes that cannot be copied out.
    QString mediaFile(quint32 id);
    // The names of the media the program should carry and does not: files left behind when it
    // was copied without its folders, or missing when it was built. Empty when all are there.
    QStringList missingFiles() const;
    // Whether the last file could not be copied out (a full or protected temporary folder).
    [[nodiscard]] bool copyFailed() const { return m_copyFailed; }

private:
    void removeLast();

    QString m_programPath;
    const Package &m_package;
    QString m_privateFolder;
    QString m_lastExtracted;
    bool m_copyFailed = false;
};

} // namespace kv::player
