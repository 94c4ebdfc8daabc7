/*
 * Lets the user publish the open questionnaire as a set of web pages, as one SCORM zip, or as a
 * single HTML page of the current theme. The constructor fills the fields from the questionnaire's
 * web settings; storeChoices() writes them back, and runs before an export and before the options
 * dialog opens. accept() then picks one of three export methods, whose bool decides whether the
 * dialog closes. The folder is not part of these settings: it lives in the static behind
 * webFolder(), shared by every instance, where the file choosers and the page export read it.
 */
#include "workspace/ui/webexportdialog.h"

#include "exam/randomsource.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "publish/scormpackage.h"
#include "publish/webexport.h"
#include "widgets/dialogbuttons.h"
#include "widgets/filedialogs.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/optionswidgets.h"
#include "workspace/ui/weboptionsdialog.h"
#include "workspace/workspacesettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kv {

using optionswidgets::labelFor;

namespace {

const QString kTitle = QStringLiteral("Création de pages Web");

} // namespace

// Hands out a writable reference, so callers assign through it. It is empty until the first dialog
// is built, whose constructor gives it a default.
QString &WebExportDialog::webFolder()
{
    static QString folder;
    return folder;
}

WebExportDialog::WebExportDialog(KavelioApp &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(QStringLiteral("Créer des pages Web"));
    // The folder is read when the chooser runs, not here: accept() has called storeChoices() by
    // then, so the proposal starts in the folder typed in the dialog.
    chooseTableFile = [this] {
        return filedialogs::saveTypedFile(this, QStringLiteral("Enregistrer en tant que page Web"),
                                          QDir(webFolder()).filePath(QStringLiteral("theme.htm")),
                                          {QStringLiteral("Document HTML (*.htm *.html)")});
    };
    chooseScormFile = [this] {
        const Questionnaire &q = m_app.questionnaire();
        // An untitled questionnaire is proposed as questionnaire.zip.
        const QString name = q.title.isEmpty() ? QStringLiteral("questionnaire") : q.title;
        return filedialogs::saveTypedFile(this, QStringLiteral("Enregistrer le paquet SCORM"),
                                          QDir(webFolder()).filePath(name + QStringLiteral(".zip")),
                                          {QStringLiteral("Paquet SCORM 1.2 (*.zip)")});
    };
    // A reference into the live questionnaire, used only to fill the fields below; the lambdas
    // fetch the settings again, since they run long after this constructor.
    const WebOptions &web = m_app.questionnaire().settings.web;

    auto *what = new QGroupBox(QStringLiteral("Que voulez-vous faire ?"), this);
    m_quiz =
        new QRadioButton(QStringLiteral("&Créer un questionnaire sous forme de pages Web"), what);
    m_table = new QRadioButton(QStringLiteral("&Enregistrer les thèmes dans une page HTML"), what);
    m_quiz->setChecked(true);
    auto *whatLayout = new QVBoxLayout(what);
    whatLayout->addWidget(m_quiz);
    whatLayout->addWidget(m_table);

    m_quizType = new QComboBox(this);
    // The position in this list is the number stored in webQuizType, so the order must stay that
    // of kQuizTypes in the options dialog.
    m_quizType->addItems({QStringLiteral("QCM"), QStringLiteral("Questions/réponses"),
                          QStringLiteral("Vrai/faux"), QStringLiteral("Pot pourri"),
                          QStringLiteral("Jeu du pendu"), QStringLiteral("Lettres mélangées")});
    // A stored number outside the list is brought to its nearest end: 9 shows item 5, -1 shows
    // item 0.
    m_quizType->setCurrentIndex(qBound(0, int(web.webQuizType), 5));
    m_perTheme = new QSpinBox(this);
    // The range starts at 0, but storeChoices() raises 0 to 1 before it reaches the settings.
    m_perTheme->setRange(0, 500);
    m_perTheme->setValue(web.webQuestionsPerTheme);
    m_inverted = new QCheckBox(QStringLiteral("&Inverser le sens des questions"), this);
    m_inverted->setChecked(web.webInverted);
    if (webFolder().isEmpty()) {
        // The program folder of an installed suite cannot be written: the documents then.
        webFolder() = WorkspaceSettings::userWorkFolder(m_app.programFolder());
    }
    // Shown with the platform's separators; storeChoices() turns them back into Qt's forward
    // slashes.
    m_folder = new QLineEdit(QDir::toNativeSeparators(webFolder()), this);
    auto *browse = new QPushButton(QStringLiteral("&Parcourir..."), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen =
            filedialogs::existingFolder(this, QStringLiteral("Nom du dossier"), m_folder->text());
        // An empty answer means no folder was chosen and the field stays as it was. Only the field
        // changes here: webFolder() follows at the next storeChoices().
        if (!chosen.isEmpty())
            m_folder->setText(QDir::toNativeSeparators(chosen));
    });
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto *quizForm = new QFormLayout;
    quizForm->addRow(labelFor(QStringLiteral("&Type de questionnaire à créer :"), m_quizType, this),
                     m_quizType);
    quizForm->addRow(labelFor(QStringLiteral("&Nombre de questions par thème :"), m_perTheme, this),
                     m_perTheme);
    quizForm->addRow(QString(), m_inverted);
    quizForm->addRow(labelFor(QStringLiteral("Nom du do&ssier :"), m_folder, this), folderRow);
    // For a learning platform: the same pages in one file that reports the score.
    m_scorm = new QCheckBox(
        QStringLiteral("Pa&quet SCORM 1.2 pour une plateforme (Moodle...) : un fichier .zip"),
        this);
    m_mastery = new QSpinBox(this);
    // A special value text is shown only at a spin box's minimum, so -1 has to stay the lowest
    // value: it stands for the platform's own threshold and leaves 0 % as a real choice.
    m_mastery->setRange(-1, 100);
    m_mastery->setValue(-1);
    m_mastery->setSuffix(QStringLiteral(" %"));
    m_mastery->setSpecialValueText(QStringLiteral("celui de la plateforme"));
    m_mastery->setEnabled(false);
    connect(m_scorm, &QCheckBox::toggled, m_mastery, &QWidget::setEnabled);
    // The package's place is asked for at export time, so the folder field is greyed out while the
    // box is ticked, and unticking it frees the field only under the quiz choice.
    connect(m_scorm, &QCheckBox::toggled, m_folder,
            [this](bool scorm) { m_folder->setEnabled(!scorm && m_quiz->isChecked()); });
    quizForm->addRow(QString(), m_scorm);
    quizForm->addRow(labelFor(QStringLiteral("Score de ré&ussite :"), m_mastery, this), m_mastery);

    auto *table = new QGroupBox(QStringLiteral("Exportation au format HTML"), this);
    m_tableTitle = new QCheckBox(QStringLiteral("Inclure le &titre du document"), table);
    m_tableTitle->setChecked(web.webTableTitle);
    m_tableDate = new QCheckBox(QStringLiteral("Inclure l'&heure et la date de création"), table);
    m_tableDate->setChecked(web.webTableDate);
    auto *tableLayout = new QVBoxLayout(table);
    tableLayout->addWidget(m_tableTitle);
    tableLayout->addWidget(m_tableDate);

    QDialogButtonBox *buttons = okCancelButtons(this);
    QPushButton *more =
        buttons->addButton(QStringLiteral("Plus d'&options..."), QDialogButtonBox::ActionRole);
    connect(more, &QPushButton::clicked, this, [this] {
        // The options dialog works on a copy of the settings, so what is typed here must be stored
        // first, or it would open on the old values and bring them back over the new ones.
        storeChoices();
        Questionnaire &q = m_app.questionnaire();
        WebOptionsDialog options(m_app, q.settings, this);
        connect(&options, &WebOptionsDialog::helpRequested, this, &WebExportDialog::helpRequested);
        if (options.exec() != QDialog::Accepted)
            return;
        // The whole settings are replaced, not just the web part, because the help text edited
        // there belongs to settings.exe.
        q.settings = options.settings();
        const WebOptions &web = q.settings.web;
        // Both dialogs show these three options. Without the refresh, the next storeChoices()
        // would write the old values back over those just accepted.
        m_quizType->setCurrentIndex(qBound(0, int(web.webQuizType), 5));
        m_perTheme->setValue(web.webQuestionsPerTheme);
        m_inverted->setChecked(web.webInverted);
    });
    QPushButton *help = buttons->addButton(QStringLiteral("Ai&de"), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this,
            [this] { emit helpRequested(QStringLiteral("boite de dialogue pages web.htm")); });
    // The shortcut clicks the button rather than emitting the signal itself, so the key and the
    // mouse share one path.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help,
            &QPushButton::click);
    // The quiz's settings count only for the quiz, the table's only for the table.
    const auto follow = [this] {
        const bool quiz = m_quiz->isChecked();
        for (QWidget *widget :
             {static_cast<QWidget *>(m_quizType), static_cast<QWidget *>(m_perTheme),
              static_cast<QWidget *>(m_inverted), static_cast<QWidget *>(m_scorm)})
            widget->setEnabled(quiz);
        // Needs both conditions: the SCORM box can stay ticked while the table choice has it
        // greyed out.
        m_mastery->setEnabled(quiz && m_scorm->isChecked());
        m_tableTitle->setEnabled(!quiz);
        m_tableDate->setEnabled(!quiz);
    };
    // The two radio buttons share a parent and exclude each other, so watching one of them catches
    // a change either way.
    connect(m_quiz, &QRadioButton::toggled, this, follow);
    // The quiz button was checked before the connection existed, so the first state has to be set
    // by hand.
    follow();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addLayout(quizForm);
    layout->addWidget(table);
    layout->addWidget(buttons);
    setMinimumWidth(520);
}

