#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kv {

// Told how far the work is (`done` of `total`); false asks it to stop.
using WorkProgress = std::function<bool(int done, int total)>;

struct WorkOutcome
{
    bool succeeded = false; // what the work returned
    bool cancelled = false; // the user pressed "Annuler" and the work stopped
};

// Runs `work` in a thread of its own, while the window stays responsive and, past a moment, a
// progress box shows over `parent`, busy until the work's first report. Returns once the work
// has ended. A `cancellable` box has "Annuler", which asks the work to stop at its next report.
// The work must touch no widget.
WorkOutcome runInThread(QWidget *parent, const QString &title, const QString &label,
                        const std::function<bool(const WorkProgress &)> &work,
                        bool cancellable = true);

} // namespace kv
