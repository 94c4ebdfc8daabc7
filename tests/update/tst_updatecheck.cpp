/*
 * Exercises the update check over real HTTP and HTTPS connections: a test sets up routes on a
 * local TinyHttpServer, hands their addresses to checkForUpdates, usually through check(), and
 * compares the outcome, the reason or the updates that come back. The tests share one settings
 * store, filled once by initTestCase with Kavelio and Kavescore at version 5, so a list counts as
 * news from version 6 on. The servers live in the test's own thread, except that the cancelling
 * test moves the check itself to a worker thread.
 */
#include "support/registerprogram.h"

#include "support/tinyhttpserver.h"

#include "platform/settingsstore.h"
#include "platform/suitekeys.h"
#include "update/updatecheck.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kv;

namespace {

// Gives one record of the list: key, version, title, details and address, one to a line with CR
// LF. The header line is left to the caller, so that records can be chained after a single header.
QByteArray record(const QByteArray &key, const QByteArray &version)
{
    return key + "\r\n" + version + "\r\nTitre\r\nDétails\r\nhttps://exemple.fr/" + key + "\r\n";
}

// Short limits, so that the hanging server costs a test two seconds.
DownloadLimits quick()
{
    // Only the time-out is replaced; the other limits keep the defaults of DownloadLimits.
    DownloadLimits limits;
    limits.timeoutMilliseconds = 2000;
    return limits;
}

} // namespace

// The update check against a web server on this machine.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

