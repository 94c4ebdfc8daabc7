#pragma once

#include <QString>

namespace kv {
class Prompter;
class Questionnaire;
} // namespace kv

// The look every example shares: Arial 12, the comment and wrong-answer columns shown, the
// summary's title and subject as given, the team as author.
void setExampleLook(kv::Questionnaire &q, const QString &docTitle, const QString &subject);

// The examples besides "Europe": French grammar, English vocabulary, flags of the world (drawn
// pictures), and notes and tunes (sounds and MIDI music made here). Each is written in a folder of
// its own in `target`, beside Europe's; false when one could not be written.
bool writeMoreExamples(const QString &target, kv::Prompter &prompter);
