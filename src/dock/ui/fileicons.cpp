/*
 * Gives an icon for a path, from the file itself where it exists and otherwise from its name
 * alone.
 */
#include "dock/ui/fileicons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace kv::fileicons {

QIcon iconFor(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (info.exists()) {
        static const QFileIconProvider provider;
        return provider.icon(info);
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The type's general icon steps in when the theme lacks the specific one.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
}

} // namespace kv::fileicons
