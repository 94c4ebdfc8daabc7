#pragma once

#include "platform/registeredprograms.h"

#include <QWizardPage>

class QTreeWidget;

namespace kv {

class SettingsStore;

// The icon of the program registered under the update assistant's key `keyName`: its "Icon", a
// file name in its "Chemin" folder; the standard program icon when there is none to show.
QIcon registeredProgramIcon(const SettingsStore &store, const QString &keyName);

// An assistant's list of the maker's programs registered on this machine: "Programmes" and
// "Version", each row with its check box. Filled on first display from the assistant's key;
// when nothing is registered it emits nothingRegistered() for the wizard to say so and close.
class ProgramListPage : public QWizardPage
{
    Q_OBJECT

public:
    struct Texts
    {
        QString title;
        QString subTitle;
        QString noVersion; // the version column of a display text without one
    };

    ProgramListPage(const Texts &texts, const SettingsStore &store, QString assistantKey,
                    QWidget *parent = nullptr);

    void initializePage() override;
    bool validatePage() override;

    // The programs listed, their `selected` flags as the boxes were when the user went on.
    const QList<RegisteredProgram> &programs() const { return m_programs; }
    QTreeWidget *list() const { return m_list; }

signals:
    void nothingRegistered();

private:
    Texts m_texts;
    const SettingsStore &m_store;
    QString m_key;
    QTreeWidget *m_list;
    QList<RegisteredProgram> m_programs;
    bool m_filled = false;
};

} // namespace kv
