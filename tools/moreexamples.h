#pragma once

#include <QString>

namespace kv {
class Prompter;
}

// The examples besides "Europe": French grammar, English vocabulary, flags of the world (drawn
// pictures), and notes and tunes (sounds and MIDI music made here). Each is written in a folder of
// its own in `target`, beside Europe's; false when one could not be written.
bool writeMoreExamples(const QString &target, kv::Prompter &prompter);
