#pragma once

#include <QString>

namespace kv {

// The name every file of the suite carries on its first line and every caption shows.
inline QString productName()
{
    return QStringLiteral("Kavelio");
}

// The version written on line 2 of every questionnaire this build saves.
inline QString productVersion()
{
    return QStringLiteral("1.5.297");
}

} // namespace kv
