#pragma once

#include "repair/ui/repairsession.h"

#include <QWizardPage>

class QLabel;
class QTreeWidget;

namespace kv {

class SettingsStore;

// "Avertissements et erreurs trouvés": each problem with its program, and the explanation of the
// one selected.
class ProblemsPage : public QWizardPage
{
    Q_OBJECT

public:
    ProblemsPage(const RepairSession &session, const SettingsStore &store,
                 QWidget *parent = nullptr);

    void initializePage() override;
    int nextId() const override { return RepairEndId; }

    QTreeWidget *list() const { return m_list; }
    QString details() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChanged();
    void fitColumns();

    const RepairSession &m_session;
    const SettingsStore &m_store;
    QTreeWidget *m_list;
    QLabel *m_details;
    bool m_filled = false;
};

} // namespace kv
