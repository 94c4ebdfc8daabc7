#include "widgets/workinthread.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>

namespace kv {

WorkOutcome runInThread(QWidget *parent, const QString &title, const QString &label,
                        const std::function<bool(const WorkProgress &)> &work, bool cancellable)
{
    QProgressDialog progress(label, QStringLiteral("&Annuler"), 0, 0, parent);
    if (!cancellable)
        progress.setCancelButton(nullptr);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    // The box stays, and the window stays blocked, until the work has ended: "Annuler" (its
    // button, Escape, closing the box) only asks the work to stop.
    // (The box ties the two by name, so they are parted by name.)
    QObject::disconnect(&progress, SIGNAL(canceled()), &progress, SLOT(cancel()));
    std::atomic<bool> stop{false};
    if (cancellable)
        QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
            stop = true;
            progress.setLabelText(QStringLiteral("Annulation en cours..."));
            progress.setCancelButton(nullptr);
        });
    WorkOutcome outcome;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        outcome.succeeded = work([&](int done, int total) {
            // The box is the window thread's: it learns of the progress through its events.
            QMetaObject::invokeMethod(
                &progress,
                [&progress, done, total] {
                    progress.setMaximum(qMax(1, total));
                    progress.setValue(qBound(0, done, qMax(1, total)));
                },
                Qt::QueuedConnection);
            return !stop.load();
        });
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    outcome.cancelled = stop.load() && !outcome.succeeded;
    return outcome;
}

} // namespace kv
