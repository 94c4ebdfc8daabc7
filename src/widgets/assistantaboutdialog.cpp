/*
 * Builds an assistant's about box once, in the constructor: the picture at the left, the name and
 * version above the site's link, the button across the bottom. A click on the link goes through
 * the program starter, and the button closes the dialog as accepted.
 */
#include "widgets/assistantaboutdialog.h"

#include "core/webaddresses.h"
#include "platform/programstarter.h"
#include "widgets/wizardframe.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kv {

AssistantAboutDialog::AssistantAboutDialog(const QString &name, const QString &version,
                                           ProgramStarter &starter, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("À propos de %1").arg(name));
    auto *layout = new QGridLayout(this);
    auto *picture = new QLabel;
    picture->setPixmap(WizardFrame::headerPicture());
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    auto *title = new QLabel(QStringLiteral("<b>%1</b> version %2").arg(name, version));
    layout->addWidget(title, 0, 1);
    const QString site = makerServer();
    // Escaped because the address goes into rich text, both as the link's target and as its words.
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // `starter` is captured by reference and must outlive the dialog; `site` is copied, since the
    // local ends with the constructor.
    connect(link, &QLabel::linkActivated, this,
            [&starter, site] { openWithDesktop(starter, site, [](int) {}); });
    layout->addWidget(link, 1, 1);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

} // namespace kv
