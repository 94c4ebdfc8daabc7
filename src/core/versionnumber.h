#pragma once

#include <QStringView>

namespace kv {

// A version "major.minor.revision" as one comparable number: each part left-padded with zeros
// to three characters, the parts joined and read as a number line ("1.5.297" gives 1005297).
// A part of three or more characters, or an empty one, is used unchanged.
double versionNumber(QStringView text);

} // namespace kv