// Copies the fields into the live questionnaire and the session's folder. Nothing is undone if the
// dialog is cancelled afterwards.
void WebExportDialog::storeChoices()
{
    WebOptions &web = m_app.questionnaire().settings.web;
    web.webQuizType = qint16(m_quizType->currentIndex());
    // At least one question per theme: 0 in the field is stored as 1. The field's maximum of 500
    // fits easily in a qint16.
    web.webQuestionsPerTheme = qint16(qMax(1, m_perTheme->value()));
    web.webInverted = m_inverted->isChecked();
    web.webTableTitle = m_tableTitle->isChecked();
    web.webTableDate = m_tableDate->isChecked();
    QString folder = QDir::fromNativeSeparators(m_folder->text().trimmed());
    // A blank field falls back to the same default as the constructor's, so the exports never
    // start from an empty typed folder.
    webFolder() =
        folder.isEmpty() ? WorkspaceSettings::userWorkFolder(m_app.programFolder()) : folder;
}

// The dialog closes only when an export returns true. A file choice given up or a failed write
// returns false and leaves the dialog open, with the choices already stored, for another try.
void WebExportDialog::accept()
{
    storeChoices();
    // The table is tested first because the SCORM box may still be ticked, though disabled, when
    // the table is chosen.
    const bool done = m_table->isChecked()   ? exportTable()
                      : m_scorm->isChecked() ? exportScorm()
                                             : exportQuiz();
    if (done)
        QDialog::accept();
}

