#pragma once

#include "model/gridcommands.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>

namespace kv {

class Questionnaire;
struct QuestionRow;

// One theme of the questionnaire as the grid shows it: grid rows 1 to 499 (the model's rows 0 to
// 498) and the named columns "Questions", "Réponses" and the optional columns in the order they
// were shown. Every command finds a cell through the column's name, never its number.
class ThemeTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kGridRows = 499;
    enum Role { CellRole = Qt::UserRole + 1 };

    static inline const QString kQuestions = QStringLiteral("Questions");
    static inline const QString kAnswers = QStringLiteral("Réponses");
    static inline const QString kComments = QStringLiteral("Commentaires");
    static inline const QString kWrongAnswer1 = QStringLiteral("Réponse1");
    static inline const QString kWrongAnswer2 = QStringLiteral("Réponse2");

    explicit ThemeTableModel(Questionnaire &q, QObject *parent = nullptr);

    int theme() const { return m_theme; }
    void setTheme(int index);
    // Cells of the shown theme changed; the grid keeps its rows and their heights.
    void cellsChanged();

    const QStringList &columnNames() const { return m_columns; }
    // Appends an optional column (nothing when it is shown already) or removes it.
    void setOptionalColumn(const QString &name, bool shown);
    // The optional columns of an opened questionnaire: wrong answer 1, wrong answer 2, comments.
    void restoreOptionalColumns();

    // The cell of model row `row` (grid row `row` + 1) in the named column; nothing outside the
    // grid or for a name that is no column. The view only reads: edits go through gridcommands.
    std::optional<gridcommands::CellAt> cellAt(int row, const QString &columnName) const;
    static std::optional<gridcommands::CellColumn> columnOf(const QString &columnName);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellOf(const QModelIndex &index) const;

    Questionnaire &m_q;
    int m_theme = 0;
    QStringList m_columns{kQuestions, kAnswers};
};

} // namespace kv
