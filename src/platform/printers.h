#pragma once

namespace kv {

// Whether the print system has a default printer. Asks CUPS directly, loaded at the first call,
// so that a program does not load Qt's printing support before it prints anything. False when
// CUPS is not installed or has no printer.
[[nodiscard]] bool defaultPrinterExists();

} // namespace kv
