#pragma once

#include <QByteArray>
#include <QIcon>

namespace kv {

// Kavelio's icon, drawn by the program itself so that nothing depends on a theme being
// installed: Kavelio's windows and Kavedock's icon, which stands for Kavelio, show it.
QIcon kavelioIcon();
QByteArray kavelioIconPng(int size = 64);

} // namespace kv
