#pragma once

#include "repair/maintenance.h"

#include <QDialog>

class QButtonGroup;

namespace kv {

// "Programme de maintenance": modify, repair, update or uninstall the program.
class MaintenanceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MaintenanceDialog(QWidget *parent = nullptr);

    MaintenanceChoice choice() const;
    void choose(MaintenanceChoice choice);

private:
    QButtonGroup *m_choices;
};

} // namespace kv
