#pragma once

#include "update/ui/updatesession.h"
#include "widgets/assistantendpage.h"

#include <QWizardPage>

class QLabel;

namespace kv {

class ProgramStarter;

// "L'assistant est maintenant terminé": how many updates were found, and the maker's web site.
class EndPage : public AssistantEndPage
{
    Q_OBJECT

public:
    EndPage(const UpdateSession &session, ProgramStarter &starter, QWidget *parent = nullptr);

    void initializePage() override;

private:
    const UpdateSession &m_session;
};

// The check could not be done: why, and what to try.
class ErrorPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ErrorPage(const UpdateSession &session, QWidget *parent = nullptr);

    void initializePage() override;
    int nextId() const override { return -1; }

private:
    const UpdateSession &m_session;
    QLabel *m_reason;
};

} // namespace kv
