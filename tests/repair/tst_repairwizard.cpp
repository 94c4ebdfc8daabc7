/*
 * Tests the repair assistant from its command line to its end page, first as widgets inside the
 * test process, then as real ovxrepair processes. init() rebuilds the settings store and registers
 * two programs with small configuration files; session() turns arguments into a RepairSession, and
 * the wizard's check weighs those files against the facts set in m_facts. The wizard fills in the
 * session it is given, so results are read from that object as well as from the pages. The last
 * test shares the store's file with child processes.
 */
#include "support/registerprogram.h"

#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/registeredprograms.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"
#include "platform/systemfacts.h"
#include "repair/configurationcheck.h"
#include "repair/ui/maintenancedialog.h"
#include "repair/ui/problemspage.h"
#include "repair/ui/repairwizard.h"
#include "widgets/assistantendpage.h"
#include "widgets/programlistpage.h"

#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace kv;

class TestRepairWizard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    RecordingPrompter m_prompter;
    RecordingStarter m_starter;
    RecordingSystemFacts m_facts;

    // The file is still open when its path is registered. Its bytes are sure to be written only
    // when the QFile is destroyed on return, so nothing may read the configuration before then. A
    // failed QVERIFY leaves this helper, not its caller.
    void registerProgram(const QString &key, const QByteArray &configuration)
    {
        const QString config = m_dir.filePath(key + u".cfg"_qs);
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(configuration);
        // The leading :: is needed because this member hides the free function of the same name.
        QVERIFY(::registerProgram(*m_store, kRepairKey, key, m_dir.path(), u"FichierConfig"_qs,
                                  config));
    }

    RepairSession session(const QStringList &arguments)
    {
        RepairSession session;
        session.commandLine = RepairCommandLine::parse(arguments);
        // The command line must be parsed first, as the key comes from it. Without /config the
        // argument is nullopt, and both registered programs are found.
        session.programs = repairPrograms(
            *m_store,
            session.checksOne() ? std::optional(session.commandLine.programKey) : std::nullopt);
        return session;
    }

