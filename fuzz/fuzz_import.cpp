// Text files to import: decoded into lines, none holding a line break or a control character.
#include "fuzzsupport.h"

#include "model/importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kv::fuzz::startQt();
    const QStringList lines = kv::importedTextLines(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &line : lines)
        for (const QChar c : line)
            kv::fuzz::expect(c != u'\r' && c != u'\n');
    return 0;
}
