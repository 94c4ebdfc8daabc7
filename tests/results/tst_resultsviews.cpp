/*
 * Follows result records from the list in file order to what the user sees or saves. buildTree
 * groups them under two keys chosen by a view number, listLines shows the records of one node, and
 * exportRows flattens the tree into rows that textExport and htmlExport write in code page 1252.
 * csvExport takes the records directly, without a tree, and writes UTF-8. The same view number and
 * percent flag go to each step of a chain, since the tree, the list columns and the marks depend
 * on them. Grades, status text and the details of a single record are checked on their own.
 */
#include "core/cp1252.h"
#include "results/recorddetails.h"
#include "results/resultsexport.h"
#include "results/resultsviews.h"
#include "resultsfixture.h"

#include <QTest>

using namespace kv;
using namespace kv::results;

namespace {

// Keeps the children in tree order, so a comparison also catches a wrong order.
QStringList childTexts(const ResultsTree::Parent &parent)
{
    QStringList texts;
    for (const ResultsTree::Child &child : parent.children)
        texts.append(child.text);
    return texts;
}

} // namespace

class TestResultsViews : public QObject
{
    Q_OBJECT

private slots:
    void viewsAreNamedAndOrdered()
    {
        QCOMPARE(viewName(0), u"Par nom - questionnaire"_qs);
        QCOMPARE(viewName(4), u"Par questionnaire - résultat"_qs);
        QCOMPARE(viewName(11), u"Par date - résultat"_qs);
        // viewIndex goes from two tree keys back to the number: views starting with the
        // questionnaire begin at 3 and those starting with the result at 6.
        QCOMPARE(viewIndex(Key::Date, Key::Result), 11);
        QCOMPARE(viewIndex(Key::Result, Key::Name), 6);
        // Gathers the views whose list shows the result. View 1 is left out because it already
        // uses the result as a tree level.
        QList<int> graphed;
        for (int index = 0; index < kViewCount; ++index)
            if (showsResult(index))
                graphed.append(index);
        QCOMPARE(graphed, (QList<int>{0, 2, 3, 5, 9, 10}));
        // The list columns take the two keys the tree leaves over: view 8 groups by result, then
        // date, so name and questionnaire remain.
        QCOMPARE(view(8).column1, Key::Name);
        QCOMPARE(view(8).column2, Key::Questionnaire);
        QCOMPARE(columnHeader(Key::Result, false), u"Note /20"_qs);
        QCOMPARE(columnHeader(Key::Result, true), u"Note  %"_qs);
    }

