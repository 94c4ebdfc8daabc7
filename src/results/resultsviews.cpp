/*
 * Turns a flat list of result records into what one of the views displays: a two-level tree, the
 * lines listed for a selected node with their grades, and the headings and counts around them. A
 * view number picks a row of a table, and the keys in that row tell keyValue which texts to fetch
 * for tree and list. buildTree stores indices into the record list and listLines reads them back,
 * so both must be given the same list in the same order. Grouping and counting share an index that
 * ignores outer spaces and letter case.
 */
#include "results/resultsviews.h"

#include "exam/resultsfile.h"

#include <QHash>

namespace kv::results {
namespace {

using enum Key;

// Views 0 to 11: name, questionnaire, result and date first, each followed by the other three
// keys in that order.
constexpr View kViews[kViewCount] = {
    {Name, Questionnaire, Date, Result}, {Name, Result, Date, Questionnaire},
    {Name, Date, Questionnaire, Result}, {Questionnaire, Name, Date, Result},
    {Questionnaire, Result, Date, Name}, {Questionnaire, Date, Name, Result},
    {Result, Name, Date, Questionnaire}, {Result, Questionnaire, Date, Name},
    {Result, Date, Name, Questionnaire}, {Date, Name, Questionnaire, Result},
    {Date, Questionnaire, Name, Result}, {Date, Result, Name, Questionnaire},
};

QString keyWord(Key key)
{
    switch (key) {
    case Name:
        return QStringLiteral("nom");
    case Questionnaire:
        return QStringLiteral("questionnaire");
    case Result:
        return QStringLiteral("résultat");
    case Date:
        return QStringLiteral("date");
    }
    return {};
}

// The form in which keys are grouped and compared.
QString groupingForm(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

} // namespace

// A number outside the table falls back to its first row, so the array is not read out of bounds:
// view(12) and view(-1) both give view 0.
View view(int index)
{
    return kViews[index >= 0 && index < kViewCount ? index : 0];
}

bool showsResult(int index)
{
    return view(index).column2 == Result;
}

QString viewName(int index)
{
    const View shown = view(index);
    return QStringLiteral("Par ") + keyWord(shown.level1) + QStringLiteral(" - ") +
           keyWord(shown.level2);
}

// A pair of equal keys stands in no row and gives 0, which is also the answer for Name with
// Questionnaire.
int viewIndex(Key first, Key second)
{
    for (int index = 0; index < kViewCount; ++index)
        if (kViews[index].level1 == first && kViews[index].level2 == second)
            return index;
    return 0;
}

QString keyMenuName(Key key)
{
    return u'&' + keyWord(key);
}

QString columnHeader(Key key, bool scoreAsPercent)
{
    switch (key) {
    case Name:
        return QStringLiteral("Nom");
    case Questionnaire:
        return QStringLiteral("Questionnaire");
    case Result:
        return QStringLiteral("Note ") +
               (scoreAsPercent ? QStringLiteral(" %") : QStringLiteral("/20"));
    case Date:
        return QStringLiteral("Date");
    }
    return {};
}

QString exportHeader(Key key)
{
    return key == Result ? QStringLiteral("Note") : columnHeader(key, false);
}

QString resultKey(int percent, bool scoreAsPercent)
{
    // The integer part, towards zero, of a fifth: a damaged -7 % gives -1, as it always has.
    return QString::number(scoreAsPercent ? percent : percent / 5);
}

QString dateKey(const QString &dateTime)
{
    // Text without a space is kept whole, and a leading space gives an empty key.
    const qsizetype space = dateTime.indexOf(u' ');
    return space < 0 ? dateTime : dateTime.left(space);
}

QString keyValue(const ResultRecord &record, Key key, bool scoreAsPercent, Place place)
{
    switch (key) {
    case Name:
        return record.pupilName;
    case Questionnaire:
        return record.title;
    case Result:
        return resultKey(record.percent, scoreAsPercent);
    case Date:
        // Without the time, two exams of the same day fall under one tree node; the list keeps the
        // time to tell them apart.
        return place == Place::Tree ? dateKey(record.dateTime) : record.dateTime;
    }
    return {};
}

Grade gradeOf(const QString &shownResult, bool scoreAsPercent)
{
    bool ok = false;
    const double value = shownResult.trimmed().toDouble(&ok);
    // A mark is brought back to a percentage by multiplying by 5, so the grade follows the value
    // as shown: 79 % is shown as 15, which counts as 75 here and is Middle. Text that is not a
    // number counts as 0 and ends as Poor.
    const int percent = ok ? int(scoreAsPercent ? value : value * 5) : 0;
    if (percent >= 80)
        return Grade::Good;
    // The two bounds differ: 80 is already Good, but 50 is still Poor and 51 is Middle.
    if (percent > 50)
        return Grade::Middle;
    return Grade::Poor;
}

namespace {

// Finds the index of a key's group: first by the text exactly as written (no case folding needed
// for the many records that repeat it), then by its grouping form.
class GroupIndex
{
public:
    // The group of `text`, or -1; `form` receives the grouping form when it had to be computed.
    qsizetype find(const QString &text, QString &form)
    {
        // An exact hit leaves form untouched, so callers may rely on it just when -1 comes back.
        if (const auto exact = m_exact.constFind(text); exact != m_exact.cend())
            return *exact;
        form = groupingForm(text);
        const auto grouped = m_grouped.constFind(form);
        if (grouped == m_grouped.cend())
            return -1;
        // The new spelling is remembered, so the next record written this way is found without
        // folding.
        m_exact.insert(text, *grouped);
        return *grouped;
    }

