#pragma once

#include "exam/resultsfile.h"

#include <QDialog>

class QPlainTextEdit;
class QTreeWidget;

namespace kv {

// "Détails": one finished exam, its settings and its questions; choosing a question shows what
// was asked, what the pupil answered and what was expected.
class DetailsDialog : public QDialog
{
    Q_OBJECT

public:
    DetailsDialog(const ResultRecord &record, bool scoreAsPercent, QWidget *parent);

    QTreeWidget *questions() const { return m_questions; }
    QString preview() const;

private:
    ResultRecord m_record;
    QTreeWidget *m_questions;
    QPlainTextEdit *m_preview;
};

} // namespace kv
