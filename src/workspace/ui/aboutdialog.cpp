/*
 * Builds the about box: icon and product text on top, a row of link buttons below, then OK. The
 * link buttons open their pages through the prompter and leave the dialog open, while OK closes
 * it. Everything is set up in the constructor, and the prompter is only kept by reference in the
 * button handlers, so it must outlive the dialog.
 */
#include "workspace/ui/aboutdialog.h"

#include "core/product.h"
#include "core/webaddresses.h"
#include "platform/prompter.h"
#include "widgets/kavelioicon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

AboutDialog::AboutDialog(Prompter &prompter, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("À propos de Kavelio"));
    setWindowIcon(kavelioIcon());

    auto *icon = new QLabel(this);
    icon->setPixmap(kavelioIcon().pixmap(72, 72));
    auto *text = new QLabel(this);
    text->setTextFormat(Qt::RichText);
    // Both values are given to a single arg call, so a percent sign inside the product name is not
    // taken for a place marker.
    text->setText(QStringLiteral("<h2>%1</h2><p>Version %2</p>"
                                 "<p>Créez des questionnaires multimédias et faites-les passer en "
                                 "examen : QCM, questions/réponses, vrai/faux, pot pourri, jeu du "
                                 "pendu et lettres mélangées.</p>"
                                 "<p>Kavelio est un logiciel <b>gratuit</b>.</p>")
                      .arg(productName(), productVersion()));
    text->setWordWrap(true);

    // The ampersands set the Alt shortcuts K, L and F, which must stay different from one another.
    auto *home = new QPushButton(QStringLiteral("Page d'accueil de &Kavelio"), this);
    auto *free = new QPushButton(QStringLiteral("&Logiciels GRATUITS"), this);
    auto *donate = new QPushButton(QStringLiteral("&Faire un don"), this);
    connect(home, &QPushButton::clicked, this,
            [&prompter] { prompter.openUrl(webAddress(WebPage::Home)); });
    connect(free, &QPushButton::clicked, this,
            [&prompter] { prompter.openUrl(webAddress(WebPage::FreeSoftware)); });
    connect(donate, &QPushButton::clicked, this,
            [&prompter] { prompter.openUrl(webAddress(WebPage::Donations)); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // The inner layouts start without a parent and are owned by the dialog's layout once added to
    // it.
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto *links = new QHBoxLayout;
    links->addWidget(home);
    links->addWidget(free);
    links->addWidget(donate);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(links);
    layout->addWidget(buttons);
    // Only the width is fixed. The text wraps within it, which is why word wrap is on.
    setFixedWidth(480);
}

} // namespace kv
