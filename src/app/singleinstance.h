#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;

namespace kv {

// One running instance of a program per user: the first start holds a lock file in the user's
// runtime folder and listens on a local socket there, which only the user may reach; a later
// start hands its command over to it and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` names the program ("kavedock"); `folder` is where the lock and the socket live, the
    // user's runtime folder by default.
    explicit SingleInstance(const QString &key, const QString &folder = {},
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first instance: it now holds the lock and listens for commands.
    [[nodiscard]] bool claim();
    // Hands `command` over to the running instance; false when none took it.
    [[nodiscard]] bool sendToRunning(const QStringList &command) const;
    // Waits up to `milliseconds` for the running instance to end (its lock to be free); true
    // when none runs any more. The lock is not kept.
    [[nodiscard]] bool waitForRunningToEnd(int milliseconds);

signals:
    // A later start's command, received by the first instance.
    void commandReceived(const QStringList &command);

private:
    void readCommand();

    QString m_key;
    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace kv
