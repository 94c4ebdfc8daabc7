/*
 * Tests the building blocks of the assistants: the splitting of a display text, the list of
 * programs, the welcome page and the frame with its about button. The pages are driven directly
 * through initializePage() and validatePage(), the calls QWizard makes when a page is entered and
 * left, so no window has to be shown. Tests that store something use an ini file of their own name
 * in one temporary directory.
 */
#include "platform/registeredprograms.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"
#include "widgets/programlistpage.h"
#include "widgets/welcomepage.h"
#include "widgets/wizardframe.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace kv;

// The pages the update and repair assistants share, over a settings store of their own.
class TestAssistantPages : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Writes the two values the list relies on: the display text as the key's unnamed value and
    // the folder as "Chemin".
    void registerProgram(SettingsStore &store, const QString &name, const QString &display,
                         const QString &folder)
    {
        const QString key = kRepairKey + u'/' + name;
        QVERIFY(store.setValue(key, QString(), display));
        QVERIFY(store.setValue(key, u"Chemin"_qs, folder));
    }

private slots:
    void displayTextSplits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        // The text is split at its last blank, and only when a dot follows it. "Le Grand Quiz
        // 2.0.1" gives "Le Grand Quiz" and "2.0.1", while "Kavelio Deluxe" stays whole with an
        // empty version.
        QTest::newRow("name and version") << u"Kavelio 1.5"_qs << u"Kavelio"_qs << u"1.5"_qs;
        QTest::newRow("blanks in the name")
            << u"Le Grand Quiz 2.0.1"_qs << u"Le Grand Quiz"_qs << u"2.0.1"_qs;
        QTest::newRow("no dot after the blank")
            << u"Kavelio Deluxe"_qs << u"Kavelio Deluxe"_qs << QString();
        QTest::newRow("no blank") << u"Kavescore"_qs << u"Kavescore"_qs << QString();
        QTest::newRow("ends with a blank") << u"Kavescore "_qs << u"Kavescore "_qs << QString();
    }

    void displayTextSplits()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, version);
        const NameAndVersion parts = splitDisplayText(text);
        QCOMPARE(parts.name, name);
        QCOMPARE(parts.version, version);
    }

    // Only keys with a display text and an existing folder are programs; the list is filled
    // once, every row ticked, and the boxes are read back when the user goes on.
    void programListShowsRegisteredPrograms()
    {
        SettingsStore store(m_dir.filePath(u"liste.ini"_qs));
        registerProgram(store, u"Kavelio"_qs, u"Kavelio 1.5"_qs, m_dir.path());
        registerProgram(store, u"Kavescore"_qs, u"Kavescore"_qs, m_dir.path());
        registerProgram(store, u"Parti"_qs, u"Parti 2.0"_qs, m_dir.filePath(u"absent"_qs));
        // Has a folder that exists but no display text, so it must not appear. Together with
        // Parti, whose folder is missing, it leaves two rows out of four keys.
        QVERIFY(store.setValue(kRepairKey + u"/SansNom"_qs, u"Chemin"_qs, m_dir.path()));

        WizardFrame wizard(u"Assistant"_qs, u"&À propos..."_qs);
        auto *page = new ProgramListPage(
            {u"Applications"_qs, u"Sous-titre"_qs, u"Non disponible."_qs}, store, kRepairKey);
        // The wizard takes ownership of the page and deletes it, so the test does not.
        wizard.addPage(page);
        QSignalSpy nothing(page, &ProgramListPage::nothingRegistered);
        // Called twice on purpose: the second call must not add the rows again, so the count stays
        // at 2.
        page->initializePage();
        page->initializePage();
        QCOMPARE(page->list()->topLevelItemCount(), 2);
        QCOMPARE(page->list()->topLevelItem(0)->text(1), u"1.5"_qs);
        QCOMPARE(page->list()->topLevelItem(1)->text(0), u"Kavescore"_qs);
        // "Kavescore" has no version, and the column shows the replacement text passed to the
        // page.
        QCOMPARE(page->list()->topLevelItem(1)->text(1), u"Non disponible."_qs);
        page->list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        // Copies the ticks of the list into programs(). Unticking a row shows there only after
        // this call.
        QVERIFY(page->validatePage());
        QCOMPARE(page->programs().size(), 2);
        QVERIFY(page->programs()[0].selected);
        QVERIFY(!page->programs()[1].selected);
        // Lets pending events run, so that a signal sent late would still be counted.
        QTest::qWait(0);
        QCOMPARE(nothing.count(), 0);
    }

    void emptyListIsTold()
    {
        SettingsStore store(m_dir.filePath(u"vide.ini"_qs));
        ProgramListPage page({}, store, kRepairKey);
        QSignalSpy nothing(&page, &ProgramListPage::nothingRegistered);
        page.initializePage();
        // The signal may arrive after initializePage() has returned, so the test waits for it.
        QTRY_COMPARE(nothing.count(), 1);
    }

    // The box stores the value when the user goes on, and takes it away again.
    void welcomeBoxIsStored()
    {
        SettingsStore store(m_dir.filePath(u"accueil.ini"_qs));
        WelcomePage page(u"Bienvenue"_qs, store, kUpdateKey);
        QVERIFY(!page.hideBox()->isChecked());
        page.hideBox()->setChecked(true);
        QVERIFY(page.validatePage());
        QVERIFY(welcomeHidden(store, kUpdateKey));
        // The value is stored as an empty string. The fallback "absent" tells that apart from a
        // value that does not exist.
        QCOMPARE(store.value(kUpdateKey, u"HideWelcomeScreen"_qs, u"absent"_qs), QString());

        // A second page on the same store must start with the box ticked, which shows that the
        // choice outlives the first page.
        WelcomePage again(u"Bienvenue"_qs, store, kUpdateKey);
        QVERIFY(again.hideBox()->isChecked());
        again.hideBox()->setChecked(false);
        QVERIFY(again.validatePage());
        QVERIFY(!welcomeHidden(store, kUpdateKey));
    }

    void aboutButtonIsOffered()
    {
        WizardFrame wizard(u"Assistant Réparation"_qs, u"&À propos de OVXRepair..."_qs);
        QSignalSpy about(&wizard, &WizardFrame::aboutRequested);
        // The about button takes QWizard's first custom button; its click has to come out as
        // aboutRequested.
        QAbstractButton *button = wizard.button(QWizard::CustomButton1);
        QCOMPARE(button->text(), u"&À propos de OVXRepair..."_qs);
        button->click();
        QCOMPARE(about.count(), 1);
    }
};

QTEST_MAIN(TestAssistantPages)
#include "tst_assistantpages.moc"
