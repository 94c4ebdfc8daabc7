#pragma once

#include <QString>

namespace kv {

class RandomSource;

// The light disguise of the results-delivery settings (network path, mail address, profile and
// password) as questionnaires and packages store them: a key character k, then each character
// shifted by k and followed by a random capital. It keeps the texts from being read at a glance;
// it is no encryption.
QString scrambleText(const QString &text, RandomSource &random);
QString unscrambleText(const QString &scrambled);
// The text a stored setting stands for: unscrambled when it starts with a key character, as it
// is otherwise (a default such as "Outlook" was never scrambled).
QString storedSettingText(const QString &stored);

} // namespace kv
