/*
 * Downloads the list of updates, has it parsed and keeps the records newer than what the store
 * knows. checkForUpdates drives the sequence: downloadUpdateList tries the addresses in order,
 * downloadFrom fetches one of them under the given limits, and the parsed records go to
 * updatelist::newer. A failure travels upwards as a French text in the error field, where an empty
 * text means success. The calls block their thread but run an event loop inside, so they work in a
 * worker thread as well as in the main one.
 */
#include "update/updatecheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kv {

namespace {

// Qt's own words for the usual failures are not all translated: these are said here in French.
QString networkErrorText(const QNetworkReply *reply)
{
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("le serveur a refusé la connexion");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("le serveur « %1 » est introuvable").arg(reply->url().host());
    case QNetworkReply::TimeoutError:
    // The transfer timeout of Qt ends a request as a cancelled operation. The aborts made in
    // downloadFrom set their own error text first and do not reach this function, so the wording
    // about time fits here.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("le serveur n'a pas répondu à temps");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("la connexion sécurisée avec le serveur a échoué (certificat non "
                              "reconnu)");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("le serveur renvoie trop de fois vers une autre adresse");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("le serveur mandataire (proxy) ne répond pas ou refuse la "
                              "connexion");
    default:
        return reply->errorString();
    }
}

ListDownload downloadFrom(QNetworkAccessManager &manager, const QUrl &address,
                          const DownloadLimits &limits)
{
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("OVXUpdate"));
    // Redirects are followed unless they lead from https to http; that case ends in
    // InsecureRedirectError, which has its own text below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.mostRedirects);
    request.setTransferTimeout(limits.timeoutMilliseconds);
    QNetworkReply *reply = manager.get(request);

    ListDownload download;
    QEventLoop loop;
    // The transfer timeout starts again whenever data arrives. This timer bounds the download as a
    // whole, so that a server sending a few bytes at a time cannot stretch it without end.
    QTimer whole;
    whole.setSingleShot(true);
    QObject::connect(&whole, &QTimer::timeout, reply, [&] {
        // The text is set before the abort, because abort ends the reply and the code after the
        // loop fills in an error only where none is set.
        download.error = QStringLiteral("le serveur n'a pas répondu à temps");
        reply->abort();
    });
    // The body is taken as it comes, so that a list that never ends is cut at the limit rather
    // than held whole.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        download.body += reply->readAll();
        // A list of exactly mostBytes is accepted, one byte more is refused. The message divides
        // by 1024: a limit of 65536 bytes reads as 64 Kio.
        if (download.body.size() > limits.mostBytes && download.error.isEmpty()) {
            download.error = QStringLiteral("la liste dépasse %1 Kio").arg(limits.mostBytes / 1024);
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer cancelCheck;
    if (limits.cancelled) {
        QObject::connect(&cancelCheck, &QTimer::timeout, reply, [&] {
            if (*limits.cancelled && download.error.isEmpty()) {
                download.error = QStringLiteral("la vérification a été interrompue");
                reply->abort();
            }
        });
        // The flag is set from another thread and wakes nothing here, so it is polled: a
        // cancellation is noticed after about 50 milliseconds.
        cancelCheck.start(50);
    }
    whole.start(limits.timeoutMilliseconds);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    if (download.error.isEmpty()) {
        download.body += reply->readAll();
        // The status is 0 when no HTTP answer came. It is tested before the general error because
        // Qt reports a 404 as an error too, and the number says more than Qt's text.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::InsecureRedirectError)
            download.error = QStringLiteral("le serveur renvoie vers une adresse non chiffrée");
        else if (status >= 400)
            download.error = QStringLiteral("le serveur a répondu %1").arg(status);
        else if (reply->error() != QNetworkReply::NoError)
            download.error = networkErrorText(reply);
        else if (download.body.size() > limits.mostBytes)
            download.error = QStringLiteral("la liste dépasse %1 Kio").arg(limits.mostBytes / 1024);
    }
    delete reply;
    // A failed download carries no partial list, so that a truncated body cannot be parsed by
    // mistake.
    if (!download.error.isEmpty())
        download.body.clear();
    return download;
}

} // namespace

bool isWebAddress(const QUrl &url)
{
    // QUrl stores the scheme in lower case, so "HTTPS" passes too. The host is tested apart
    // because a URL can be valid without one.
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") &&
           !url.host().isEmpty();
}

QList<QUrl> updateListAddresses()
{
    const QString configured = qEnvironmentVariable("KAVELIO_UPDATE_URLS").trimmed();
    // Addresses from the environment, separated by spaces, replace the built-in ones altogether.
    // Those that are not web addresses are dropped, so the list can end up empty.
    const QStringList texts = configured.isEmpty()
                                  ? QStringList{QStringLiteral(KV_UPDATE_SECONDARY_URL),
                                                QStringLiteral(KV_UPDATE_MAIN_URL)}
                                  : configured.split(u' ', Qt::SkipEmptyParts);
    QList<QUrl> addresses;
    for (const QString &text : texts) {
        const QUrl url(text, QUrl::StrictMode);
        if (isWebAddress(url))
            addresses.append(url);
    }
    return addresses;
}

ListDownload downloadUpdateList(const QList<QUrl> &addresses, const DownloadLimits &limits)
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkAccessManager manager;
    // This error is returned as it stands when no address is usable; otherwise each attempt
    // replaces it.
    ListDownload last{{},
                      QStringLiteral("aucune adresse de la liste des mises à jour n'est "
                                     "configurée")};
    for (const QUrl &address : addresses) {
        if (!isWebAddress(address))
            continue;
        last = downloadFrom(manager, address, limits);
        // The first success ends the search, and so does a cancellation, which must not start on
        // the next address. If all fail, the error of the last one tried is reported.
        if (last.error.isEmpty() || (limits.cancelled && *limits.cancelled))
            return last;
    }
    return last;
}

UpdateCheckResult checkForUpdates(const QList<QUrl> &addresses, const SettingsStore &store,
                                  const std::optional<QString> &program,
                                  const DownloadLimits &limits)
{
    UpdateCheckResult result;
    const ListDownload download = downloadUpdateList(addresses, limits);
    if (!download.error.isEmpty()) {
        // The outcome keeps its initial value here; the caller gets the text and an empty list of
        // updates.
        result.reason = download.error;
        return result;
    }
    const auto records = updatelist::parse(download.body);
    if (!records) {
        result.outcome = UpdateCheckResult::Outcome::WrongHeader;
        return result;
    }
    // Checked means that the list was read, not that it holds something new: updates may still be
    // empty.
    result.outcome = UpdateCheckResult::Outcome::Checked;
    result.updates = updatelist::newer(*records, store, program);
    return result;
}

bool updateCheckBuiltIn()
{
#ifdef KV_UPDATE_CHECK_BUILT_IN
    // Settled when the program is built; main asks before it makes any request.
    return true;
#else
    return false;
#endif
}

} // namespace kv
