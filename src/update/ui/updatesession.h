#pragma once

#include "platform/registeredprograms.h"
#include "update/updatecheck.h"
#include "update/updatecommandline.h"

#include <QList>
#include <QUrl>

namespace kv {

// What one run of the update assistant knows: how it was started, the programs registered (the
// one of "/PROG:", or all of them), and what the check found.
struct UpdateSession
{
    UpdateCommandLine commandLine;
    QList<RegisteredProgram> programs;
    QList<QUrl> addresses;
    UpdateCheckResult result;
};

// The pages of the assistant, in the order it shows them; each start leaves some out.
enum UpdatePage {
    WelcomePageId,
    ProgramsPageId,
    ConnectionPageId,
    UpdatesPageId,
    EndPageId,
    ErrorPageId
};

} // namespace kv
