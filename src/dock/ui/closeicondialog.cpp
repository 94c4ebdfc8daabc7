/*
 * Asks how the icon is to go and hands the answer back as one yes or no. The dialog changes no
 * setting itself: the caller runs it and, once it is accepted, reads forGood(). The constructor
 * builds the contents from top to bottom and gives each widget to a layout, which makes the dialog
 * its parent.
 */
#include "dock/ui/closeicondialog.h"

#include "widgets/dialogbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kv {

CloseIconDialog::CloseIconDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Fermer"));
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QHBoxLayout;
    auto *icon = new QLabel;
    // The size comes from the style, so the icon is as large as in Qt's own message boxes.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    intro->addWidget(icon);
    auto *text = new QLabel(QStringLiteral(
        "Vous avez choisi de fermer l'icône de Kavelio dans la zone de notification."));
    text->setWordWrap(true);
    intro->addWidget(text, 1);
    layout->addLayout(intro);

    auto *question = new QLabel(QStringLiteral("Que voulez-vous faire ?"));
    QFont font = question->font();
    font.setPointSize(11);
    font.setBold(true);
    question->setFont(font);
    question->setStyleSheet(QStringLiteral("color: #000084;"));
    layout->addWidget(question);

    // Radio buttons do not wrap their text: the lines are broken where they read well.
    auto *forNow = new QRadioButton(
        QStringLiteral("&Enlever l'icône de la zone de notification temporairement et\nl'afficher "
                       "de nouveau à la prochaine ouverture de session."));
    m_forGood = new QRadioButton(
        QStringLiteral("&Supprimer l'icône de la zone de notification définitivement, et ne PLUS\n"
                       "l'afficher à la prochaine ouverture de session.\nPour afficher de nouveau "
                       "l'icône, utilisez les options de Kavelio."));
    layout->addWidget(forNow);
    layout->addWidget(m_forGood);
    // Both radio buttons have the dialog as parent, so checking one unchecks the other. With this
    // one checked at the start, a plain "&OK" makes forGood() false.
    forNow->setChecked(true);
    layout->addStretch(1);
    layout->addWidget(okCancelButtons(this));
}

// The answer is read from the button itself, so ask before the dialog is destroyed.
bool CloseIconDialog::forGood() const
{
    return m_forGood->isChecked();
}

} // namespace kv
