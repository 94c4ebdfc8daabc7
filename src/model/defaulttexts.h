#pragma once

#include <QString>

namespace kv::defaults {

// The welcome page of the web pages, with the macro [NOMQUIZ].
QString webWelcomeText();
// The help text of the standalone program and of the web pages.
QString helpText();
// The statement printed at the top of a paper test.
QString statementText();

} // namespace kv::defaults
