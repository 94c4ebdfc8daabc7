/*
 * Lets the user edit the program's settings on two tabs. The constructor copies the given settings
 * and fills the widgets from them; from then on the widgets hold the edits, and chosen() reads
 * them back into a new settings value. Nothing is stored or applied here, so the caller has to
 * fetch chosen() once the dialog is accepted.
 */
#include "results/ui/kavescoreoptionsdialog.h"

#include "widgets/dialogbuttons.h"
#include "widgets/filedialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

KavescoreOptionsDialog::KavescoreOptionsDialog(const KavescoreSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Options de Kavescore"));
    // Held in a replaceable function: browse() passes it the proposed path and takes an empty
    // answer as a cancel.
    chooseFile = [this](const QString &proposed) {
        return filedialogs::saveFile(this, QStringLiteral("Parcourir"), proposed,
                                     QStringLiteral("Fichier de données (*.dat)"), false);
    };

    auto *general = new QWidget(this);
    auto *pathLabel = new QLabel(QStringLiteral("&Emplacement du fichier de résultats :"), general);
    m_path = new QLineEdit(settings.resultsFilePath, general);
    m_path->setMinimumWidth(360);
    pathLabel->setBuddy(m_path);
    auto *browse = new QPushButton(QStringLiteral("&Parcourir..."), general);
    connect(browse, &QPushButton::clicked, this, &KavescoreOptionsDialog::browse);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    auto *shown = new QGroupBox(QStringLiteral("Afficher les résultats sous forme de :"), general);
    // Sharing one parent makes the two radio buttons exclude each other, so checking one is enough
    // here and chosen() can read m_percent alone.
    m_mark = new QRadioButton(QStringLiteral("&Note sur 20"), shown);
    m_percent = new QRadioButton(QStringLiteral("P&ourcentage"), shown);
    (settings.scoreAsPercent ? m_percent : m_mark)->setChecked(true);
    auto *shownLayout = new QVBoxLayout(shown);
    shownLayout->addWidget(m_mark);
    shownLayout->addWidget(m_percent);
    auto *generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(pathLabel);
    generalLayout->addLayout(pathRow);
    generalLayout->addWidget(shown);
    generalLayout->addStretch();

    auto *look = new QWidget(this);
    m_texts = new QCheckBox(QStringLiteral("Afficher un &texte sous les barres d'outils"), look);
    m_texts->setChecked(settings.toolbarTexts);
    m_flat =
        new QCheckBox(QStringLiteral("Afficher les barres d'outils sous forme a&platie"), look);
    m_flat->setChecked(settings.flatToolbar);
    auto *lookLayout = new QVBoxLayout(look);
    lookLayout->addWidget(m_texts);
    lookLayout->addWidget(m_flat);
    lookLayout->addStretch();

    auto *tabs = new QTabWidget(this);
    tabs->setAccessibleName(QStringLiteral("Onglets"));
    tabs->addTab(general, QStringLiteral("Général"));
    tabs->addTab(look, QStringLiteral("Interface"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(okCancelButtons(this));
}

KavescoreSettings KavescoreOptionsDialog::chosen() const
{
    // Starting from the settings received returns the fields that no widget edits unchanged.
    KavescoreSettings settings = m_settings;
    // Outer spaces are dropped; a cleared field is handed on as an empty path.
    settings.resultsFilePath = m_path->text().trimmed();
    settings.scoreAsPercent = m_percent->isChecked();
    settings.toolbarTexts = m_texts->isChecked();
    settings.flatToolbar = m_flat->isChecked();
    return settings;
}

void KavescoreOptionsDialog::browse()
{
    // The dialog starts in the current file's folder, with its name.
    QString proposed = m_path->text().trimmed();
    // An empty field still needs a file name to propose.
    if (proposed.isEmpty())
        proposed = QStringLiteral("kv.dat");
    // A cancelled choice, or an unset chooseFile, gives an empty path and leaves the field as it
    // was.
    const QString chosenPath = chooseFile ? chooseFile(proposed) : QString();
    if (!chosenPath.isEmpty())
        m_path->setText(chosenPath);
}

} // namespace kv
