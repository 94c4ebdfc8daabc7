#pragma once

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace kv {

class Questionnaire;

// "Exporter pour Moodle" / "Exporter en GIFT": which themes go, every one ticked at first.
class PlatformExportDialog : public QDialog
{
    Q_OBJECT

public:
    PlatformExportDialog(const Questionnaire &q, const QString &title, QWidget *parent = nullptr);

    // The ticked themes, by number from 0.
    std::vector<int> chosenThemes() const;

private:
    void updateOk();

    QListWidget *m_themes = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace kv