    // Names differing in letter case and blanks fall under one node, shown as first written; an
    // empty title is a node of one space; nodes keep the order records bring them.
    void treeGroupsKeysAsTheyCome_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QStringList>("parents");
        // Holds the children of the first parent only; the other parents are checked by their own
        // text.
        QTest::addColumn<QStringList>("firstChildren");
        QTest::newRow("name, questionnaire")
            << 0 << false << QStringList{u"Alice"_qs, u"Bruno"_qs} << QStringList{u"Europe"_qs};
        QTest::newRow("name, date") << 2 << false << QStringList{u"Alice"_qs, u"Bruno"_qs}
                                    << QStringList{u"10/12/2026"_qs, u"11/12/2026"_qs};
        // Europe stands before Asie and the blank title comes last: this is the order of first
        // appearance, not the alphabet.
        QTest::newRow("questionnaire, name")
            << 3 << false << QStringList{u"Europe"_qs, u"Asie"_qs, u" "_qs}
            << QStringList{u"Alice"_qs};
        // Marks are not sorted either: 17, 8, 12, 20 follow the records. They are the percentages
        // of the next row divided by five, as 85 x 20 / 100 = 17.
        QTest::newRow("result as marks, name")
            << 6 << false << QStringList{u"17"_qs, u"8"_qs, u"12"_qs, u"20"_qs}
            << QStringList{u"Alice"_qs};
        QTest::newRow("result as percentages, date")
            << 8 << true << QStringList{u"85"_qs, u"40"_qs, u"60"_qs, u"100"_qs}
            << QStringList{u"10/12/2026"_qs};
        // A date node drops the time, so the records of 09:05 and 10:15 share the node 10/12/2026
        // and give it the children 17 and 8.
        QTest::newRow("date, result")
            << 11 << false << QStringList{u"10/12/2026"_qs, u"11/12/2026"_qs}
            << QStringList{u"17"_qs, u"8"_qs};
    }
    void treeGroupsKeysAsTheyCome()
    {
        QFETCH(int, view);
        QFETCH(bool, percent);
        QFETCH(QStringList, parents);
        QFETCH(QStringList, firstChildren);
        const ResultsTree tree = buildTree(test::classResults(), view, percent);
        QStringList texts;
        for (const ResultsTree::Parent &parent : tree.parents)
            texts.append(parent.text);
        // A failed QCOMPARE leaves the function, so first() below is reached only when the
        // expected parents are there.
        QCOMPARE(texts, parents);
        QCOMPARE(childTexts(tree.parents.first()), firstChildren);
    }

    void treeOfNoRecordIsEmpty()
    {
        QVERIFY(buildTree({}, 0, false).parents.isEmpty());
        // No records still give a full status line, with both counts at zero.
        QCOMPARE(statusText(countDistinct({})), u"0 élève(s) - 0 questionnaire(s) effectué(s)."_qs);
    }

    // 85 % in marks is 17, green; the lines of a node are its records in file order.
    void listShowsTheNodesRecords()
    {
        const QList<ResultRecord> records = test::classResults();
        const ResultsTree tree = buildTree(records, 0, false);
        // The first parent is Alice and her first child Europe, as view 0 groups by name and then
        // questionnaire.
        const ResultsTree::Child &aliceEurope = tree.parents[0].children[0];
        const QList<ListLine> lines = listLines(records, aliceEurope, 0, false);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].column1, u"10/12/2026 09:05"_qs);
        QCOMPARE(lines[0].column2, u"17"_qs);
        QCOMPARE(lines[0].grade, Grade::Good);
        QCOMPARE(lines[1].column2, u"12"_qs);
        QCOMPARE(lines[1].grade, Grade::Middle);
        // The line keeps the record's index in the whole list, not its place within the node:
        // Alice's second line is record 2, because Bruno's record 1 lies between.
        QCOMPARE(lines[1].record, 2);
        // A view without the result in its second column colours nothing.
        const ResultsTree byResult = buildTree(records, 1, false);
        QCOMPARE(listLines(records, byResult.parents[0].children[0], 1, false)[0].grade,
                 Grade::None);
        // Four records count as two pupils and three questionnaires: repeats count once, and the
        // empty title counts as a questionnaire.
        QCOMPARE(statusText(countDistinct(records)),
                 u"2 élève(s) - 3 questionnaire(s) effectué(s)."_qs);
    }

    void gradesFollowThePercentage_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<Grade>("grade");
        QTest::newRow("16/20 is 80 %") << u"16"_qs << false << Grade::Good;
        QTest::newRow("11/20 is 55 %") << u"11"_qs << false << Grade::Middle;
        // The limits differ in kind: 80 % itself is already good, but 50 % itself is still poor,
        // and 51 % is the first whole percentage of the middle grade.
        QTest::newRow("10/20 is 50 %") << u"10"_qs << false << Grade::Poor;
        QTest::newRow("51 %") << u"51"_qs << true << Grade::Middle;
        QTest::newRow("80 %") << u"80"_qs << true << Grade::Good;
        // Text that cannot be read as a number gets the lowest grade, not Grade::None.
        QTest::newRow("not a number") << u"abc"_qs << true << Grade::Poor;
    }
    void gradesFollowThePercentage()
    {
        QFETCH(QString, shown);
        QFETCH(bool, percent);
        QFETCH(Grade, grade);
        QCOMPARE(gradeOf(shown, percent), grade);
    }

    // The padded layout pads the first three values to 30 characters and leaves the fourth as it
    // is; a longer value keeps a blank after it. The spreadsheet layout separates with tabs.
    void textFileLayouts()
    {
        QList<ResultRecord> records = test::classResults();
        // Four characters over the column width of 30. The title has to change before the tree is
        // built, as the rows are made from both the records and the tree.
        records[1].title = QString(34, u'Q');
        const QList<QStringList> rows = exportRows(records, buildTree(records, 0, false), 0, false);
        QCOMPARE(rows.first(),
                 (QStringList{u"Nom"_qs, u"Questionnaire"_qs, u"Date"_qs, u"Note"_qs}));
        // One row of headings and one for each of the four records.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[1],
                 (QStringList{u"Alice"_qs, u"Europe"_qs, u"10/12/2026 09:05"_qs, u"17"_qs}));

        const QStringList padded =
            cp1252::decode(textExport(rows, TextLayout::Padded)).split(u"\r\n"_qs);
        // The padded layout opens with a title and an empty line, so rows[0] is at padded[2] and
        // rows[1] at padded[3].
        QCOMPARE(padded[0], u"Résultats"_qs);
        QCOMPARE(padded[1], QString());
        QCOMPARE(padded[3], u"Alice"_qs.leftJustified(30) + u"Europe"_qs.leftJustified(30) +
                                u"10/12/2026 09:05"_qs.leftJustified(30) + u"17"_qs);
        // Both of Alice's records come first in the tree, which puts Bruno's first record in
        // rows[3] and so at padded[5]. His 34-character title gets a single blank instead of
        // padding.
        QVERIFY(padded[5].startsWith(u"Bruno"_qs.leftJustified(30) + QString(34, u'Q') + u' ' +
                                     u"10/12/2026 10:15"_qs));
        const QStringList spreadsheet =
            cp1252::decode(textExport(rows, TextLayout::Spreadsheet)).split(u"\r\n"_qs);
        // This layout has no title lines: the headings come first, ready to be column names.
        QCOMPARE(spreadsheet[0], u"Nom\tQuestionnaire\tDate\tNote"_qs);
        QCOMPARE(spreadsheet[1], u"Alice\tEurope\t10/12/2026 09:05\t17"_qs);
    }

    void webPageLineByLine()
    {
        // View 3 puts the questionnaire before the name, so the title fills the first cell and the
        // name the second. Both hold characters that HTML would read as markup.
        QList<ResultRecord> records = {test::resultRecord(
            u"<script>alert(1)</script>"_qs, u"Europe & \"Asie\""_qs, 50, u"10/12/2026 09:05"_qs)};
        const QList<QStringList> rows = exportRows(records, buildTree(records, 3, true), 3, true);
        const QStringList page = cp1252::decode(htmlExport(rows)).split(u"\r\n"_qs);
        // Pages are compared line by line and to the character, so any change of spacing or
        // attribute order in the export shows here.
        QCOMPARE(page.mid(0, 4),
                 (QStringList{u"<html>"_qs, QString(), u"<head>"_qs,
                              u"<meta name=\"GENERATOR\"content=\"Kavelio 1.5\">"_qs}));
        QCOMPARE(page[4], u"<title>Résultats</title>"_qs);
        QCOMPARE(page[9], u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                          "style=\"border-collapse: collapse\" bordercolor=\"#1411111\" "
                          "width=\"100%\" height=\"34\">"_qs);
        QCOMPARE(page[10], u"  <tr>"_qs);
        QCOMPARE(page[11],
                 u"    <td width=\"25%\" bgcolor=\"#DFF1FF\"height=\"14\">Questionnaire</td>"_qs);
        QCOMPARE(page[17],
                 u"    <td width=\"25%\" height=\"19\">Europe &amp; &quot;Asie&quot;</td>"_qs);
        QVERIFY(page[18].startsWith(u"    <td width=\"25%\" height=\"19\" style=\"border-left: 1px "
                                    "solid #DFF1FF;"_qs));
        QVERIFY(page[18].endsWith(u"\">&lt;script&gt;alert(1)&lt;/script&gt;</td>"_qs));
        // The percent flag is set, so 50 stays 50; as a mark it would be 10.
        QCOMPARE(page[20], u"    <td width=\"25%\" height=\"19\">50</td>"_qs);
        // The last piece is empty because the page ends with a line break.
        QCOMPARE(page.mid(page.size() - 7),
                 (QStringList{u"  </tr>"_qs, u"</table>"_qs, QString(), u"</body>"_qs, QString(),
                              u"</html>"_qs, QString()}));
    }

    // The tab-separated layout is opened in spreadsheets too: a pupil's name is never run there.
    void tabSeparatedTextRunsNoFormula_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("égal") << u"=HYPERLINK(\"x\")"_qs << u"'=HYPERLINK(\"x\")"_qs;
        QTest::newRow("plus") << u"+33 1"_qs << u"'+33 1"_qs;
        QTest::newRow("moins") << u"-2+3"_qs << u"'-2+3"_qs;
        QTest::newRow("arobase") << u"@SUM(A1)"_qs << u"'@SUM(A1)"_qs;
        // The tab inside the name becomes a blank, since a tab would start a new column, and the
        // apostrophe is still put in front.
        QTest::newRow("tabulation") << u"\t=1"_qs << u"' =1"_qs;
        // An equals sign further inside the name changes nothing; only the start of the text
        // counts.
        QTest::newRow("ordinaire") << u"Élodie = 1"_qs << u"Élodie = 1"_qs;
    }
    void tabSeparatedTextRunsNoFormula()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QList<ResultRecord> records = {
            test::resultRecord(name, u"Europe"_qs, 50, u"10/12/2026 09:05"_qs)};
        const QList<QStringList> rows = exportRows(records, buildTree(records, 0, false), 0, false);
        const QStringList lines =
            cp1252::decode(textExport(rows, TextLayout::Spreadsheet)).split(u"\r\n"_qs);
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines[1].section(u'\t', 0, 0), written); // the first column names the pupil
    }

    // UTF-8 with its mark, semicolons, quotes where needed, and no formula from a pupil's name.
    void csvForSpreadsheets()
    {
        QList<ResultRecord> records = test::classResults();
        records[0].pupilName = u"=HYPERLINK(\"x\")"_qs;
        records[1].title = u"Asie; Océanie"_qs;
        const QByteArray csv = csvExport(records);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // Skips the three bytes of the UTF-8 mark, which would otherwise stay at the start of the
        // first heading.
        const QStringList lines = QString::fromUtf8(csv.mid(3)).split(u"\r\n"_qs);
        QCOMPARE(lines[0],
                 u"Date;Nom;Questionnaire;Mode;Note /20;Pourcentage;Questions;Bonnes réponses"_qs);
        // The apostrophe goes inside the quotes, and each quote of the name is doubled, as CSV
        // requires. Mark and percentage are both written, 17 and 85.
        QCOMPARE(
            lines[1],
            u"10/12/2026 09:05;\"'=HYPERLINK(\"\"x\"\")\";Europe;Question / Réponse;17;85;2;1"_qs);
        // Bruno comes second here because the file follows the records, whereas exportRows lists
        // Alice's two records first. The semicolon in his title forces the quotes.
        QCOMPARE(lines[2],
                 u"10/12/2026 10:15;Bruno;\"Asie; Océanie\";Question / Réponse;8;40;1;1"_qs);
        // Headings, four records, and the empty piece after the last line break.
        QCOMPARE(lines.size(), 6);
    }

    void detailsOfARecord()
    {
        ResultRecord record =
            test::resultRecord(u"Alice"_qs, u"Europe"_qs, 85, u"10/12/2026 09:05"_qs, 3);
        // The label is rich text, yet the preview below must show the bare word Capitales.
        record.questions[1].themeLabel = u"{\\rtf1\\ansi {\\b Capitales}\\par }"_qs;
        record.questions[1].given[0] = u" "_qs; // the player's blank slot
        // Empty slots are passed over and blanks around an answer removed, so five slots give the
        // two lines Lyon and Nice.
        record.questions[2].given = {u"Lyon"_qs, QString(), u" Nice "_qs, QString(), QString()};
        record.questions[2].questionText.clear();
        const QList<DetailLine> summary = recordSummary(record, false);
        QCOMPARE(summary[1].value, u"Question / Réponse"_qs);
        QCOMPARE(summary[2].value, u"17"_qs);
        QCOMPARE(summary[4].value, u"3"_qs);
        QCOMPARE(summary[7].value, u"Oui à  30 s."_qs);
        // Rows number the questions from 1, while questionPreview counts from 0.
        QCOMPARE(questionRows(record)[0], (QStringList{u"1"_qs, u"Examen : Europe"_qs, u"1"_qs,
                                                       u"10:00:00"_qs, u"10:00:10"_qs}));
        // A right answer is shown alone; the wrong ones below are followed by the answer that was
        // expected.
        QCOMPARE(questionPreview(record, 0),
                 u"Capitales : Question 1\nAlice a correctement répondu :\nParis"_qs);
        QCOMPARE(questionPreview(record, 1),
                 u"Capitales : Question 2\n\nAlice a répondu : AUCUNE réponse donnée !\n\nLa "
                 "réponse à donner était :\nParis"_qs);
        QCOMPARE(questionPreview(record, 2),
                 u"Capitales : NON DISPONIBLE\n\nAlice a répondu :\nLyon\nNice\n\nLa réponse à "
                 "donner était :\nParis"_qs);
        // The record has three questions, so index 3 is past the end and gives an empty text.
        QCOMPARE(questionPreview(record, 3), QString());
        QCOMPARE(modeName(5), u"Jeu des lettres mélangés"_qs);
    }
};

QTEST_GUILESS_MAIN(TestResultsViews)
#include "tst_resultsviews.moc"
