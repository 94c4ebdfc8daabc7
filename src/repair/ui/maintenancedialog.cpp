/*
 * Asks which maintenance action to run on a program. The constructor makes one radio button per
 * row of a local table and registers it in a button group under the number of its
 * MaintenanceChoice. The group is the only place where the selection is held: choice and choose
 * merely convert between that number and the enumeration. Accepting or rejecting just ends the
 * dialog, and the caller then reads choice.
 */
#include "repair/ui/maintenancedialog.h"

#include "widgets/wizardframe.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

MaintenanceDialog::MaintenanceDialog(QWidget *parent)
    : QDialog(parent), m_choices(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Programme de maintenance"));
    auto *layout = new QVBoxLayout(this);

    auto *header = new QFrame;
    // Without this the frame would not paint its background role, and the header would look like
    // the rest of the dialog.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *headerLayout = new QGridLayout(header);
    auto *title = new QLabel(QStringLiteral("<b>Programme de maintenance</b>"));
    headerLayout->addWidget(title, 0, 0);
    headerLayout->addWidget(
        new QLabel(QStringLiteral("Modifie, répare, supprime ou met à jour le programme.")), 1, 0);
    auto *picture = new QLabel;
    picture->setPixmap(WizardFrame::headerPicture());
    // The picture spans both text rows. The stretch on column 0 gives the texts the spare width
    // and keeps the picture at the right edge.
    headerLayout->addWidget(picture, 0, 1, 2, 1);
    headerLayout->setColumnStretch(0, 1);
    layout->addWidget(header);

    // Buttons appear in the order of these rows. The "&" shortcuts M, R, J and D differ from each
    // other and from the S of the "Suivant" button below, so a new row needs a letter of its own.
    const struct
    {
        MaintenanceChoice choice;
        QString caption;
        QString explanation;
    } choices[] = {
        {MaintenanceChoice::Modify, QStringLiteral("&Modifier"),
         QStringLiteral("Sélectionnez cette option si vous souhaitez ajouter un "
                        "composants/modules du programme.")},
        {MaintenanceChoice::Repair, QStringLiteral("&Réparer"),
         QStringLiteral("Sélectionnez cette option pour détecter les éventuelles erreurs qui "
                        "pourraient empêcher le programme de bien fonctionner ou de démarrer.")},
        {MaintenanceChoice::Update, QStringLiteral("Mettre à &jour"),
         QStringLiteral("Sélectionnez cette option pour vérifier la disponibilité d'une mise à "
                        "jour du programme et l'installer.")},
        {MaintenanceChoice::Uninstall, QStringLiteral("&Désinstaller"),
         QStringLiteral("Sélectionnez cette option pour supprimer définitivement le programme de "
                        "votre ordinateur et les raccourcis.")},
    };
    for (const auto &entry : choices) {
        auto *button = new QRadioButton(entry.caption);
        // The enumeration value serves as the button's id, so each row needs a different one, and
        // none may be -1, which asks the group to number the button itself.
        m_choices->addButton(button, int(entry.choice));
        layout->addWidget(button);
        auto *explanation = new QLabel(entry.explanation);
        explanation->setWordWrap(true);
        explanation->setContentsMargins(24, 0, 0, 6);
        layout->addWidget(explanation);
    }
    // This has to follow the loop, as choose looks the button up in the group. It also means a
    // button is checked from the start.
    choose(MaintenanceChoice::Repair);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&Suivant >"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

MaintenanceChoice MaintenanceDialog::choice() const
{
    // The group is exclusive by default, so once one button is checked the user can change the
    // selection but not clear it, and checkedId does not fall back to -1.
    return MaintenanceChoice(m_choices->checkedId());
}

void MaintenanceDialog::choose(MaintenanceChoice choice)
{
    // The choice has to be one of the table's rows: for any other id the group returns a null
    // button.
    m_choices->button(int(choice))->setChecked(true);
}

} // namespace kv
