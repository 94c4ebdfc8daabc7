#pragma once

#include <QList>
#include <QString>

namespace kv {

// The desktop entries of the suite's programs as an installation gives them: each known by its
// desktop ID, started by its program's name on the PATH, its icon by name in the icon theme.
struct SuiteLauncher
{
    QString desktopId; // "org.kavelio.Kavescore"
    QString fileName;  // the program, "kavescore"
    QString text;      // the whole entry
};

// Kavelio (with the questionnaire type and its four actions), Kavescore, Kavedock, OVXUpdate and
// OVXRepair.
QList<SuiteLauncher> suiteLaunchers();

} // namespace kv
