#pragma once

#include <QDialog>
#include <QStringList>

namespace kv {

// A list of remarks after a piece of work (what an import or an export could not carry), one
// per paragraph, under a heading; it can be read with the keyboard, copied, and closed with
// Escape or "&Fermer".
class ReportDialog : public QDialog
{
    Q_OBJECT

public:
    ReportDialog(const QString &title, const QString &heading, const QStringList &remarks,
                 QWidget *parent = nullptr);
};

} // namespace kv