private slots:
    void init()
    {
        QFile::remove(m_dir.filePath(u"store.ini"_qs));
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(u"store.ini"_qs));
        m_prompter = RecordingPrompter();
        // Kavelio's RAMMINI of 1024 is below this figure and Kavescore's 8192 is above it. NEEDSON
        // gives Kavelio a problem as long as m_facts reports no sound input.
        m_facts.memory = 4096;
        registerProgram(u"Kavelio"_qs, "RAMMINI=1024\nNEEDSON\n");
        registerProgram(u"Kavescore"_qs, "RAMMINI=8192\n");
    }

    void holdsThePagesOfItsCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("start");
        QTest::newRow("full") << QStringList()
                              << QList<int>{RepairWelcomeId, RepairProgramsId, AnalysisId,
                                            ProblemsId, RepairEndId}
                              << int(RepairWelcomeId);
        QTest::newRow("one program")
            << QStringList{u"/config:Kavelio"_qs} << QList<int>{AnalysisId, ProblemsId, RepairEndId}
            << int(AnalysisId);
        // The quotes around the key are dropped, so this names the same program as the row above.
        // The start is ProblemsId as soon as the constructor returns, with no show() and no event
        // loop.
        QTest::newRow("silent, problems found")
            << QStringList{u"/silent"_qs, u"/config:\"Kavelio\""_qs}
            << QList<int>{AnalysisId, ProblemsId, RepairEndId} << int(ProblemsId);
    }
    void holdsThePagesOfItsCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<int>, pages);
        QFETCH(int, start);
        RepairSession run = session(arguments);
        ConfigurationCheck check(m_facts);
        RepairWizard wizard(run, *m_store, check, m_prompter, m_starter);
        QCOMPARE(wizard.pageIds(), pages);
        QCOMPARE(wizard.startId(), start);
    }

    // The whole wizard: an unticked program is left out; the problems with their programs and
    // explanations; the count on the end page.
    void analysesTheTickedPrograms()
    {
        // The problems are read back from this object further down, so the wizard works on it
        // directly and it has to outlive the wizard.
        RepairSession run = session({});
        ConfigurationCheck check(m_facts);
        RepairWizard wizard(run, *m_store, check, m_prompter, m_starter);
        wizard.show();
        wizard.next();
        QCOMPARE(wizard.currentId(), int(RepairProgramsId));
        auto *list = qobject_cast<ProgramListPage *>(wizard.currentPage())->list();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(1), u"1.5"_qs);
        list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        wizard.next();
        // The analysis page moves on by itself while events are processed, so the page is waited
        // for rather than compared at once.
        QTRY_COMPARE(wizard.currentId(), int(ProblemsId));
        QCOMPARE(run.problems, (QList<RepairProblem>{{0, 512}}));
        auto *page = qobject_cast<ProblemsPage *>(wizard.currentPage());
        QTreeWidget *problems = page->list();
        QCOMPARE(problems->columnCount(), 2);
        QCOMPARE(problems->topLevelItem(0)->text(0), u"Kavelio 1.5"_qs);
        QCOMPARE(problems->topLevelItem(0)->text(1), u"Carte son introuvable"_qs);
        problems->setCurrentItem(problems->topLevelItem(0));
        QVERIFY(page->details().startsWith(u"Aucune carte son n'a été détectée"_qs));
        problems->clearSelection();
        QVERIFY(page->details().startsWith(u"Cliquez sur un élément"_qs));
        wizard.next();
        auto *end = qobject_cast<AssistantEndPage *>(wizard.currentPage());
        QCOMPARE(end->summary(), u"1 erreur(s) détectée(s)."_qs);
    }

    // One program that lacks nothing: the user is told, and the assistant closes; an unknown
    // key shows that its configuration file was not found.
    void checksOneProgram()
    {
        // init() resets the memory but not soundInput, so this stays set for the tests that
        // follow.
        m_facts.soundInput = true;
        RepairSession run = session({u"/config:Kavelio"_qs});
        ConfigurationCheck check(m_facts);
        RepairWizard wizard(run, *m_store, check, m_prompter, m_starter);
        wizard.show();
        QTRY_VERIFY(!wizard.isVisible());
        QCOMPARE(m_prompter.messages.last().title, u"Kavelio 1.5"_qs);
        QCOMPARE(m_prompter.lastText(), u"Votre configuration matérielle actuelle est suffisante "
                                        "pour exécuter correctement le programme."_qs);

        RepairSession unknown = session({u"/config:Inconnu"_qs});
        RepairWizard other(unknown, *m_store, check, m_prompter, m_starter);
        other.show();
        QTRY_COMPARE(other.currentId(), int(ProblemsId));
        auto *page = qobject_cast<ProblemsPage *>(other.currentPage());
        // With a single program to check there is no program column, so the problem's text is in
        // column 0 instead of 1.
        QCOMPARE(page->list()->columnCount(), 1);
        QCOMPARE(page->list()->topLevelItem(0)->text(0), u"Fichier de configuration non trouvé"_qs);
    }

    void offersTheFourChoices()
    {
        MaintenanceDialog dialog;
        QCOMPARE(dialog.choice(), MaintenanceChoice::Repair);
        const QList<QRadioButton *> buttons = dialog.findChildren<QRadioButton *>();
        QCOMPARE(buttons.size(), 4);
        QCOMPARE(buttons[3]->text(), u"&Désinstaller"_qs);
        buttons[3]->setChecked(true);
        QCOMPARE(dialog.choice(), MaintenanceChoice::Uninstall);
    }

    // Kavelio's quiet check at its first start: with nothing wrong, no window and a quick end;
    // "/UNINSTALL" of a copy removes it once nothing is registered.
    void quietCheckAndRemovalAsProcesses()
    {
        // The child processes see the real machine, not m_facts, so the store is cut down to one
        // program that asks for almost nothing. Registering Kavelio again overwrites its file,
        // which removes the NEEDSON line.
        QVERIFY(m_store->removeKey(kRepairKey + u"/Kavescore"_qs));
        registerProgram(u"Kavelio"_qs, "RAMMINI=1\n");
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"KAVELIO_SETTINGS"_qs, m_store->filePath());
        environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime.path());
        QProcess quiet;
        quiet.setProcessEnvironment(environment);
        quiet.start(QStringLiteral(KV_SUITE_DIR "/ovxrepair"),
                    {u"/silent"_qs, u"/config:\"Kavelio\""_qs});
        QVERIFY(quiet.waitForFinished(30000));
        QCOMPARE(quiet.exitCode(), 0);
        // The child has recorded its own path. registerProgram() was given m_dir, so this value
        // does not come from the setup.
        QCOMPARE(m_store->value(kRepairKey, u"Chemin"_qs),
                 QStringLiteral(KV_SUITE_DIR "/ovxrepair"));

        // Removal deletes the executable, so it is tried on a copy and the built program stays in
        // place.
        QTemporaryDir copy;
        const QString program = copy.filePath(u"ovxrepair"_qs);
        QVERIFY(QFile::copy(QStringLiteral(KV_SUITE_DIR "/ovxrepair"), program));
        QProcess removal;
        removal.setProcessEnvironment(environment);
        removal.start(program, {u"/UNINSTALL"_qs});
        QVERIFY(removal.waitForFinished(30000));
        QVERIFY(QFile::exists(program)); // Kavelio is still registered
        QVERIFY(m_store->removeKey(kRepairKey + u"/Kavelio"_qs));
        // The same switch with a dash and in small letters. With Kavelio's key gone, this run
        // deletes both the program and the repair key.
        removal.start(program, {u"-uninstall"_qs});
        QVERIFY(removal.waitForFinished(30000));
        QVERIFY(!QFile::exists(program));
        QVERIFY(!m_store->keyExists(kRepairKey));
    }
};

QTEST_MAIN(TestRepairWizard)
#include "tst_repairwizard.moc"
