#include "app/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

namespace kv {

namespace {

constexpr int kWaitMilliseconds = 3000;
// A command is a few paths: anything longer is no command of ours.
constexpr qint64 kLongestCommand = 64 * 1024;

QString runtimeFolder(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    // XDG_RUNTIME_DIR, or a private folder Qt makes when the session has none.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent), m_key(key), m_folder(runtimeFolder(folder)),
      m_lock(m_folder + u'/' + key + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    // A lock left by an instance that died is taken over (QLockFile checks its process).
    if (!m_lock.tryLock(0))
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = m_folder + u'/' + m_key + QStringLiteral(".socket");
    // Holding the lock, this instance owns the name: a socket left there by a dead one goes.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
        return true; // the first instance all the same; later starts will run alongside
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readCommand);
    return true;
}

bool SingleInstance::sendToRunning(const QStringList &command) const
{
    QLocalSocket socket;
    socket.connectToServer(m_folder + u'/' + m_key + QStringLiteral(".socket"));
    if (!socket.waitForConnected(kWaitMilliseconds))
        return false;
    socket.write(command.join(QChar(0)).toUtf8());
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(kWaitMilliseconds);
}

bool SingleInstance::waitForRunningToEnd(int milliseconds)
{
    if (m_lock.isLocked())
        return true;
    if (!m_lock.tryLock(milliseconds))
        return false;
    m_lock.unlock();
    return true;
}

void SingleInstance::readCommand()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The command ends when its sender disconnects; a sender that goes past a command's
        // size is cut off, and nothing it sent is taken.
        auto refused = std::make_shared<bool>(false);
        connect(socket, &QLocalSocket::readyRead, socket, [socket, refused] {
            if (socket->bytesAvailable() > kLongestCommand) {
                *refused = true;
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, refused] {
            const QByteArray bytes = socket->readAll();
            if (*refused || bytes.size() > kLongestCommand)
                return;
            emit commandReceived(bytes.isEmpty() ? QStringList()
                                                 : QString::fromUtf8(bytes).split(QChar(0)));
        });
    }
}

} // namespace kv
