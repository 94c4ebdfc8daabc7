#pragma once

#include <QStringList>

namespace kv {

// The tips of the day, in the order "Suivante" walks them.
const QStringList &tipsOfTheDay();

} // namespace kv
