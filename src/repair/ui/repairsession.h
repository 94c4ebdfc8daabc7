#pragma once

#include "repair/repairanalysis.h"
#include "repair/repaircommandline.h"

namespace kv {

// What one run of the repair assistant knows: how it was started, the programs registered (the
// one of "/CONFIG:", or all of them) and the problems found.
struct RepairSession
{
    RepairCommandLine commandLine;
    QList<RepairProgram> programs;
    QList<RepairProblem> problems;

    bool checksOne() const { return commandLine.action == RepairCommandLine::Action::CheckOne; }
};

enum RepairPage { RepairWelcomeId, RepairProgramsId, AnalysisId, ProblemsId, RepairEndId };

} // namespace kv
