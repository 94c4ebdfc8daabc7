/*
 * Checks the editing commands on themes and cells together with the undo history they feed. An
 * undo level is pushed before a change and holds the themes as they were, so undoing puts them
 * back whole. The row commands work on a bare theme and record nothing, while the cell commands
 * take the whole questionnaire and push their own level when given a name for it. Commands count
 * rows from 1, but the rows array counts from 0, so row 3 is rows[2] throughout.
 */
#include "modeltestsupport.h"

#include "model/gridcommands.h"
#include "model/importer.h"
#include "model/questionnairefile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

// Gives each row a text and a height of its own, so a moved row can be recognised by both: the
// fourth row is Q4 with height 503. Slots past the count keep what they held.
void fillRows(Theme &theme, int count)
{
    theme.rowCount = qint16(count);
    for (int r = 0; r < count; ++r) {
        theme.rows[r].question = u"Q%1"_qs.arg(r + 1);
        theme.rows[r].answer = u"R%1"_qs.arg(r + 1);
        theme.rows[r].rowHeight = qint16(500 + r);
    }
}

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void keepsTenLevels()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        // Each push comes before its change, so the level of action 2 holds the text 1. The
        // eleventh push drops the level of action 1, which held the empty cell; ten undos
        // therefore end at 1.
        for (int action = 1; action <= 11; ++action) {
            q.undoHistory.push(q, u"Frappe %1"_qs.arg(action));
            q.themes[0].rows[0].question = QString::number(action);
        }
        QCOMPARE(q.undoHistory.count(), 10);
        QCOMPARE(q.undoHistory.latestName(), u"Frappe 11"_qs);
        int undone = 0;
        // undo() returns false once the history is empty, which ends the loop.
        while (q.undoHistory.undo(q))
            ++undone;
        QCOMPARE(undone, 10);
        // The first action fell out of the history and stays.
        QCOMPARE(q.themes[0].rows[0].question, u"1"_qs);
        QCOMPARE(q.undoHistory.latestName(), QString());
    }

    void undoBringsThemesBackAsAWhole()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        QVERIFY(q.addTheme(u"Deux"_qs, {}, {}));
        q.printSelected[1] = 9;
        q.undoHistory.push(q, u"Importer questionnaire"_qs);
        QVERIFY(importQuestionnaire(q, fixturePath(u"layouts/layout-C.kvf"_qs)));
        // lastTheme is an index, not a count: 1 stands for two themes before the import, 3 for
        // four after it.
        QCOMPARE(q.lastTheme, 3);
        QVERIFY(q.undoHistory.undo(q));
        QCOMPARE(q.lastTheme, 1);
        QCOMPARE(q.themes[1].name, u"Deux"_qs);
        // Resources and selections are not part of a level.
        QCOMPARE(q.lastResource, 1);
        QCOMPARE(q.printSelected[1], quint8(9));

        q.undoHistory.push(q, u"Supprimer"_qs);
        q.deleteTheme(0);
        QVERIFY(q.undoHistory.undo(q));
        QCOMPARE(q.themes[0].name, u"Examen"_qs);
        QCOMPARE(q.lastTheme, 1);

        // A reset must also empty the history, or an undo could bring back themes of the
        // questionnaire that was given up.
        q.undoHistory.push(q, u"x"_qs);
        q.resetToDefaults();
        QCOMPARE(q.undoHistory.count(), 0);
    }

    void deletesRows()
    {
        Theme theme;
        fillRows(theme, 5);
        // Row 10 is past the five rows, so nothing may change.
        gridcommands::deleteRow(theme, 10);
        QCOMPARE(theme.rowCount, 5);
        gridcommands::deleteRow(theme, 3);
        QCOMPARE(theme.rowCount, 4);
        // Q4 has moved up into the third place with its height, and the slot freed at the end is
        // emptied rather than left holding a second Q5.
        QCOMPARE(theme.rows[2].question, u"Q4"_qs);
        QCOMPARE(theme.rows[2].rowHeight, qint16(503));
        QCOMPARE(theme.rows[3].answer, u"R5"_qs);
        QCOMPARE(theme.rows[4].question, QString());
    }

    void insertsRowsAndDropsTheLast()
    {
        Theme theme;
        fillRows(theme, 3);
        gridcommands::insertRow(theme, 2);
        QCOMPARE(theme.rowCount, 4);
        QCOMPARE(theme.rows[0].question, u"Q1"_qs);
        QCOMPARE(theme.rows[1].question, QString());
        QCOMPARE(theme.rows[1].rowHeight, qint16(kDefaultRowHeight));
        QCOMPARE(theme.rows[2].question, u"Q2"_qs);
        QCOMPARE(theme.rows[3].answer, u"R3"_qs);

        // 499 rows is a full theme: inserting keeps the count, moves the rest down one place and
        // loses the last row.
        fillRows(theme, 499);
        gridcommands::insertRow(theme, 1);
        QCOMPARE(theme.rowCount, 499);
        QCOMPARE(theme.rows[1].question, u"Q1"_qs);
        QCOMPARE(theme.rows[498].question, u"Q498"_qs); // Q499 fell off
    }

    void clearsATheme()
    {
        Theme theme;
        fillRows(theme, 4);
        // fillRows leaves this field alone, so it is set here to see that clearing reaches it too.
        theme.rows[1].reserved = u"r"_qs;
        gridcommands::clearTheme(theme);
        QCOMPARE(theme.rowCount, 0);
        // The slots are checked although the count is 0, because stale text would reappear as soon
        // as the theme grew again.
        QCOMPARE(theme.rows[3].question, QString());
        QCOMPARE(theme.rows[1].reserved, QString());
        QCOMPARE(theme.rows[2].rowHeight, qint16(kDefaultRowHeight));
    }

    // The cell commands the grid uses: each one level of undo, the questionnaire modified.
    void cellCommandsRecordTheirUndoLevel()
    {
        using namespace gridcommands;
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        q.modified = false;
        const CellAt third{0, 3, CellColumn::WrongAnswer1};
        QVERIFY(setCell(q, third, u"Lyon"_qs, u"Frappe"_qs));
        QCOMPARE(q.themes[0].rows[2].wrongAnswer1, u"Lyon"_qs);
        QCOMPARE(q.themes[0].rowCount, 3); // the theme grows to the row
        QVERIFY(q.modified);
        QCOMPARE(q.undoHistory.latestName(), u"Frappe"_qs);
        QCOMPARE(cellText(q, third), u"Lyon"_qs);

        QVERIFY(clearCell(q, third, u"&Vider la cellule"_qs));
        // A refused command must add no level, otherwise one undo would seem to do nothing. The
        // count stays at 2, from the typing and the first clearing.
        QVERIFY(!clearCell(q, third, u"&Vider la cellule"_qs)); // empty already: no level
        QCOMPARE(q.undoHistory.count(), 2);
        QVERIFY(q.undoHistory.undo(q));
        QCOMPARE(q.themes[0].rows[2].wrongAnswer1, u"Lyon"_qs);

        // An empty name makes the change without a level; the count is still the 1 left after the
        // undo.
        QVERIFY(setCell(q, {0, 1, CellColumn::Comment}, u"Note"_qs, QString())); // no level
        QCOMPARE(q.undoHistory.count(), 1);
        QVERIFY(clearColumn(q, 0, CellColumn::Comment, u"Supprimer &Colonne"_qs));
        QCOMPARE(q.themes[0].rows[0].comment, QString());

        // Outside the grid nothing changes.
        QVERIFY(!setCell(q, {0, 500, CellColumn::Question}, u"x"_qs, u"Frappe"_qs));
        QVERIFY(!setCell(q, {3, 1, CellColumn::Question}, u"x"_qs, u"Frappe"_qs));
        QCOMPARE(cellText(q, {0, 0, CellColumn::Question}), QString());
        // One level from the typing and one from clearing the column; the two refused calls added
        // none.
        QCOMPARE(q.undoHistory.count(), 2);
    }

    void pastedPicturesGetTheFirstFreeNameAndGrowTheirRow()
    {
        using namespace gridcommands;
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        QCOMPARE(pastedPictureName(q), u"1coller"_qs);
        QTemporaryDir media;
        writeFile(media.filePath(u"1COLLER.bmp"_qs), "BM");
        writeFile(media.filePath(u"3coller.bmp"_qs), "BM");
        q.addResource(media.filePath(u"1COLLER.bmp"_qs), MediaKind::Image);
        q.addResource(media.filePath(u"3coller.bmp"_qs), MediaKind::Image);
        // 1COLLER takes the number 1 whatever its case, and 3 is taken as well, so the gap at 2 is
        // used rather than the number after the highest.
        QCOMPARE(pastedPictureName(q), u"2coller"_qs);

        const CellAt cell{0, 2, CellColumn::Question};
        QVERIFY(growRowForPicture(q, cell, 1800));
        QCOMPARE(q.themes[0].rows[1].rowHeight, qint16(1800));
        // The call before has already set this row to 1800, and that is enough for 2400 to be
        // refused, although it is larger.
        QVERIFY(!growRowForPicture(q, cell, 2400)); // a row the user sized stays
        // A picture without a height leaves the row as it is, even one not yet sized.
        QVERIFY(!growRowForPicture(q, {0, 3, CellColumn::Answer}, 0));
    }
};

QTEST_GUILESS_MAIN(TestEditing)
#include "tst_editing.moc"
