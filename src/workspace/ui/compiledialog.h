#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace kv {

class KavelioApp;

// "Créer un exécutable autonome": the program's path, title, copyright and notice, the options of
// the program, and OK, which builds it and offers to try it at once.
class CompileDialog : public QDialog
{
    Q_OBJECT

public:
    // `saveFirst` saves the questionnaire before the build (false when it could not be saved);
    // empty when nothing is saved first, as in the command-line action.
    CompileDialog(KavelioApp &app, std::function<bool()> saveFirst, QWidget *parent);
    ~CompileDialog() override;

    QLineEdit *targetEdit() const { return m_target; }
    QLineEdit *titleEdit() const { return m_title; }

    void accept() override;

signals:
    void helpRequested(const QString &page);

private:
    void browse();
    void openOptions();
    bool build(const QString &target, QStringList *besideFolders);
    void offerToTry(const QString &target);

    KavelioApp &m_app;
    std::function<bool()> m_saveFirst;
    QLineEdit *m_target;
    QLineEdit *m_title;
    QLineEdit *m_copyright;
    QLineEdit *m_notice;
};

} // namespace kv