// Writes the current theme only. An empty path, from a cancelled choice or an unset chooser, ends
// it without a message.
bool WebExportDialog::exportTable()
{
    const QString path = chooseTableFile ? chooseTableFile() : QString();
    if (path.isEmpty())
        return false;
    const Questionnaire &q = m_app.questionnaire();
    QString error;
    if (!exportThemeTable(q, q.currentTheme, q.settings.showComments != 0, path, &error)) {
        m_app.prompter().message(MessageIcon::Warning, kTitle,
                                 QStringLiteral("La page « %1 » n'a pas pu être écrite : %2")
                                     .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // Only a successful export moves the session's folder, here to the one that holds the file:
    // /home/a/theme.htm gives /home/a.
    webFolder() = QFileInfo(path).absolutePath();
    return true;
}

// Returns true for too few questions as well: the user has been told, and the dialog closes. Only
// a cancelled choice or a package that could not be written keeps it open.
bool WebExportDialog::exportScorm()
{
    const QString path = chooseScormFile ? chooseScormFile() : QString();
    if (path.isEmpty())
        return false;
    Prompter &prompter = m_app.prompter();
    ClockRandomSource random;
    const ScormExport result = exportScormPackage(
        m_app.questionnaire(), path, m_app.programFolder(), random, m_mastery->value());
    switch (result.status) {
    case ScormExport::Status::TooFewQuestions:
        prompter.message(MessageIcon::Information, kTitle, tooFewQuestionsMessage());
        return true;
    case ScormExport::Status::CannotWrite:
        // Both values go in with a single arg() call, so a "%2" inside the path is not taken for
        // the place of the error text.
        prompter.message(MessageIcon::Warning, kTitle,
                         QStringLiteral("Le paquet « %1 » n'a pas pu être écrit : %2")
                             .arg(QDir::toNativeSeparators(path), result.error));
        return false;
    case ScormExport::Status::Written:
        break;
    }
    QString text = QStringLiteral("Le paquet « %1 » est prêt : déposez-le dans votre plateforme "
                                  "comme une activité SCORM. Le score de chaque élève y sera "
                                  "transmis à la fin du questionnaire.")
                       .arg(QDir::toNativeSeparators(path));
    if (!result.missing.isEmpty())
        text += QStringLiteral("\r\n\r\nCes fichiers n'ont pas pu y être mis :\r\n") +
                result.missing.join(QStringLiteral("\r\n"));
    // Files left out do not make the export fail: the package exists, so the same message is
    // shown, with their list added and a warning icon.
    prompter.message(result.missing.isEmpty() ? MessageIcon::Information : MessageIcon::Warning,
                     kTitle, text);
    webFolder() = QFileInfo(path).absolutePath();
    return true;
}

// Writes into webFolder(), which accept() has just refreshed through storeChoices(), then offers
// to open the first page. The answer to that offer does not change the result: the pages are
// written, so it returns true.
bool WebExportDialog::exportQuiz()
{
    Prompter &prompter = m_app.prompter();
    ClockRandomSource random;
    const WebExport result =
        exportWebPages(m_app.questionnaire(), webFolder(), m_app.programFolder(), random);
    switch (result.status) {
    case WebExport::Status::TooFewQuestions:
        prompter.message(MessageIcon::Information, kTitle, tooFewQuestionsMessage());
        return true;
    case WebExport::Status::CannotWrite:
        prompter.message(MessageIcon::Warning, kTitle, result.error);
        return false;
    case WebExport::Status::Written:
        break;
    }
    if (!result.missing.isEmpty())
        prompter.message(
            MessageIcon::Warning, kTitle,
            QStringLiteral("Ces fichiers n'ont pas pu être copiés avec les pages :\r\n") +
                result.missing.join(QStringLiteral("\r\n")));
    // The files and folders by their real names: on a web server their case matters.
    QString common = QFileInfo(result.firstPage).fileName();
    // Shortens the first page's name to the beginning that all the page names share. With quiz.htm
    // as first page and quiz1.htm and quiz2.htm in the list, the first four characters agree,
    // common becomes "quiz" and the message says quiz*.htm.
    for (const QString &page : result.pages) {
        const QString name = QFileInfo(page).fileName();
        qsizetype same = 0;
        while (same < common.size() && same < name.size() && common[same] == name[same])
            ++same;
        common.truncate(same);
    }
    // A lone page is named in full, as a pattern would only be vaguer.
    const QString pages = result.pages.size() == 1 ? QFileInfo(result.firstPage).fileName()
                                                   : QStringLiteral("%1*.htm").arg(common);
    // All five values are set in one arg() call, so a percent sign in a folder's name cannot be
    // mistaken for a placeholder. That form takes strings only, hence QString::number for the
    // count.
    if (prompter.askYesNo(MessageIcon::Information, kTitle,
                          QStringLiteral("Si vous désirez mettre en ligne ce questionnaire, pensez "
                                         "à copier les %1 fichiers %2 ainsi que %3 %4 du dossier "
                                         "%5.\r\n\r\nVoulez-vous tester les pages Web "
                                         "maintenant ?")
                              .arg(QString::number(result.pages.size()), pages,
                                   result.folders.size() == 1 ? QStringLiteral("le dossier")
                                                              : QStringLiteral("les dossiers"),
                                   result.folders.join(QStringLiteral(", ")),
                                   QDir::toNativeSeparators(result.folder))))
        // The desktop's browser, through xdg-open: told when none could take the page.
        openWithDesktop(m_app.starter(), result.firstPage, [&prompter = prompter](int) {
            // The callback holds the application's prompter and nothing of this dialog, which
            // accept() closes as soon as this method returns true.
            prompter.message(MessageIcon::Warning, kTitle,
                             QStringLiteral("Aucun navigateur par défaut n'a été détecté !\r\n\r\n"
                                            "Vous devez posséder un navigateur Internet tels que "
                                            "Internet Explorer ou Netscape Navigator."));
        });
    return true;
}

} // namespace kv