private:
    // Declared before the store, so it is destroyed after it: the store is gone by the time the
    // directory is deleted.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;

    // Needs the store of initTestCase. Qt Test calls that slot first and runs no test if it fails,
    // so the pointer can be used unchecked here.
    UpdateCheckResult check(const QList<QUrl> &addresses,
                            const std::optional<QString> &program = std::nullopt,
                            const DownloadLimits &limits = quick())
    {
        return checkForUpdates(addresses, *m_store, program, limits);
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(u"store.ini"_qs));
        // The registered folder has to exist, since a program whose folder is missing is not
        // offered updates. The temporary directory serves for both programs.
        for (const QString &key : {u"Kavelio"_qs, u"Kavescore"_qs})
            QVERIFY(
                registerProgram(*m_store, kUpdateKey, key, m_dir.path(), u"Version"_qs, u"5"_qs));
    }

    void findsWhatIsNewer_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("updates");
        using Outcome = UpdateCheckResult::Outcome;
        QTest::newRow("newer") << "OVXUpdate\r\n" + record("Kavelio", "6") << QString()
                               << int(Outcome::Checked) << 1;
        QTest::newRow("equal") << "OVXUpdate\r\n" + record("Kavelio", "5") << QString()
                               << int(Outcome::Checked) << 0;
        // Kavescore 9 is newer than the installed 5, so a count of 0 can come only from the filter
        // on Kavelio.
        QTest::newRow("filtered") << "OVXUpdate\r\n" + record("Kavescore", "9") << u"Kavelio"_qs
                                  << int(Outcome::Checked) << 0;
        // One letter differs in case, which is enough to refuse the list. The outcome is not the
        // one of a failed download.
        QTest::newRow("wrong header") << "OVXupdate\r\n" + record("Kavelio", "6") << QString()
                                      << int(Outcome::WrongHeader) << 0;
        // Sixty identical records after a header that ends in LF alone. They are not merged as
        // duplicates, which would give 1; the count stops at kMostUpdates. The row also mixes LF
        // and CR LF in one list.
        QByteArray many = "OVXUpdate\n";
        for (int i = 0; i < 60; ++i)
            many += record("Kavelio", "6");
        QTest::newRow("more than fifty")
            << many << QString() << int(Outcome::Checked) << kMostUpdates;
    }
    void findsWhatIsNewer()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, program);
        QFETCH(int, outcome);
        QFETCH(int, updates);
        TinyHttpServer server;
        server.answer("/listemaj.txt", list);
        // The table holds a plain QString, so an empty one stands for "no filter" and is turned
        // into nullopt here.
        const UpdateCheckResult result =
            check({server.address(u"/listemaj.txt"_qs)},
                  program.isEmpty() ? std::nullopt : std::optional<QString>(program));
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.updates.size(), updates);
    }

    // The secondary host first; when it cannot give the list, the main server.
    void fallsBackToTheMainServer_data()
    {
        QTest::addColumn<QString>("secondary");
        QTest::newRow("secondary down") << u"closed"_qs;
        QTest::newRow("secondary answers 500") << u"500"_qs;
        QTest::newRow("secondary hangs") << u"hang"_qs;
    }
    void fallsBackToTheMainServer()
    {
        QFETCH(QString, secondary);
        TinyHttpServer server;
        server.answer("/ovxupdate/listemaj.txt", "OVXUpdate\n" + record("Kavelio", "6"));
        server.fail("/500", 500);
        server.hang("/hang");
        // Listening without a port number lets the system pick a free one. Closing the socket
        // again leaves an address where nothing listens. The port must be read before close(), as
        // a closed server reports 0.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl down(u"http://127.0.0.1:%1/listemaj.txt"_qs.arg(closed.serverPort()));
        closed.close();
        // The other two values double as route names: "500" becomes "/500" and "hang" becomes
        // "/hang", so a new row needs a route of the same name.
        const QUrl first = secondary == u"closed" ? down : server.address(u'/' + secondary);
        const UpdateCheckResult result =
            check({first, server.address(u"/ovxupdate/listemaj.txt"_qs)});
        // The first address has no list to give in any row, so the single update proves that the
        // second address was asked.
        QCOMPARE(result.outcome, UpdateCheckResult::Outcome::Checked);
        QCOMPARE(result.updates.size(), 1);
    }

    // A server that never answers, and one whose list never ends, end the check with a reason
    // at the time-out or the size limit.
    void endsWithAServerThatMisbehaves()
    {
        TinyHttpServer server;
        server.hang("/hang");
        server.endless("/endless");
        // A single address leaves nothing to fall back on, so the failure itself reaches the
        // result.
        UpdateCheckResult result = check({server.address(u"/hang"_qs)});
        QCOMPARE(result.outcome, UpdateCheckResult::Outcome::CannotConnect);
        QVERIFY(!result.reason.isEmpty());
        result = check({server.address(u"/endless"_qs)});
        QCOMPARE(result.outcome, UpdateCheckResult::Outcome::CannotConnect);
        // Both failures share one outcome; the wording of the reason is what shows that the
        // endless list was stopped for its size. The reason is printed if the check fails.
        QVERIFY2(result.reason.contains(u"dépasse"_qs), qPrintable(result.reason));
    }

    void followsFewRedirects()
    {
        TinyHttpServer server;
        server.answer("/listemaj.txt", "OVXUpdate\n" + record("Kavelio", "6"));
        // Builds a chain: /r1 leads to the list, /r2 to /r1, and so on up to /r7. Starting at /r3
        // takes three redirects and must work, starting at /r7 takes seven and must fail. Where
        // the limit lies between the two is not tested.
        server.redirect("/r1", server.address(u"/listemaj.txt"_qs));
        for (int i = 2; i <= 7; ++i)
            server.redirect("/r" + QByteArray::number(i), server.address(u"/r%1"_qs.arg(i - 1)));
        QCOMPARE(check({server.address(u"/r3"_qs)}).updates.size(), 1);
        QCOMPARE(check({server.address(u"/r7"_qs)}).outcome,
                 UpdateCheckResult::Outcome::CannotConnect);
    }

    // Only web addresses are asked; the environment's two addresses replace the build's.
    void takesTheAddressesOfTheEnvironment()
    {
        // Two blanks follow the first address, so splitting must not yield an empty entry. The
        // "file:" address is dropped and the other two keep their order.
        qputenv("KAVELIO_UPDATE_URLS", "https://miroir.ecole.fr/listemaj.txt  file:///etc/passwd "
                                       "http://127.0.0.1:9/l.txt");
        QCOMPARE(updateListAddresses(),
                 (QList<QUrl>{QUrl(u"https://miroir.ecole.fr/listemaj.txt"_qs),
                              QUrl(u"http://127.0.0.1:9/l.txt"_qs)}));
        // The variable belongs to the whole process, so it is removed again before the addresses
        // of the build are looked at.
        qunsetenv("KAVELIO_UPDATE_URLS");
        QCOMPARE(updateListAddresses().size(), 2);
        QCOMPARE(updateListAddresses().first().scheme(), u"https"_qs);
    }

    // A list on "https:" that sends the program to "http:" is refused.
    void refusesARedirectToPlainHttp()
    {
        QTemporaryDir keys;
        const QString key = keys.filePath(u"key.pem"_qs);
        const QString certificate = keys.filePath(u"cert.pem"_qs);
        QProcess openssl;
        openssl.setStandardErrorFile(QProcess::nullDevice());
        // Makes a self-signed certificate with an unencrypted key. The address is given as an
        // alternative name because a TLS client compares the host it asked for with the names in
        // the certificate.
        openssl.start(u"openssl"_qs, {u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs,
                                      u"-nodes"_qs, u"-keyout"_qs, key, u"-out"_qs, certificate,
                                      u"-days"_qs, u"2"_qs, u"-subj"_qs, u"/CN=127.0.0.1"_qs,
                                      u"-addext"_qs, u"subjectAltName=IP:127.0.0.1"_qs});
        // A machine where openssl is absent, fails or needs more than a minute skips the test
        // instead of failing it.
        if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
            openssl.exitCode() != 0)
            QSKIP("openssl cannot make a certificate here");
        QFile keyFile(key);
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificate);
        QCOMPARE(certificates.size(), 1);
        QSslConfiguration serverConfiguration = QSslConfiguration::defaultConfiguration();
        serverConfiguration.setLocalCertificate(certificates.first());
        serverConfiguration.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        auto *tls = new QSslServer;
        tls->setSslConfiguration(serverConfiguration);
        TinyHttpServer secure(tls);
        secure.setScheme(u"https"_qs);
        // The default configuration applies to the whole process. The certificate signs itself, so
        // it must be added as an authority before the check connects, or the handshake would fail
        // and hide what is tested.
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificates(certificates);
        QSslConfiguration::setDefaultConfiguration(trusting);

        TinyHttpServer plain;
        plain.answer("/listemaj.txt", "OVXUpdate\n" + record("Kavelio", "6"));
        // The two servers offer different versions, 7 here and 6 on the plain one, so the version
        // in the result tells which list was read.
        secure.answer("/listemaj.txt", "OVXUpdate\n" + record("Kavelio", "7"));
        secure.redirect("/vers-https", secure.address(u"/listemaj.txt"_qs));
        secure.redirect("/vers-http", plain.address(u"/listemaj.txt"_qs));
        // A redirect that stays on "https:" works first, which rules out the certificate or
        // redirects in general as the cause of the failure below.
        UpdateCheckResult result = check({secure.address(u"/vers-https"_qs)});
        QCOMPARE(result.outcome, UpdateCheckResult::Outcome::Checked);
        QCOMPARE(result.updates.value(0).version, u"7"_qs);
        result = check({secure.address(u"/vers-http"_qs)});
        QCOMPARE(result.outcome, UpdateCheckResult::Outcome::CannotConnect);
        // The redirect is refused before the plain server is contacted, not after its answer has
        // come in.
        QCOMPARE(plain.requests(), 0);
    }

    // Cancelled from another thread, the download stops at once.
    void stopsWhenCancelled()
    {
        TinyHttpServer server;
        server.hang("/hang");
        DownloadLimits limits;
        // Far longer than the five seconds allowed to the worker below, so the thread can end in
        // time only through the cancellation.
        limits.timeoutMilliseconds = 60000;
        limits.cancelled = std::make_shared<std::atomic_bool>(false);
        UpdateCheckResult result;
        // The same hanging address twice: a cancelled check must not go on to the next address,
        // which would show as a second request.
        const QList<QUrl> addresses{server.address(u"/hang"_qs), server.address(u"/hang"_qs)};
        // The lambda holds references to locals of this function, so the thread has to end before
        // they go. The result is read only after wait().
        QThread *worker = QThread::create(
            [&] { result = checkForUpdates(addresses, *m_store, std::nullopt, limits); });
        worker->start();
        // Waits until the request has arrived, so that the flag is set during a download and not
        // before it. The waiting also runs the event loop that the server needs.
        QTRY_COMPARE(server.requests(), 1);
        *limits.cancelled = true;
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(result.outcome, UpdateCheckResult::Outcome::CannotConnect);
        QCOMPARE(server.requests(), 1);
    }
};

// No widgets are used, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
