/*
 * Shows the themes of a questionnaire as a list of ticked rows and returns the numbers of those
 * still ticked. Rows are added in theme order, so a row number is also a theme number. Each change
 * of a row rechecks whether OK may be used.
 */
#include "workspace/ui/platformexportdialog.h"

#include "model/questionnaire.h"
#include "widgets/dialogbuttons.h"
#include "widgets/screenfit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

PlatformExportDialog::PlatformExportDialog(const Questionnaire &q, const QString &title,
                                           QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *label =
        new QLabel(QStringLiteral("&Thèmes à exporter (une catégorie par thème) :"), this);
    layout->addWidget(label);
    m_themes = new QListWidget(this);
    m_themes->setAccessibleName(QStringLiteral("Thèmes à exporter"));
    label->setBuddy(m_themes);
    // lastTheme is an index, not a count: 2 gives three rows. A nameless theme is shown by its
    // number from 1, so theme 0 reads "Thème 1".
    for (int t = 0; t <= q.lastTheme; ++t) {
        const Theme &theme = q.themes[t];
        auto *item = new QListWidgetItem(
            QStringLiteral("%1 (%2 lignes)")
                .arg(theme.name.isEmpty() ? QStringLiteral("Thème %1").arg(t + 1) : theme.name)
                .arg(theme.rowCount),
            m_themes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    m_themes->setCurrentRow(0);
    layout->addWidget(m_themes, 1);
    auto *hint = new QLabel(QStringLiteral("Espace coche ou décoche le thème choisi."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    QDialogButtonBox *buttons = okCancelButtons(this);
    // updateOk() uses m_ok without a test, so the button has to be found here.
    for (QAbstractButton *button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            m_ok = qobject_cast<QPushButton *>(button);
    layout->addWidget(buttons);
    // Connected after the rows are filled: setting their check states emits itemChanged, and
    // updateOk() would then run while m_ok was still null.
    connect(m_themes, &QListWidget::itemChanged, this, &PlatformExportDialog::updateOk);
    resizeWithinScreen(*this, QSize(420, 360));
}

std::vector<int> PlatformExportDialog::chosenThemes() const
{
    std::vector<int> themes;
    for (int row = 0; row < m_themes->count(); ++row)
        if (m_themes->item(row)->checkState() == Qt::Checked)
            themes.push_back(row);
    return themes;
}

// An export needs at least one theme, so OK is greyed while none is ticked.
void PlatformExportDialog::updateOk()
{
    m_ok->setEnabled(!chosenThemes().empty());
}

} // namespace kv
