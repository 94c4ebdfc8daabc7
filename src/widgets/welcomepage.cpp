/*
 * Shows an assistant's welcome text above a tick box whose state is read from the store when the
 * page is made and written back when the user leaves it forwards. The page keeps a reference to
 * the store, which must outlive it.
 */
#include "widgets/welcomepage.h"

#include "platform/registeredprograms.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

WelcomePage::WelcomePage(const QString &text, SettingsStore &store, QString assistantKey,
                         QWidget *parent)
    : QWizardPage(parent), m_store(store), m_key(std::move(assistantKey)),
      m_hide(new QCheckBox(QStringLiteral("&Ne plus afficher cet écran de bienvenue"), this))
{
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(m_hide);
    // Reads m_key, since the assistantKey parameter has been moved from by now.
    m_hide->setChecked(welcomeHidden(store, m_key));
}

bool WelcomePage::validatePage()
{
    // A store that cannot be written only means the page shows again next time.
    static_cast<void>(setWelcomeHidden(m_store, m_key, m_hide->isChecked()));
    return true;
}

} // namespace kv
