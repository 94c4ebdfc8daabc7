#pragma once

#include <QByteArrayView>

namespace kv {

// The player program that every standalone exam program starts with, as built with this Kavelio.
QByteArrayView embeddedStub();

} // namespace kv
