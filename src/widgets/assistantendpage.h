#pragma once

#include <QWizardPage>

class QLabel;

namespace kv {

class ProgramStarter;

// The last page of an assistant: a title in large bold letters, what the assistant found, and
// the maker's web site, opened in the desktop's browser.
class AssistantEndPage : public QWizardPage
{
    Q_OBJECT

public:
    AssistantEndPage(const QString &title, ProgramStarter &starter, QWidget *parent = nullptr);

    int nextId() const override { return -1; }
    void setSummary(const QString &text);
    QString summary() const;

    // A title in the end page's large bold letters.
    static QLabel *bigTitle(const QString &text);

private:
    QLabel *m_summary;
};

} // namespace kv
