#pragma once

#include <QString>

namespace kv::player {

// The welcome page's text when the package brings none of its own (RTF, "%s" for the name).
QString builtInWelcomeText();

// The results page's text when the package brings none of its own (RTF with the results macros).
QString builtInResultsText();

// The macros a package's texts may hold that the welcome page knows: "[NOMQUIZ]" and "%s", the
// questionnaire's name. Each replacement is searched again from the start, and the result is
// bounded, so a name that holds a macro cannot make the text grow without end.
QString expandNameMacros(const QString &text, const QString &name);

} // namespace kv::player
