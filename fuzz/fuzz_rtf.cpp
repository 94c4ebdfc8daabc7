// RTF, as cells, clipboards and package texts bring it: read, shown as plain text, written and
// read again to the same text.
#include "fuzzsupport.h"

#include "core/cp1252.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kv::fuzz::startQt();
    const QString text = kv::cp1252::decode(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const kv::rtf::Document document = kv::rtf::read(text);
    const QString shown = kv::rtf::plainText(document);
    kv::rtf::plainText(text);
    const QString written = kv::rtf::write(document);
    kv::fuzz::expect(kv::rtf::plainText(kv::rtf::read(written)) == shown);
    return 0;
}
