/*
 * Accepts connections on a free local port and answers one request on each, from a table that maps
 * a path to a route. A test fills the table through answer(), fail(), redirect(), hang() or
 * endless(), then asks address() for the URL to fetch. Everything is driven by signals, so the
 * event loop of the thread that owns the server must run while a client waits.
 */
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>

// A web server on 127.0.0.1 for tests, answering each path as the test says: a whole answer, a
// redirect, nothing at all (a server that hangs), or a body that never ends.
class TinyHttpServer : public QObject
{
public:
    enum class Kind { Answer, Silence, Endless };
    struct Route
    {
        Kind kind = Kind::Answer;
        // The status line and headers, each ended by CR LF but without the closing blank line,
        // because serve() appends more headers after them.
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
        QByteArray body;
    };

    // A server passed in becomes a child of this object and is deleted with it.
    explicit TinyHttpServer(QTcpServer *server = nullptr)
        : m_server(server ? server : new QTcpServer(this))
    {
        if (server)
            server->setParent(this);
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this,
                         [this] { takeConnections(); });
        // With no port given the system picks a free one, which address() reads back.
        m_server->listen(QHostAddress::LocalHost);
    }

    QUrl address(const QString &path) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(m_scheme)
                        .arg(m_server->serverPort())
                        .arg(path));
    }
    void setScheme(const QString &scheme) { m_scheme = scheme; }

    void answer(const QByteArray &path, const QByteArray &body)
    {
        m_routes.insert(path, Route{Kind::Answer, Route().head, body});
    }
    void fail(const QByteArray &path, int status)
    {
        m_routes.insert(
            path,
            Route{Kind::Answer, "HTTP/1.1 " + QByteArray::number(status) + " Erreur\r\n", {}});
    }
    void redirect(const QByteArray &path, const QUrl &to)
    {
        m_routes.insert(
            path,
            Route{Kind::Answer, "HTTP/1.1 302 Found\r\nLocation: " + to.toEncoded() + "\r\n", {}});
    }
    void hang(const QByteArray &path) { m_routes.insert(path, Route{Kind::Silence, {}, {}}); }
    void endless(const QByteArray &path) { m_routes.insert(path, Route{Kind::Endless, {}, {}}); }

    int requests() const { return m_requests; }
    qint64 bytesSent() const { return m_sent; }

private:
    void takeConnections()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                *request += socket->readAll();
                // A request may arrive in pieces, so nothing happens until the blank line that
                // ends its headers. The "done" put in front afterwards makes later data on the
                // same socket be ignored.
                if (!request->contains("\r\n\r\n") || request->startsWith("done"))
                    return;
                // "GET /a HTTP/1.1" gives "/a". A query string stays part of the path and must be
                // in the route's key too.
                const QByteArray path = request->split(' ').value(1);
                request->prepend("done");
                ++m_requests;
                serve(socket,
                      m_routes.value(path, Route{Kind::Answer, "HTTP/1.1 404 Not Found\r\n", {}}));
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(QTcpSocket *socket, const Route &route)
    {
        if (route.kind == Kind::Silence)
            return;
        if (route.kind == Kind::Endless) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nOVXUpdate\n");
            // As a child of the socket, the timer stops when the socket is deleted after
            // disconnecting.
            auto *pump = new QTimer(socket);
            QObject::connect(pump, &QTimer::timeout, socket, [this, socket] {
                // Tops up only while less than 1 MiB is waiting, so a slow client cannot make the
                // buffer grow without end.
                if (socket->bytesToWrite() < 1 << 20) {
                    const QByteArray chunk(64 * 1024, 'x');
                    m_sent += socket->write(chunk);
                }
            });
            pump->start(1);
            return;
        }
        socket->write(route.head + "Content-Length: " + QByteArray::number(route.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + route.body);
        // Closes only once the data still waiting has been written.
        socket->disconnectFromHost();
    }

    QTcpServer *m_server;
    QString m_scheme = QStringLiteral("http");
    QHash<QByteArray, Route> m_routes;
    int m_requests = 0;
    // Counts just the chunks queued for endless bodies, not their first line or ordinary answers.
    qint64 m_sent = 0;
};
