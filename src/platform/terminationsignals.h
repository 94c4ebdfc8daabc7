#pragma once

#include <QObject>

class QSocketNotifier;

namespace kv {

// SIGTERM and SIGINT (a session ending, Ctrl+C) delivered as a Qt signal in the event loop, where
// a program may clean up as it does when it ends normally. A signal handler itself can only
// write a byte to a pipe; the event loop reads it.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kv
