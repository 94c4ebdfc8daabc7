/*
 * Builds a fixed-width welcome box entirely in its constructor: icon and text side by side, with
 * the help and OK buttons below. The help button opens a page over the box and leaves it open; OK
 * closes it through accept().
 */
#include "workspace/ui/firststartdialog.h"

#include "widgets/kavelioicon.h"
#include "workspace/ui/kavelioapp.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

FirstStartDialog::FirstStartDialog(KavelioApp &app, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Premier démarrage de Kavelio"));
    auto *icon = new QLabel(this);
    icon->setPixmap(kavelioIcon().pixmap(64, 64));
    auto *text = new QLabel(this);
    text->setWordWrap(true);
    text->setText(
        QStringLiteral("<h3>Bienvenue dans Kavelio !</h3>"
                       "<p>Des questionnaires d'exemple vous attendent dans le dossier "
                       "<b>Exemples</b> : ouvrez-les avec <i>Fichier &gt; Ouvrir...</i> pour "
                       "découvrir le programme.</p>"
                       "<p>À chaque démarrage, une astuce du jour s'affiche sous la grille ; "
                       "vous pouvez la masquer depuis le menu <i>Affichage</i>.</p>"
                       "<p>L'aide, accessible à tout moment par la touche F1, explique pas à pas "
                       "comment créer votre premier questionnaire.</p>"));
    auto *help = new QPushButton(QStringLiteral("Afficher l'&aide"), this);
    // The lambda keeps a reference to app, so the application object must outlive the dialog. With
    // the dialog as context, the connection ends when the dialog goes.
    connect(help, &QPushButton::clicked, this,
            [this, &app] { app.showHelp(QStringLiteral("aide.htm"), this); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // HelpRole places the button without making it emit accepted, so asking for help does not
    // close the dialog.
    buttons->addButton(help, QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setFixedWidth(460);
}

} // namespace kv
