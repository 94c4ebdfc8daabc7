/*
 * Presents one theme at a time as a table of fixed height, reading the questionnaire on demand and
 * keeping no copy of the text. A cell is found by name: data() calls cellOf(), which looks up the
 * column's name in m_columns, cellAt() turns name and row into a grid address, and
 * gridcommands::cellText() fetches the text. Because nothing is cached, code that edits cells has
 * to call cellsChanged() for the views to repaint. Showing or hiding an optional column also
 * updates its flag in the questionnaire's settings.
 */
#include "workspace/ui/themetablemodel.h"

#include "model/questionnaire.h"

namespace kv {

ThemeTableModel::ThemeTableModel(Questionnaire &q, QObject *parent)
    : QAbstractTableModel(parent), m_q(q)
{
}

void ThemeTableModel::setTheme(int index)
{
    // The theme has to change between the two reset calls, so that views drop what they know of
    // the old one. An index out of range is clipped: 7 with lastTheme at 3 shows theme 3.
    beginResetModel();
    m_theme = qBound(0, index, int(m_q.lastTheme));
    endResetModel();
}

void ThemeTableModel::cellsChanged()
{
    // No roles are listed, which tells the views that any of them may have changed.
    emit dataChanged(index(0, 0), index(kGridRows - 1, columnCount() - 1));
}

void ThemeTableModel::setOptionalColumn(const QString &name, bool shown)
{
    const qsizetype at = m_columns.indexOf(name);
    if (shown && at < 0) {
        // Announced before the list grows, with the position the new column will have: with two
        // columns shown it is 2.
        beginInsertColumns({}, int(m_columns.size()), int(m_columns.size()));
        m_columns.append(name);
        endInsertColumns();
    } else if (!shown && at >= 2) {
        // Positions 0 and 1 hold the question and answer columns, which can't be removed. Later
        // columns move one place left.
        beginRemoveColumns({}, int(at), int(at));
        m_columns.removeAt(at);
        endRemoveColumns();
    }
    // The flag is written even if the column was already in the requested state; names other than
    // these three change no setting.
    if (name == kComments)
        m_q.settings.showComments = shown;
    else if (name == kWrongAnswer1)
        m_q.settings.showWrongAnswer1 = shown;
    else if (name == kWrongAnswer2)
        m_q.settings.showWrongAnswer2 = shown;
}

void ThemeTableModel::restoreOptionalColumns()
{
    // Copied first, because hiding the columns below clears these same flags in the settings.
    const bool wrong1 = m_q.settings.showWrongAnswer1;
    const bool wrong2 = m_q.settings.showWrongAnswer2;
    const bool comments = m_q.settings.showComments;
    for (const QString &name : {kComments, kWrongAnswer1, kWrongAnswer2})
        setOptionalColumn(name, false);
    // Starting from the two fixed columns, the order of these calls is the order on screen,
    // whatever it was before.
    setOptionalColumn(kWrongAnswer1, wrong1);
    setOptionalColumn(kWrongAnswer2, wrong2);
    setOptionalColumn(kComments, comments);
}

std::optional<gridcommands::CellColumn> ThemeTableModel::columnOf(const QString &columnName)
{
    using gridcommands::CellColumn;
    if (columnName == kQuestions)
        return CellColumn::Question;
    if (columnName == kAnswers)
        return CellColumn::Answer;
    if (columnName == kComments)
        return CellColumn::Comment;
    if (columnName == kWrongAnswer1)
        return CellColumn::WrongAnswer1;
    if (columnName == kWrongAnswer2)
        return CellColumn::WrongAnswer2;
    return std::nullopt;
}

std::optional<gridcommands::CellAt> ThemeTableModel::cellAt(int row,
                                                            const QString &columnName) const
{
    const std::optional<gridcommands::CellColumn> column = columnOf(columnName);
    if (row < 0 || row >= kGridRows || !column)
        return std::nullopt;
    // Model rows count from 0 and grid rows from 1: model row 498 is grid row 499.
    return gridcommands::CellAt{m_theme, row + 1, *column};
}

QString ThemeTableModel::cellOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const std::optional<gridcommands::CellAt> at = cellAt(index.row(), m_columns[index.column()]);
    return at ? gridcommands::cellText(m_q, *at) : QString();
}

int ThemeTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kGridRows;
}

int ThemeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ThemeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const QString value = cellOf(index);
    // Rows past the theme's rows in use show nothing, whatever a slot may still hold.
    if (index.row() >= m_q.themes[m_theme].rowCount)
        return role == CellRole || role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case CellRole:
        return value;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (isMediaReference(value)) {
            // Resources are numbered from 1 to lastResource. A reference outside that range shows
            // as empty text instead of reading past the resources in use.
            const int resource = mediaReferenceIndex(value);
            return resource >= 1 && resource <= m_q.lastResource
                       ? m_q.resources[resource].displayName
                       : QString();
        }
        return plainText(value);
    default:
        return {};
    }
}

QVariant ThemeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString(u' ' + QString::number(section + 1));
    if (section < 0 || section >= m_columns.size())
        return {};
    const QString &name = m_columns[section];
    const Theme &theme = m_q.themes[m_theme];
    if (name == kQuestions)
        return plainText(theme.questionHeader);
    if (name == kAnswers)
        return plainText(theme.answerHeader);
    // The names in m_columns are lookup keys, so these two columns get a separate title for the
    // user.
    if (name == kWrongAnswer1)
        return QStringLiteral("Réponse fausse 1");
    if (name == kWrongAnswer2)
        return QStringLiteral("Réponse fausse 2");
    return name;
}

} // namespace kv