    void add(const QString &text, const QString &form, qsizetype group)
    {
        m_exact.insert(text, group);
        m_grouped.insert(form, group);
    }

private:
    QHash<QString, qsizetype> m_exact;
    QHash<QString, qsizetype> m_grouped;
};

} // namespace

ResultsTree buildTree(const QList<ResultRecord> &records, int viewNumber, bool scoreAsPercent)
{
    const View shown = view(viewNumber);
    ResultsTree tree;
    // Each node is found through a hash of its key: the tree is built in one pass, however many
    // records the file holds.
    GroupIndex parents;
    // Runs parallel to tree.parents: children[i] indexes the nodes under parent i, so both lists
    // must grow together.
    QList<GroupIndex> children;
    for (qsizetype at = 0; at < records.size(); ++at) {
        const ResultRecord &record = records[at];
        const QString first = keyValue(record, shown.level1, scoreAsPercent, Place::Tree);
        const QString second = keyValue(record, shown.level2, scoreAsPercent, Place::Tree);
        QString form;
        qsizetype parent = parents.find(first, form);
        if (parent < 0) {
            parent = tree.parents.size();
            parents.add(first, form, parent);
            tree.parents.append(
                ResultsTree::Parent{first.isEmpty() ? QStringLiteral(" ") : first, {}});
            children.emplaceBack();
        }
        // Taken after the append above, which may move the elements and would leave an earlier
        // reference dangling.
        ResultsTree::Parent &node = tree.parents[parent];
        // The same form can serve again: if the child is new, find has replaced the parent's form
        // with the child's.
        qsizetype child = children[parent].find(second, form);
        if (child < 0) {
            child = node.children.size();
            children[parent].add(second, form, child);
            node.children.append(
                ResultsTree::Child{second.isEmpty() ? QStringLiteral(" ") : second, {}});
        }
        node.children[child].records.append(int(at));
    }
    return tree;
}

QList<ListLine> listLines(const QList<ResultRecord> &records, const ResultsTree::Child &node,
                          int viewNumber, bool scoreAsPercent)
{
    const View shown = view(viewNumber);
    const bool graded = shown.column2 == Result;
    QList<ListLine> lines;
    lines.reserve(node.records.size());
    for (const int at : node.records) {
        // Indices outside the given list are skipped, so the result can hold fewer lines than the
        // node has records.
        if (at < 0 || at >= records.size())
            continue;
        ListLine line;
        line.column1 = keyValue(records[at], shown.column1, scoreAsPercent, Place::List);
        line.column2 = keyValue(records[at], shown.column2, scoreAsPercent, Place::List);
        line.record = at;
        // The grade is read from the text just made for column 2; in the other views it stays
        // None.
        if (graded)
            line.grade = gradeOf(line.column2, scoreAsPercent);
        lines.append(line);
    }
    return lines;
}

Counts countDistinct(const QList<ResultRecord> &records)
{
    GroupIndex pupils;
    GroupIndex questionnaires;
    Counts counts;
    for (const ResultRecord &record : records) {
        // One form serves both searches, since a find that returns -1 has just rewritten it. The
        // count before the increment becomes the group's index: the first pupil gets 0 and leaves
        // the count at 1.
        QString form;
        if (pupils.find(record.pupilName, form) < 0)
            pupils.add(record.pupilName, form, counts.pupils++);
        if (questionnaires.find(record.title, form) < 0)
            questionnaires.add(record.title, form, counts.questionnaires++);
    }
    return counts;
}

QString statusText(const Counts &counts)
{
    return QString::number(counts.pupils) + QStringLiteral(" élève(s) - ") +
           QString::number(counts.questionnaires) +
           QStringLiteral(" questionnaire(s) effectué(s).");
}

} // namespace kv::results
