#pragma once

#include <QString>

namespace kv {

// The settings keys of the suite's programs: each program reads the others' where they meet.
// Kavelio's key, read by Kavedock too.
inline const QString kKavelioKey = QStringLiteral("Software/Apps OVX/Kavelio/Version 1.5");
// The results data file's path lives under Kavescore's key.
inline const QString kKavescoreKey = QStringLiteral("Software/Apps OVX/Kavescore");
inline const QString kUpdateKey = QStringLiteral("Software/Apps OVX/OVXUpdate");
inline const QString kRepairKey = QStringLiteral("Software/Apps OVX/OVXRepair");

// The programs' desktop IDs: their desktop entries, icons and windows are known by these names.
inline const QString kKavelioDesktopId = QStringLiteral("org.kavelio.Kavelio");
inline const QString kKavescoreDesktopId = QStringLiteral("org.kavelio.Kavescore");
inline const QString kKavedockDesktopId = QStringLiteral("org.kavelio.Kavedock");
inline const QString kUpdateDesktopId = QStringLiteral("org.kavelio.OVXUpdate");
inline const QString kRepairDesktopId = QStringLiteral("org.kavelio.OVXRepair");

} // namespace kv
