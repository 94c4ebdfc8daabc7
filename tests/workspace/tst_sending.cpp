/*
 * Checks the ways a questionnaire leaves the application: as a program attached to a mail, and as
 * a launcher on the desktop, along with the feedback mail. A temporary home stands in for the
 * user's folders, and a shell script named xdg-email takes the place of the mail program. The mail
 * tests write the script, switch the application to the real program starter, send, wait for the
 * message and read back the arguments. They return the fixture's own starter at the end.
 */
#include "appfixture.h"

#include "core/product.h"
#include "core/webaddresses.h"
#include "platform/programstarter.h"
#include "platform/systemfacts.h"
#include "player/embeddedstub.h"
#include "workspace/sending.h"
#include "workspace/ui/mainwindow.h"

#include <QProcess>
#include <QStandardPaths>

using namespace kv;

// Passing a questionnaire on: by mail through the desktop's mail program, and on the desktop.
class TestSending : public QObject
{
    Q_OBJECT

private:
    AppFixture m_fixture;
    QTemporaryDir m_home;
    // Starts programs for real, so that the script on the PATH runs and records what it was given.
    SystemProgramStarter m_system;

    QString argumentsFile() const { return m_home.filePath(u"xdg-email.args"_qs); }

    // A fake xdg-email first on the PATH: records its arguments, one per line, and ends with
    // the status the test gives.
    void fakeMailProgram(int status)
    {
        const QString bin = m_home.filePath(u"bin"_qs);
        QDir().mkpath(bin);
        QFile script(bin + u"/xdg-email"_qs);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Each run rewrites the record, as ">" empties the file first. The quotes around $@ and $a
        // keep an argument with blanks on one line.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                     QFile::encodeName(argumentsFile()) + "\"\nexit " + QByteArray::number(status) +
                     "\n");
        script.close();
        // Without the owner's execute permission the script could not be started as a program.
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        // Drops the record of an earlier run, so that the arguments read later come from this
        // script.
        QFile::remove(argumentsFile());
    }

    QStringList recordedArguments() const
    {
        QFile file(argumentsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Empty arguments disappear, and an argument of several lines becomes several entries.
        // Texts with \r\n line ends keep the \r at the end of each entry.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        m_fixture.useOwnSettings();
        // Set before any application is created, so that the standard folders resolve inside the
        // temporary home and the real ones stay untouched.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_qs)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_qs)));
        QDir().mkpath(m_home.filePath(u"config"_qs));
        QFile dirs(m_home.filePath(u"config/user-dirs.dirs"_qs));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // Qt looks up the desktop folder in user-dirs.dirs under the configuration folder, so this
        // line sends launchers to "Bureau" in the temporary home.
        dirs.write("XDG_DESKTOP_DIR=\"" + QFile::encodeName(m_home.filePath(u"Bureau"_qs)) +
                   "\"\n");
        dirs.close();
        // Being first on the PATH, the bin folder wins over an installed xdg-email. The folder
        // itself is made later, by fakeMailProgram.
        qputenv("PATH", QFile::encodeName(m_home.filePath(u"bin"_qs)) + ':' + qgetenv("PATH"));
    }
    void init() { m_fixture.freshSettings(); }
    void cleanup() { m_fixture.endDiscarding(); }

    // The program goes to the mail program as an attachment; when no mail program takes it,
    // the message names the questionnaire to attach by hand.
    void mailsTheQuestionnaireAsAProgram()
    {
        const QString europe = m_fixture.copyOfExample(u"Europe"_qs);
        fakeMailProgram(0);
        KavelioApp &app = m_fixture.newApp();
        QVERIFY(app.start({europe}));
        app.setStarter(&m_system);
        // With a mail program, the three mail commands are offered.
        int offered = 0;
        // A disabled command costs 100, so the sum is 3 only when all three are found and enabled;
        // two enabled and one disabled would give -98.
        for (QAction *action : app.mainWindow()->findChildren<QAction *>())
            if (action->text() == u"Par &courrier électronique..."_qs ||
                action->text() == u"&Envoyer des commentaires/bogues..."_qs ||
                action->text() == u"Email"_qs)
                offered += action->isEnabled() ? 1 : -100;
        QCOMPARE(offered, 3);
        app.mainWindow()->mailQuestionnaire();
        // The mail program runs as a separate process, so the message may come after the call
        // returns. QTRY_VERIFY keeps the event loop going while it waits.
        QTRY_VERIFY(!m_fixture.messages.messages.isEmpty());
        QVERIFY(m_fixture.messages.lastText().startsWith(u"Votre questionnaire est joint"_qs));
        const QStringList arguments = recordedArguments();
        const qsizetype attach = arguments.indexOf(u"--attach"_qs);
        // The path is the argument after the option. Were the option absent, indexOf would give -1
        // and the next line would read argument 0.
        QVERIFY(attach >= 0);
        const QString program = arguments.value(attach + 1);
        // The program takes the questionnaire's name without its extension and is built under the
        // data folder set in initTestCase.
        QCOMPARE(program, m_home.filePath(u"data/Apps OVX/envois/Europe"_qs));
        QVERIFY(QFileInfo(program).isExecutable());
        // Larger than the bare stub, so the file holds more than the player alone.
        QVERIFY(QFileInfo(program).size() > embeddedStub().size());
        QCOMPARE(arguments.last(), makerContactAddress());

        // A status other than 0 counts as a refusal. The second message must then end with the
        // questionnaire's full path, for the user to attach it.
        fakeMailProgram(3);
        app.mainWindow()->mailQuestionnaire();
        QTRY_COMPARE(m_fixture.messages.messages.size(), 2);
        QVERIFY(m_fixture.messages.lastText().contains(u"aucun programme de messagerie"_qs));
        QVERIFY(m_fixture.messages.lastText().endsWith(europe));
        app.setStarter(&m_fixture.starter);
    }

    void mailsFeedback()
    {
        KavelioApp &app = m_fixture.newApp();
        QVERIFY(app.start({}));
        app.setStarter(&m_system);
        fakeMailProgram(0);
        app.mainWindow()->mailFeedback();
        QTRY_VERIFY(!m_fixture.messages.messages.isEmpty());
        const QStringList arguments = recordedArguments();
        // The subject comes second, right after the option that introduces it.
        QCOMPARE(arguments.value(1), sending::feedbackSubject());
        // The body is split at each \n, so its lines keep the \r of their \r\n ends.
        QVERIFY(arguments.contains(u"Voici ma configuration : \r"_qs));
        fakeMailProgram(4);
        app.mainWindow()->mailFeedback();
        QTRY_COMPARE(m_fixture.messages.messages.size(), 2);
        // On failure the message ends with the address, so that the user can still write by hand.
        QVERIFY(m_fixture.messages.lastText().endsWith(makerContactAddress()));
        app.setStarter(&m_fixture.starter);
    }

    void describesThisComputer()
    {
        // Facts filled in by hand make the text the same on every machine.
        sending::FeedbackFacts facts;
        facts.kernel = u"Linux 6.1.0"_qs;
        facts.colourBits = 32;
        facts.memoryMegabytes = 8192;
        facts.mail = true;
        const QString text = sending::feedbackText(facts);
        QVERIFY(text.startsWith(u"Bonjour,\r\n\r\n<"_qs));
        QVERIFY(text.contains(u"\r\nVersion du système : Linux 6.1.0\r\n"_qs));
        // The number of colours is 2 to the power of the bits: 32 bits give 4294967296, one more
        // than an unsigned 32-bit number can hold.
        QVERIFY(text.contains(u"\r\nNombre de couleurs : 4294967296\r\n"_qs));
        QVERIFY(text.contains(u"MAPI installé : oui\r\n"_qs));
        QVERIFY(text.endsWith(u"Nombre de RAM : 8192"_qs));
        QCOMPARE(sending::feedbackSubject(),
                 u"Commentaire/Bogue sur Kavelio "_qs + productVersion());
        QCOMPARE(sending::mailFailureReason(-1).left(30), u"le programme xdg-email, qui pa"_qs);
    }

    // "Europe" on the desktop opens the questionnaire with Kavelio; a second one replaces it.
    void putsALauncherOnTheDesktop()
    {
        const QString europe = m_fixture.copyOfExample(u"Europe"_qs);
        KavelioApp &app = m_fixture.newApp();
        QVERIFY(app.start({europe}));
        app.mainWindow()->sendToDesktop();
        app.mainWindow()->sendToDesktop();
        const QDir desktop(m_home.filePath(u"Bureau"_qs));
        // Two calls leave a single file, so the second launcher took the place of the first
        // instead of getting a numbered name.
        QCOMPARE(desktop.entryList(QDir::Files), QStringList{u"Europe.desktop"_qs});
        const QString launcher = desktop.filePath(u"Europe.desktop"_qs);
        QVERIFY(QFileInfo(launcher).isExecutable());
        QFile file(launcher);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(u"Name=Europe\n"_qs));
        // The path is quoted or not depending on the characters in the temporary folder's name, so
        // both forms pass. In either one it ends the line.
        QVERIFY(text.contains(u" "_qs + europe + u'\n') ||
                text.contains(u" \""_qs + europe + u"\"\n"_qs));
        QVERIFY(m_fixture.messages.messages.isEmpty());

        // Names the desktop would hide, or the system refuse, are made visible and short enough.
        QString error;
        QVERIFY(sending::desktopShortcut(desktop.path(), u".cache"_qs, {}, europe, u"kavelio"_qs,
                                         &error));
        // A leading dot would hide the file, so it is replaced by an underscore.
        QVERIFY(desktop.exists(u"_cache.desktop"_qs));
        // In UTF-8 "é" takes two bytes, so this name would need 600, where common Linux file
        // systems allow 255.
        QVERIFY(sending::desktopShortcut(desktop.path(), QString(300, u'é'), {}, europe,
                                         u"kavelio"_qs, &error));
        const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_qs);
        // Skipping comes last, so the checks above have run even where the validator is not
        // installed.
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QProcess validate;
        validate.start(validator, {launcher});
        QVERIFY(validate.waitForFinished());
        QCOMPARE(validate.exitCode(), 0);
    }
};

QTEST_MAIN(TestSending)
#include "tst_sending.moc"
