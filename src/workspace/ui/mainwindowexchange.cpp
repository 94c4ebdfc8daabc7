// The main window's exchanges with learning platforms: Moodle XML and GIFT, out and in.
#include "workspace/ui/mainwindow.h"

#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "widgets/reportdialog.h"
#include "workspace/ui/filechooser.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/platformexportdialog.h"
#include "workspace/ui/questionnairegrid.h"
#include "workspace/ui/themetablemodel.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

// Carries questions between the open questionnaire and a file in a platform's format, with the
// dialogs around each exchange. Both directions first commit the pending cell edit, then hand m_q
// to exportQuestions or importQuestions, which fill an ExchangeReport. An empty report ends in a
// plain message, while a filled one opens a ReportDialog. Export can be cancelled at either of its
// dialogs before exportQuestions is called; import records an undo level first and takes it back
// when no row comes in.
void MainWindow::exportForPlatform(ExchangeFormat format)
{
    const bool moodle = format == ExchangeFormat::MoodleXml;
    const QString title =
        moodle ? QStringLiteral("Exporter pour Moodle") : QStringLiteral("Exporter en GIFT");
    m_grid->commitEdit();
    std::vector<int> themes;
    // lastTheme is an index, so 0 means a single theme and nothing to choose: the list then goes
    // to exportQuestions empty. With lastTheme at 2, the dialog opens for three themes.
    if (m_q.lastTheme > 0) {
        PlatformExportDialog choice(m_q, title, this);
        if (choice.exec() != QDialog::Accepted)
            return;
        themes = choice.chosenThemes();
    }
    const QString name = m_q.title.isEmpty() ? QStringLiteral("questions") : m_q.title;
    // Beside the questionnaire; a questionnaire never saved has only its work folder.
    const QString folder =
        m_q.filePath.isEmpty() ? QDir::homePath() : QFileInfo(m_q.filePath).absolutePath();
    const QString path = m_app.fileChooser().saveFile(
        this, title,
        QDir(folder).filePath(name + (moodle ? QStringLiteral(".xml") : QStringLiteral(".gift"))),
        moodle ? QStringLiteral("Moodle XML (*.xml)") : QStringLiteral("GIFT (*.gift *.txt)"));
    if (path.isEmpty())
        return;
    ExchangeReport report;
    QString error;
    // Only Written goes on past the switch. NothingToExport shows the report as the reasons, and
    // CannotWrite shows the error text instead.
    switch (exportQuestions(m_q, format, path, themes, report, &error)) {
    case ExportStatus::Written:
        break;
    case ExportStatus::NothingToExport:
        ReportDialog(title,
                     QStringLiteral("Aucune question ne peut partir : le fichier n'est pas "
                                    "écrit. Voici pourquoi :"),
                     report, this)
            .exec();
        return;
    case ExportStatus::CannotWrite:
        m_app.prompter().message(MessageIcon::Warning, title,
                                 QStringLiteral("Le fichier ") + path +
                                     QStringLiteral(" n'a pas pu être écrit.\r\n\r\n") + error);
        return;
    }
    if (report.isEmpty()) {
        m_app.prompter().message(MessageIcon::Information, title,
                                 QStringLiteral("Le fichier ") + path +
                                     QStringLiteral(" est écrit : toutes les questions y sont."));
        return;
    }
    ReportDialog(title,
                 QStringLiteral("Le fichier ") + QFileInfo(path).fileName() +
                     QStringLiteral(" est écrit. Ce qui n'a pas pu partir, ou part changé :"),
                 report, this)
        .exec();
}

void MainWindow::importFromPlatform(const QString &path, ImportKind kind)
{
    const QString title = QStringLiteral("Importer");
    m_grid->commitEdit();
    m_grid->storeRowHeights();
    // The level must be pushed before importQuestions changes m_q, and after the edit and row
    // heights are stored, so that undoing the import goes back to the grid as the user left it.
    pushUndo(QStringLiteral("Importer questions"));
    // Worked out before the import, which moves lastTheme. A lone theme without rows gives 0, as
    // the import starts there; a lone theme with 5 rows gives 1, and themes 0 to 2 give 3.
    const int firstNew = m_q.lastTheme == 0 && m_q.themes[0].rowCount == 0 ? 0 : m_q.lastTheme + 1;
    ExchangeReport report;
    QString error;
    int rows = 0;
    const bool imported = importQuestions(m_q, path, kind, report, error, rows);
    if (!imported || rows == 0)
        // Nothing was added: the level just recorded goes, and takes back any picture copied.
        static_cast<void>(m_q.undoHistory.undo(m_q));
    // Comes after both the push and the possible undo, so the command follows the final state of
    // the history.
    updateUndoCommand();
    if (rows > 0) {
        bool wrong = false;
        // Only the themes from firstNew on are searched: wrong answers already in older themes
        // don't open the columns.
        for (int t = firstNew; t <= m_q.lastTheme; ++t)
            for (int r = 0; r < m_q.themes[t].rowCount; ++r)
                wrong = wrong || !m_q.themes[t].rows[r].wrongAnswer1.isEmpty();
        // Imported wrong answers are worth seeing: their columns open.
        if (wrong) {
            m_grid->themeModel().setOptionalColumn(ThemeTableModel::kWrongAnswer1, true);
            m_grid->themeModel().setOptionalColumn(ThemeTableModel::kWrongAnswer2, true);
            m_wrong1Column->setChecked(true);
            m_wrong2Column->setChecked(true);
        }
    }
    // Runs on failure too, since the undo may have changed m_q under the grid, and before the
    // messages, so that the result is already on view behind them.
    showTheme(rows > 0 ? firstNew : m_q.currentTheme);
    if (!imported) {
        m_app.prompter().message(MessageIcon::Warning, title, importFailedMessage(path, error));
        return;
    }
    // An import that succeeds with no rows also gets here and announces 0 lines; any report then
    // follows in the dialog.
    const QString done =
        QStringLiteral("%1 ligne(s) importée(s) de %2.").arg(rows).arg(QFileInfo(path).fileName());
    if (report.isEmpty()) {
        m_app.prompter().message(MessageIcon::Information, title, done);
        return;
    }
    ReportDialog(title, done + QStringLiteral(" Ce qui n'a pas pu venir, ou vient changé :"),
                 report, this)
        .exec();
}

} // namespace kv
