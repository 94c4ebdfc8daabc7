#include "workspace/ui/themetablemodel.h"

#include "model/questionnaire.h"

namespace kv {

ThemeTableModel::ThemeTableModel(Questionnaire &q, QObject *parent)
    : QAbstractTableModel(parent), m_q(q)
{
}

void ThemeTableModel::setTheme(int index)
{
    beginResetModel();
    m_theme = qBound(0, index, int(m_q.lastTheme));
    endResetModel();
}

void ThemeTableModel::cellsChanged()
{
    emit dataChanged(index(0, 0), index(kGridRows - 1, columnCount() - 1));
}

void ThemeTableModel::setOptionalColumn(const QString &name, bool shown)
{
    const qsizetype at = m_columns.indexOf(name);
    if (shown && at < 0) {
        beginInsertColumns({}, int(m_columns.size()), int(m_columns.size()));
        m_columns.append(name);
        endInsertColumns();
    } else if (!shown && at >= 2) {
        beginRemoveColumns({}, int(at), int(at));
        m_columns.removeAt(at);
        endRemoveColumns();
    }
    if (name == kComments)
        m_q.settings.showComments = shown;
    else if (name == kWrongAnswer1)
        m_q.settings.showWrongAnswer1 = shown;
    else if (name == kWrongAnswer2)
        m_q.settings.showWrongAnswer2 = shown;
}

void ThemeTableModel::restoreOptionalColumns()
{
    const bool wrong1 = m_q.settings.showWrongAnswer1;
    const bool wrong2 = m_q.settings.showWrongAnswer2;
    const bool comments = m_q.settings.showComments;
    for (const QString &name : {kComments, kWrongAnswer1, kWrongAnswer2})
        setOptionalColumn(name, false);
    setOptionalColumn(kWrongAnswer1, wrong1);
    setOptionalColumn(kWrongAnswer2, wrong2);
    setOptionalColumn(kComments, comments);
}

QString *ThemeTableModel::cell(int row, const QString &columnName)
{
    if (row < 0 || row >= kGridRows)
        return nullptr;
    QuestionRow &r = m_q.themes[m_theme].rows[row];
    if (columnName == kQuestions)
        return &r.question;
    if (columnName == kAnswers)
        return &r.answer;
    if (columnName == kComments)
        return &r.comment;
    if (columnName == kWrongAnswer1)
        return &r.wrongAnswer1;
    if (columnName == kWrongAnswer2)
        return &r.wrongAnswer2;
    return nullptr;
}

const QString *ThemeTableModel::cellOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return nullptr;
    return const_cast<ThemeTableModel *>(this)->cell(index.row(), m_columns[index.column()]);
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
    const QString *value = cellOf(index);
    if (!value)
        return {};
    // Rows past the theme's rows in use show nothing, whatever a slot may still hold.
    if (index.row() >= m_q.themes[m_theme].rowCount)
        return role == CellRole || role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case CellRole:
        return *value;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (isMediaReference(*value)) {
            const int resource = mediaReferenceIndex(*value);
            return resource >= 1 && resource <= m_q.lastResource
                       ? m_q.resources[resource].displayName
                       : QString();
        }
        return plainText(*value);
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
    if (name == kWrongAnswer1)
        return QStringLiteral("Réponse fausse 1");
    if (name == kWrongAnswer2)
        return QStringLiteral("Réponse fausse 2");
    return name;
}

} // namespace kv
