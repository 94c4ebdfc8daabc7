#include "platform/ownername.h"

#include <pwd.h>
#include <unistd.h>

namespace kv {

QString machineOwnerName()
{
    const passwd *account = ::getpwuid(::getuid());
    if (!account)
        return qEnvironmentVariable("USER");
    // The full name is the first comma-separated part of the account's description.
    const QString fullName =
        QString::fromLocal8Bit(account->pw_gecos ? account->pw_gecos : "").section(u',', 0, 0);
    return fullName.trimmed().isEmpty() ? QString::fromLocal8Bit(account->pw_name)
                                        : fullName.trimmed();
}

} // namespace kv
