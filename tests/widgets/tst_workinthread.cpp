#include "widgets/workinthread.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>

using namespace kv;

class TestWorkInThread : public QObject
{
    Q_OBJECT

private slots:
    // The work runs away from the window's thread, which keeps handling its events meanwhile,
    // and its result comes back.
    void workRunsInAThreadOfItsOwn()
    {
        QWidget window;
        QThread *worker = nullptr;
        std::atomic<bool> windowAnswered{false};
        QTimer::singleShot(0, &window, [&] { windowAnswered = true; });
        const WorkOutcome outcome =
            runInThread(&window, u"Imprimer"_qs, u"Impression en cours..."_qs,
                        [&](const WorkProgress &progress) {
                            worker = QThread::currentThread();
                            // The window's events go on while the work waits for them.
                            while (!windowAnswered)
                                QThread::msleep(5);
                            return progress(1, 1);
                        });
        QVERIFY(outcome.succeeded);
        QVERIFY(!outcome.cancelled);
        QVERIFY(worker && worker != QThread::currentThread());
    }

    // "Annuler" asks the work to stop at its next report; the outcome says it was stopped.
    void annulerStopsTheWork()
    {
        QWidget window;
        QTimer::singleShot(20, &window, [&] {
            for (QProgressDialog *box : window.findChildren<QProgressDialog *>())
                emit box->canceled(); // as its button or Escape does
        });
        int reports = 0;
        const WorkOutcome outcome =
            runInThread(&window, u"Imprimer"_qs, u"Impression en cours..."_qs,
                        [&](const WorkProgress &progress) {
                            // Bounded, so that a lost "Annuler" fails rather than hangs.
                            for (; reports < 60000; ++reports) {
                                if (!progress(reports, 60000))
                                    return false;
                                QThread::msleep(1);
                            }
                            return true;
                        });
        QVERIFY(outcome.cancelled);
        QVERIFY(!outcome.succeeded);
        QVERIFY(reports > 0);
    }
};

QTEST_MAIN(TestWorkInThread)
#include "tst_workinthread.moc"
