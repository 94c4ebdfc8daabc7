/*
 * Gives the bytes between two externally defined symbols as a view, uncopied.
 */
#include "player/embeddedstub.h"

extern "C" const char kv_stub_begin[];
extern "C" const char kv_stub_end[];

namespace kv {

QByteArrayView embeddedStub()
{
    return QByteArrayView(kv_stub_begin, kv_stub_end - kv_stub_begin);
}

} // namespace kv
