#pragma once

#include "results/kavescoresettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kv {

// "Options de Kavescore": where the results file is, how results are shown, and the tool bar's
// look. OK hands back the four settings; Annuler changes nothing.
class KavescoreOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    KavescoreOptionsDialog(const KavescoreSettings &settings, QWidget *parent);

    // The settings with the dialog's four values.
    KavescoreSettings chosen() const;

    // Asks for the results file's place ("Parcourir"); empty when cancelled. Tests replace it.
    std::function<QString(const QString &proposed)> chooseFile;

private:
    void browse();

    KavescoreSettings m_settings;
    QLineEdit *m_path;
    QRadioButton *m_mark;
    QRadioButton *m_percent;
    QCheckBox *m_texts;
    QCheckBox *m_flat;
};

} // namespace kv
