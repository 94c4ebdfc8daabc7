#include "platform/printers.h"

#include <dlfcn.h>

namespace kv {
namespace {

// The two functions of the CUPS library used here, as it declares them; a destination is only
// passed back to be freed.
using GetNamedDest = void *(*)(void *connection, const char *name, const char *instance);
using FreeDests = void (*)(int count, void *destinations);

} // namespace

bool defaultPrinterExists()
{
    static void *const cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!cups)
        return false;
    const auto getNamedDest = reinterpret_cast<GetNamedDest>(::dlsym(cups, "cupsGetNamedDest"));
    const auto freeDests = reinterpret_cast<FreeDests>(::dlsym(cups, "cupsFreeDests"));
    if (!getNamedDest || !freeDests)
        return false;
    // No connection, no name: the default destination of the default server.
    void *const destination = getNamedDest(nullptr, nullptr, nullptr);
    if (!destination)
        return false;
    freeDests(1, destination);
    return true;
}

} // namespace kv
