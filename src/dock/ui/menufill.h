#pragma once

#include "dock/popupmenu.h"

#include <functional>

class QMenu;

namespace kv {

// Puts `entries` into `menu` (emptied first), each command calling `run` with its number.
void fillMenu(QMenu *menu, const QList<MenuEntry> &entries, const std::function<void(int)> &run);

} // namespace kv
