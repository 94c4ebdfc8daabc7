/*
 * Lets the user pick columns, a font and a size, and hands the change to whoever listens to
 * applyRequested(). The dialog changes no cell itself: the constructor fills the controls from the
 * workspace settings, and run() writes the choices back and emits the signal. The settings are
 * held by reference, so they must outlive the dialog. It stays open after a change, so that
 * several can be made in a row.
 */
#include "workspace/ui/changeformattingdialog.h"

#include "workspace/workspacesettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

ChangeFormattingDialog::ChangeFormattingDialog(const QStringList &columnCaptions,
                                               WorkspaceSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Changer la mise en forme"));
    m_columns = new QListWidget(this);
    m_columns->setSelectionMode(QAbstractItemView::MultiSelection);
    m_columns->addItems(columnCaptions);
    m_changeFont = new QCheckBox(QStringLiteral("Changer la police :"), this);
    m_changeFont->setChecked(settings.formattingChangeFont);
    // Font names are kept as chosen ("Arial"), not as this machine happens to substitute them,
    // since questionnaires travel between computers.
    m_font = new QComboBox(this);
    m_font->setEditable(true);
    m_font->addItems(QFontDatabase::families());
    m_font->setCurrentText(settings.formattingFont.isEmpty() ? QStringLiteral("Arial")
                                                             : settings.formattingFont);
    m_changeSize = new QCheckBox(QStringLiteral("Changer la taille :"), this);
    m_changeSize->setChecked(settings.formattingChangeSize);
    m_size = new QComboBox(this);
    m_size->addItems(QStringLiteral("08,09,10,11,12,14,16,18,20,22,24,26,28,36,48,72").split(u','));
    // The sizes listed have two digits, so the stored number is padded to match one: 8 becomes
    // "08". A size of 0 or less counts as unset and proposes 14.
    const QString size = QStringLiteral("%1").arg(
        settings.formattingSize > 0 ? settings.formattingSize : 14, 2, 10, QLatin1Char('0'));
    m_size->setCurrentText(size);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    m_cancel = buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    // Connected to run() and not to accept(), which would close the dialog.
    connect(ok, &QPushButton::clicked, this, &ChangeFormattingDialog::run);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(m_changeFont, m_font);
    form->addRow(m_changeSize, m_size);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Colonnes à modifier :"), this));
    layout->addWidget(m_columns);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ChangeFormattingDialog::run()
{
    // The choices are remembered before the check below, so they are kept even when no column is
    // selected.
    m_settings.formattingChangeFont = m_changeFont->isChecked();
    m_settings.formattingChangeSize = m_changeSize->isChecked();
    m_settings.formattingFont = m_font->currentText();
    m_settings.formattingSize = m_size->currentText().toInt();
    QList<int> columns;
    // The numbers sent are positions in the captions given to the constructor, in ascending order.
    for (int row = 0; row < m_columns->count(); ++row)
        if (m_columns->item(row)->isSelected())
            columns.append(row);
    if (columns.isEmpty() || (!m_changeFont->isChecked() && !m_changeSize->isChecked()))
        return;
    const QString title = windowTitle();
    setWindowTitle(QStringLiteral("Patientez..."));
    const QString font = m_settings.formattingFont;
    const int size = m_settings.formattingSize;
    // An unticked box sends nullopt, which tells the listener to leave that property alone. The
    // listener has to finish its work before its slot returns, as the title is put back and
    // success announced straight after.
    emit applyRequested(columns, m_changeFont->isChecked() ? std::optional(font) : std::nullopt,
                        m_changeSize->isChecked() ? std::optional(size) : std::nullopt);
    setWindowTitle(title);
    QMessageBox::information(this, title, QStringLiteral("Mise en forme changée avec succès !"));
    m_cancel->setText(QStringLiteral("&Fermer"));
}

} // namespace kv
