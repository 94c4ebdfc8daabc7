#pragma once

#include <QIcon>

// Kavescore's pictures, drawn by the program itself.
namespace kv::kavescoreicons {

QIcon application();
QIcon importing();
QIcon graph();
QIcon details();
QIcon views();
QIcon help();

} // namespace kv::kavescoreicons
