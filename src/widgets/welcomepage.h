#pragma once

#include <QWizardPage>

class QCheckBox;

namespace kv {

class SettingsStore;

// An assistant's welcome page: its text and "Ne plus afficher cet écran de bienvenue", whose
// state is stored under the assistant's key when the user goes on. A wizard skips the page while
// the key holds it hidden (welcomeHidden()).
class WelcomePage : public QWizardPage
{
    Q_OBJECT

public:
    WelcomePage(const QString &text, SettingsStore &store, QString assistantKey,
                QWidget *parent = nullptr);

    bool validatePage() override;

    QCheckBox *hideBox() const { return m_hide; }

private:
    SettingsStore &m_store;
    QString m_key;
    QCheckBox *m_hide;
};

} // namespace kv
