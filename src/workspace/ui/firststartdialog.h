#pragma once

#include <QDialog>

namespace kv {

class KavelioApp;

// "Premier démarrage de Kavelio": where the examples are, the tips, and the way to the help.
class FirstStartDialog : public QDialog
{
    Q_OBJECT

public:
    FirstStartDialog(KavelioApp &app, QWidget *parent);
};

} // namespace kv
