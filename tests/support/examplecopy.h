#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kv::test {

// A copy of the questionnaire `path` with its whole folder (its media) inside `into`; the path of
// the copy. Opening a questionnaire holds it: tests running side by side must not open the same
// staged example.
inline QString copyOfQuestionnaire(const QString &path, const QString &into)
{
    const QDir source = QFileInfo(path).absoluteDir();
    const QString target = into + u'/' + source.dirName();
    for (QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        const QString copy = target + u'/' + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(file, copy);
    }
    return target + u'/' + QFileInfo(path).fileName();
}

} // namespace kv::test
