#pragma once

#include <QList>
#include <QString>

namespace kv {

// A problem the analysis found: the program it belongs to (its row in the list of programs, -1
// for none) and its title, whose explanation has the number 100 higher (500 and 600...).
struct RepairProblem
{
    int program = -1;
    int title = 500;

    int explanation() const { return title + 100; }
    friend bool operator==(const RepairProblem &, const RepairProblem &) = default;
};

inline constexpr int kMostProblems = 200;

namespace repairtexts {

// The texts of problem titles (500 to 514) and explanations (600 to 614).
QString problemText(int number);

} // namespace repairtexts

} // namespace kv
