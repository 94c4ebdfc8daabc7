/*
 * Shows a list of remarks under a heading in a read-only text box that can be selected and copied,
 * with one button to close it. The constructor does all the work; the caller only has to open the
 * dialog.
 */
#include "widgets/reportdialog.h"

#include "widgets/screenfit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

ReportDialog::ReportDialog(const QString &title, const QString &heading, const QStringList &remarks,
                           QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(heading, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setPlainText(remarks.join(QStringLiteral("\n\n")));
    text->setAccessibleName(heading);
    // Must follow setReadOnly, which sets these flags itself and leaves out the keyboard.
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Tab then moves on to the button.
    text->setTabChangesFocus(true);
    label->setBuddy(text);
    layout->addWidget(text, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close =
        buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resizeWithinScreen(*this, QSize(620, 380));
}

} // namespace kv
