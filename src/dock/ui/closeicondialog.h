#pragma once

#include <QDialog>

class QRadioButton;

namespace kv {

// "Fermer": the icon goes until the next log-on, or for good (auto-start off).
class CloseIconDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CloseIconDialog(QWidget *parent = nullptr);

    // After "&OK": whether the icon is to stay away at the next log-ons too.
    [[nodiscard]] bool forGood() const;

private:
    QRadioButton *m_forGood;
};

} // namespace kv
