/*
 * Runs findNext on small questionnaires built in memory, without a window. The helpers supply a
 * questionnaire of two themes and a request for "chat"; the tests alter the request, search from a
 * theme index and a grid row, and check the cell that comes back. The last argument tells a first
 * search, which may match on the starting row, from a later one, which goes past it.
 */
#include "model/questionnaire.h"
#include "workspace/searchengine.h"

#include <QTest>

using namespace kv;
using gridcommands::CellColumn;

namespace {

// Two themes: "chat" sayings in the first, a second theme holding one more.
void fill(Questionnaire &q)
{
    q.makeBlank();
    QVERIFY(q.addTheme(u"Deux"_qs, {}, {}));
    // Array rows count from 0 and grid rows from 1: "le chat noir" is rows[0] and comes back as
    // grid row 1.
    const QStringList questions = {u"le chat noir"_qs, u"chatte"_qs, u"chat, dit-il"_qs,
                                   u"le chat et le chat"_qs};
    Theme &t = q.themes[0];
    t.rowCount = qint16(questions.size());
    for (int r = 0; r < questions.size(); ++r) {
        t.rows[r].question = questions[r];
        t.rows[r].answer = u"réponse"_qs;
    }
    // No other row has a comment, and no other text holds "un", so a match here proves that the
    // comment column was searched.
    t.rows[1].comment = u"un CHAT"_qs;
    q.themes[1].rowCount = 1;
    q.themes[1].rows[0].question = u"chat"_qs;
    q.themes[1].rows[0].answer = u"x"_qs;
}

SearchRequest chat(SearchDirection direction = SearchDirection::Down)
{
    SearchRequest r;
    r.text = u"chat"_qs;
    r.direction = direction;
    r.currentThemeOnly = false;
    r.columns = {CellColumn::Question, CellColumn::Answer};
    return r;
}

} // namespace

class TestSearchEngine : public QObject
{
    Q_OBJECT

private slots:
    void wholeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("in the middle") << u"le chat noir"_qs << true;
        QTest::newRow("at the start") << u"chat noir"_qs << true;
        QTest::newRow("at the end") << u"le chat"_qs << true;
        QTest::newRow("alone") << u"chat"_qs << true;
        QTest::newRow("in a longer word") << u"chatte"_qs << false;
        // A comma does not end a word: unlike a blank or the end of the text, it makes the
        // whole-word search miss.
        QTest::newRow("before a comma") << u"chat,"_qs << false;
    }

    void wholeWords()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        Questionnaire q;
        q.makeBlank();
        q.themes[0].rowCount = 1;
        q.themes[0].rows[0].question = text;
        SearchRequest r = chat();
        r.wholeWord = true;
        // This is a first search from grid row 1, so the sole row is itself examined; a later
        // search would start below it and find nothing.
        QCOMPARE(findNext(q, r, 0, 1, true).has_value(), found);
    }

    void matchCase()
    {
        Questionnaire q;
        fill(q);
        SearchRequest r = chat();
        r.text = u"CHAT"_qs;
        r.columns = {CellColumn::Comment};
        QVERIFY(findNext(q, r, 0, 1, true));
        // "Chat" differs from the stored "CHAT" by case alone, so it is found until matchCase is
        // set.
        r.text = u"Chat"_qs;
        QVERIFY(findNext(q, r, 0, 1, true));
        r.matchCase = true;
        QVERIFY(!findNext(q, r, 0, 1, true));
    }

    // Down: the first search starts on the selected row, the next one below it (a row holding
    // the text twice gives one match), then the later themes; up goes back.
    void rowsInOrder()
    {
        Questionnaire q;
        fill(q);
        auto match = findNext(q, chat(), 0, 1, true);
        QVERIFY(match);
        QCOMPARE(match->cell.gridRow, 1);
        // The offset counts from 0 within the cell: "le " takes places 0 to 2.
        QCOMPARE(match->start, 3);
        match = findNext(q, chat(), 0, match->cell.gridRow, false);
        QCOMPARE(match->cell.gridRow, 2);
        // Row 4 is the last of the first theme and holds the text twice. A later search from it
        // skips the second occurrence and moves on to theme 1.
        match = findNext(q, chat(), 0, 4, false);
        QCOMPARE(match->cell.theme, 1);
        QCOMPARE(match->cell.gridRow, 1);
        SearchRequest onlyHere = chat();
        onlyHere.currentThemeOnly = true;
        QVERIFY(!findNext(q, onlyHere, 0, 4, false));
        match = findNext(q, chat(SearchDirection::Up), 0, 3, false);
        QCOMPARE(match->cell.gridRow, 2);
        // Both ways: a first search starts at the first theme's first row.
        match = findNext(q, chat(SearchDirection::Both), 1, 1, true);
        QCOMPARE(match->cell.theme, 0);
        QCOMPARE(match->cell.gridRow, 1);
    }

    // A column left out is not searched, the others are, in their order.
    void columnsLeftOut()
    {
        Questionnaire q;
        fill(q);
        SearchRequest r = chat();
        r.text = u"un"_qs;
        r.columns = {CellColumn::Question, CellColumn::WrongAnswer1};
        QVERIFY(!findNext(q, r, 0, 1, true));
        r.columns << CellColumn::Comment;
        const auto match = findNext(q, r, 0, 1, true);
        // The optional must hold a match before it is dereferenced; QVERIFY leaves the test here
        // when it is empty.
        QVERIFY(match);
        QCOMPARE(match->cell.column, CellColumn::Comment);
        QCOMPARE(match->cell.gridRow, 2);
    }
};

QTEST_MAIN(TestSearchEngine)
#include "tst_searchengine.moc"
