/*
 * Drives the search window against a running application and its grid, once to find and once to
 * replace. A test starts a blank questionnaire with the questions it needs, fills in the window's
 * fields and calls the search directly. It then checks what the grid, the questionnaire, the
 * settings and the last message say.
 */
#include "appfixture.h"

#include "workspace/ui/celleditor.h"
#include "workspace/ui/searchwindow.h"
#include "workspace/ui/themetablemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

using namespace kv;

class TestSearchWindow : public QObject
{
    Q_OBJECT

private:
    AppFixture m_fixture;
    Questionnaire &q() { return m_fixture.app->questionnaire(); }

    MainWindow &startWithRows(const QStringList &questions)
    {
        MainWindow &window = m_fixture.startBlank(true);
        Theme &t = q().themes[0];
        t.rowCount = qint16(questions.size());
        for (int r = 0; r < questions.size(); ++r) {
            t.rows[r].question = questions[r];
            t.rows[r].answer = u"réponse"_qs;
        }
        // The rows were written straight into the questionnaire, past the grid, which must be
        // refreshed to take them in.
        window.grid().refresh();
        return window;
    }

private slots:
    void initTestCase() { m_fixture.useOwnSettings(); }
    void init() { m_fixture.freshSettings(); }
    void cleanup() { m_fixture.endDiscarding(); }

    // A match opens in the inline editor with the text selected; the window keeps its choices.
    void findOpensTheMatchSelected()
    {
        MainWindow &window = startWithRows({u"rien"_qs, u"le Chat noir"_qs});
        SearchWindow search(*m_fixture.app, window, SearchWindow::Mode::Find);
        QCOMPARE(window.statusText(), u"Recherche un groupe de mots dans le questionnaire."_qs);
        search.searchEdit()->setText(u"chat"_qs);
        QVERIFY(search.findNext());
        QVERIFY(window.grid().isEditing());
        QCOMPARE(window.grid().currentGridRow(), 2);
        // Case is ignored in the search, and the selection holds the cell's own "Chat", not the
        // typed "chat".
        QCOMPARE(window.grid().editor()->textCursor().selectedText(), u"Chat"_qs);
        search.show();
        if (QTest::qWaitForWindowExposed(&search))
            saveScreenshot(&search, u"rechercher"_qs);
        // Nothing more: the message, and the next search is a first one again.
        QVERIFY(!search.findNext());
        QCOMPARE(m_fixture.messages.lastText(), u"Le texte recherché est introuvable !"_qs);
        // The failed search has reset the start, so row 2, already matched once, is found again
        // instead of being passed over.
        QVERIFY(search.findNext());
        QCOMPARE(window.grid().currentGridRow(), 2);
        search.columnBox(1)->setChecked(false);
        search.columnBox(2)->setChecked(false);
        // Clearing these two boxes is enough to disable the button.
        QVERIFY(!search.nextButton()->isEnabled());
        search.close();
        // Read after close(), by which time the window must have handed its text to the settings.
        QCOMPARE(m_fixture.app->settings().searchText, u"chat"_qs);
    }

    // Replace all: one replacement per row, each its own change, and the count told.
    void replaceAllOncePerRow()
    {
        // The rows hold two, one and two "le", five in all. With one replacement per row, three
        // are made, and that is the number in the message.
        startWithRows({u"le le"_qs, u"rien\r\nle"_qs, u"le chat le"_qs});
        MainWindow &window = *m_fixture.app->mainWindow();
        SearchWindow search(*m_fixture.app, window, SearchWindow::Mode::Replace);
        search.searchEdit()->setText(u"le"_qs);
        search.replaceEdit()->setText(u"la"_qs);
        search.directionBox()->setCurrentIndex(0); // Bas
        search.allThemesButton()->setChecked(true);
        // The search runs down from the current cell, so it is put on the first row for all three
        // rows to be reached.
        window.grid().setCurrentIndex(window.grid().themeModel().index(0, 0));
        // Cleared after the setup, so that the flag checked below can come only from replaceAll.
        q().modified = false;
        search.replaceAll();
        // Plain cells stay plain, line breaks and all.
        QCOMPARE(q().themes[0].rows[0].question, u"la le"_qs);
        QCOMPARE(q().themes[0].rows[1].question, u"rien\r\nla"_qs);
        QCOMPARE(q().themes[0].rows[2].question, u"la chat le"_qs);
        QVERIFY(q().modified);
        QCOMPARE(m_fixture.messages.lastText(),
                 u"Remplacement terminé.\r\n\r\n3 occurence(s) remplacée(s)."_qs);
        search.searchEdit()->setText(u"absent"_qs);
        // Without a match the message says so in words instead of giving a count of 0.
        search.replaceAll();
        QCOMPARE(m_fixture.messages.lastText(), u"Aucune occurence trouvée."_qs);
    }
};

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
