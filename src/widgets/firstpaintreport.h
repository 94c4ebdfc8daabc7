#pragma once

#include <QObject>

class QWidget;

namespace kv {

// For the start-up benchmark: writes "painted" on standard output when `window` is first
// painted, once. The program goes on running; the benchmark ends it once it is idle.
void reportFirstPaint(QWidget *window);

} // namespace kv
