#pragma once

#include <QString>

namespace kv {

class SettingsStore;

// What an installer of the suite records for the assistants, done by Kavelio at each start since
// the suite is also run from where it was built or unpacked: Kavelio's entry under the update
// assistant's key (display text, folder, version as a decimal integer), its entry under the
// repair assistant's key with its configuration file "kavelio.cfg", and the path of each
// companion (the two assistants, Kavescore) found beside Kavelio where its own record is missing
// or names a file that has gone.
// Returns false when the settings could not be written.
[[nodiscard]] bool recordInstallation(SettingsStore &store, const QString &programFolder);

// Kavelio's version as the update assistant compares it: its digits in a row ("1.5.297" gives
// "15297").
QString updateVersionNumber();

} // namespace kv
