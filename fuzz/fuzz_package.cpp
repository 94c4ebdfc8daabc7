// Standalone programs: the package read from the end (or offset 192); whatever it holds stays
// inside the file and its names are file names.
#include "fuzzsupport.h"

#include "core/paths.h"
#include "publish/standalonepackage.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kv::fuzz::startQt();
    const QString path = kv::fuzz::asFile(data, size, QStringLiteral("Programme"));
    const kv::package::ReadResult read = kv::package::read(path);
    if (read.error != kv::package::ReadError::None)
        return 0;
    const qint64 fileSize = qint64(size);
    kv::fuzz::expect(read.contents.headerOffset <= fileSize);
    for (const kv::package::MediaEntry &entry : read.contents.media) {
        kv::fuzz::expect(entry.fileName.isEmpty() || kv::paths::isFileName(entry.fileName));
        if (read.contents.header.numbers[kv::package::MediaInside] == 1 && !entry.fileName.isEmpty())
            kv::fuzz::expect(qint64(entry.offset) + qint64(entry.size) <= fileSize);
    }
    return 0;
}
