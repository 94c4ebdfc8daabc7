#pragma once

#include "model/questionnaire.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kv {

// "Propriétés du questionnaire": answer tolerance and exam options, the summary, and the
// statistics of the questionnaire.
class QuestionnairePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    QuestionnairePropertiesDialog(const Questionnaire &q, QWidget *parent);

    // Copies every field into `q` and marks it modified.
    void apply(Questionnaire &q) const;

    QLabel *statisticsLabel(const QString &name) const;

private:
    QWidget *examTab();
    QWidget *summaryTab();
    QWidget *statisticsTab(const QuestionnaireStatistics &stats);
    void chooseFont();
    void updateSample();

    QuestionnaireSettings m_settings;
    QCheckBox *m_punctuation;
    QCheckBox *m_articles;
    QCheckBox *m_accents;
    QCheckBox *m_case;
    QCheckBox *m_sounds;
    QComboBox *m_score;
    QLabel *m_sample;
    QLineEdit *m_title;
    QLineEdit *m_subject;
    QLineEdit *m_author;
    QLineEdit *m_responsible;
    QLineEdit *m_company;
};

} // namespace kv
