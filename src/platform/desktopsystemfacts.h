#pragma once

#include "platform/systemfacts.h"

namespace kv {

// The kernel's facts, and the screen and sound inputs as the desktop's libraries see them.
class DesktopSystemFacts : public KernelSystemFacts
{
public:
    int colourBits() const override;
    [[nodiscard]] bool hasSoundInput() const override;
};

} // namespace kv
