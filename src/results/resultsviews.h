#pragma once

#include <QList>
#include <QString>

namespace kv {

struct ResultRecord;

// Kavescore's twelve views of the results: which key groups the tree at each of its two levels,
// and which two values the list shows for each record of a selected node.
namespace results {

enum class Key { Name, Questionnaire, Result, Date };

struct View
{
    Key level1;
    Key level2;
    Key column1;
    Key column2;
};

inline constexpr int kViewCount = 12;

// The view `index` (0 to 11; anything else is view 0).
View view(int index);
// True for the six views whose list shows the result in its second column: they colour the lines
// by result and can draw a graph.
[[nodiscard]] bool showsResult(int index);
// "Par nom - questionnaire" ... "Par date - résultat": the tool bar's names of the views.
QString viewName(int index);
// The view grouping first by `first`, then by `second` (the menu's "Par ..." / "Puis par ...").
int viewIndex(Key first, Key second);
// "&nom", "&questionnaire", "&résultat", "&date": how the menus name a key.
QString keyMenuName(Key key);

// The list's header for a column: "Date", "Questionnaire", "Nom", or "Note " followed by "/20" or
// " %".
QString columnHeader(Key key, bool scoreAsPercent);
// The exports' name of a key: "Nom", "Questionnaire", "Note", "Date".
QString exportHeader(Key key);

// The result as Kavescore shows it: the percentage, or the integer part of a fifth of it (a mark
// out of 20).
QString resultKey(int percent, bool scoreAsPercent);
// The date of "dd/mm/yyyy hh:mm": everything before the first space.
QString dateKey(const QString &dateTime);
// The value of `key` for a record: in the tree the date is the day alone, in the list the whole
// date and time.
enum class Place { Tree, List };
QString keyValue(const ResultRecord &record, Key key, bool scoreAsPercent, Place place);

// How a list line is coloured, from its result taken as a percentage.
enum class Grade { None, Good, Middle, Poor };
Grade gradeOf(const QString &shownResult, bool scoreAsPercent);

// The tree: level-1 nodes in the order records first bring them, each with its level-2 nodes in
// the same order, each with the records it lists. Keys are grouped trimmed and without regard to
// letter case; a node shows the text of the first record that brought it, an empty one as a
// single space.
struct ResultsTree
{
    struct Child
    {
        QString text;
        QList<int> records; // indices into the records, in file order
    };
    struct Parent
    {
        QString text;
        QList<Child> children;
    };
    QList<Parent> parents;
};
ResultsTree buildTree(const QList<ResultRecord> &records, int view, bool scoreAsPercent);

// One line of the list: the two values and the record it shows.
struct ListLine
{
    QString column1;
    QString column2;
    int record = -1;
    Grade grade = Grade::None;
};
QList<ListLine> listLines(const QList<ResultRecord> &records, const ResultsTree::Child &node,
                          int view, bool scoreAsPercent);

// The status bar: distinct pupils and questionnaires, compared trimmed, without regard to case.
struct Counts
{
    int pupils = 0;
    int questionnaires = 0;
};
Counts countDistinct(const QList<ResultRecord> &records);
QString statusText(const Counts &counts);

} // namespace results
} // namespace kv
