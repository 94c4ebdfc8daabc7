#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kv {

// "&OK" (the default button) and "&Annuler" under a dialog, accepting and rejecting it. The
// captions are the program's own, whatever translation of Qt is installed.
inline QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace kv
