#pragma once

#include "update/ui/updatesession.h"

#include <QWizardPage>

#include <atomic>
#include <memory>

class QThread;

namespace kv {

class Prompter;
class SettingsStore;

// "Recherche de mises à jour disponibles": the check runs in a worker thread while the page waits
// with every button disabled, then the assistant goes on to the updates, or to the error page.
class ConnectionPage : public QWizardPage
{
    Q_OBJECT

public:
    ConnectionPage(UpdateSession &session, const SettingsStore &store, Prompter &prompter,
                   QWidget *parent = nullptr);
    ~ConnectionPage() override;

    void initializePage() override;
    int nextId() const override;
    bool isComplete() const override { return m_done; }

private:
    void checked();
    void holdButtons();

    UpdateSession &m_session;
    const SettingsStore &m_store;
    Prompter &m_prompter;
    QThread *m_worker = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
    UpdateCheckResult m_result;
    bool m_done = false;
};

} // namespace kv
