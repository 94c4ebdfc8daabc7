#include "workspace/ui/compiledialog.h"

#include "model/questionnaire.h"
#include "platform/ownername.h"
#include "platform/prompter.h"
#include "player/embeddedstub.h"
#include "publish/standalonebuilder.h"
#include "workspace/ui/filechooser.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/standaloneoptionsdialog.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kBuildTitle = QStringLiteral("Créer un fichier exécutable");

// The buddy gets the focus when the label's Alt letter is pressed. QFormLayout sets a buddy by
// itself for a text label with a widget beside it, but not for a label widget or for a row whose
// field is a layout, such as the target row.
QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

} // namespace

CompileDialog::CompileDialog(KavelioApp &app, std::function<bool()> saveFirst, QWidget *parent)
    : QDialog(parent), m_app(app), m_saveFirst(std::move(saveFirst)), m_target(new QLineEdit(this)),
      m_title(new QLineEdit(this)), m_copyright(new QLineEdit(this)), m_notice(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Créer un exécutable autonome"));
    Questionnaire &q = app.questionnaire();
    // Empty fields show what the program would be given; nothing is stored before OK.
    StandaloneOptions proposed = q.settings.exe;
    // fillProposals() works on the questionnaire itself, so a copy takes the place of the stored
    // options while it runs. The second swap puts the stored ones back and leaves the filled ones
    // in proposed.
    std::swap(proposed, q.settings.exe);
    fillProposals(q, QDate::currentDate().year(), machineOwnerName());
    std::swap(proposed, q.settings.exe);
    m_target->setText(proposed.exeTargetPath);
    m_title->setText(proposed.exeTitle);
    m_copyright->setText(proposed.exeCopyright);
    m_notice->setText(proposed.exeNotice);

    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setToolTip(QStringLiteral("Choisir l'emplacement du programme"));
    browse->setAccessibleName(browse->toolTip()); // "..." says nothing to a screen reader
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    connect(browse, &QPushButton::clicked, this, &CompileDialog::browse);
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(m_target, 1);
    targetRow->addWidget(browse);

    auto *form = new QFormLayout;
    form->addRow(buddyLabel(QStringLiteral("&Fichier exécutable :"), m_target), targetRow);
    form->addRow(buddyLabel(QStringLiteral("&Titre :"), m_title), m_title);
    form->addRow(buddyLabel(QStringLiteral("&Copyright :"), m_copyright), m_copyright);
    form->addRow(buddyLabel(QStringLiteral("&Remarque :"), m_notice), m_notice);
    m_target->setMinimumWidth(420);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    // A button with the action role emits neither accepted nor rejected, so the options open
    // without closing this dialog.
    QPushButton *options =
        buttons->addButton(QStringLiteral("O&ptions..."), QDialogButtonBox::ActionRole);
    QPushButton *help = buttons->addButton(QStringLiteral("Ai&de"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CompileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CompileDialog::reject);
    connect(options, &QPushButton::clicked, this, &CompileDialog::openOptions);
    const auto askHelp = [this] {
        emit helpRequested(QStringLiteral("boite de dialogue creer un exe.htm"));
    };
    connect(help, &QPushButton::clicked, this, askHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, askHelp);

    // The button was created after the four fields and would come last in the tab order; these two
    // calls place it between the target and the title.
    setTabOrder(m_target, browse);
    setTabOrder(browse, m_title);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    app.prompter().showStatus(QStringLiteral("Crée un questionnaire autonome."));
}

CompileDialog::~CompileDialog()
{
    // Replaces the hint set by the constructor, whichever way the dialog was closed.
    m_app.prompter().showStatus(QStringLiteral("Pour de l'aide, appuyez sur F1."));
}

void CompileDialog::browse()
{
    const QString chosen = m_app.fileChooser().saveFile(
        this, QStringLiteral("Créer un exécutable"), m_target->text(),
        QStringLiteral("Exécutables (*)"), FileChooser::Existing::Append);
    // An empty answer leaves the path already typed as it was.
    if (!chosen.isEmpty())
        m_target->setText(chosen);
}

void CompileDialog::openOptions()
{
    StandaloneOptionsDialog dialog(m_app, this);
    // Help asked for in the options goes out through this dialog's own signal, so a listener needs
    // to connect to this one alone.
    connect(&dialog, &StandaloneOptionsDialog::helpRequested, this, &CompileDialog::helpRequested);
    dialog.exec();
}

void CompileDialog::accept()
{
    Questionnaire &q = m_app.questionnaire();
    Prompter &prompter = m_app.prompter();
    QString target = m_target->text().trimmed();
    if (hasForeignExtension(target) &&
        !prompter.askYesNo(MessageIcon::Warning, QStringLiteral("Compiler"),
                           QStringLiteral("Vous avez spécifié un fichier de destination de "
                                          "possédant pas l'extension EXE. Le questionnaire ainsi "
                                          "créé ne pourra pas s'exécuter sur votre ordinateur "
                                          "avec cette extension.\r\n\r\nVouez-vous continuer ?")))
        return;

    StandaloneOptions &exe = q.settings.exe;
    // Stored ahead of the checks below, so what was typed is kept if one of them fails or the user
    // backs out there. The path is stored before the folder is added to it, so a bare name stays
    // bare in the settings.
    exe.exeTargetPath = target;
    exe.exeTitle = m_title->text();
    exe.exeNotice = m_notice->text();
    exe.exeCopyright = m_copyright->text();
    q.modified = true;

    // A name without a slash goes to the media folder. The two are joined as they stand, so
    // mediaFolder has to end with a slash: "/home/quiz/" and "test" give "/home/quiz/test".
    if (!target.contains(u'/'))
        target = q.mediaFolder + target;
    const QFileInfo place(target);
    // An empty field has become the bare media folder by now, and is refused for having no file
    // name. The destination folder must exist already, as it is not created here.
    if (target.trimmed().isEmpty() || place.fileName().isEmpty() ||
        !QFileInfo(place.absolutePath()).isDir() || place.isDir()) {
        prompter.message(MessageIcon::Warning, kBuildTitle,
                         QStringLiteral("Le fichier exécutable ne peut être créé !\r\n\r\n"
                                        "Vérifiez son chemin de destination."));
        return;
    }
    if (const QString shortfall = standaloneShortfall(q);
        !shortfall.isEmpty() &&
        !prompter.askYesNo(MessageIcon::Warning, kBuildTitle,
                           shortfall +
                               QStringLiteral("\r\n\r\nVoulez-vous créer le fichier quand même ?")))
        return;
    if (place.exists()) {
        prompter.beep();
        // The old program is replaced only once the new one is complete.
        if (!prompter.askYesNo(MessageIcon::Information, kBuildTitle,
                               QStringLiteral("Voulez-vous remplacer le fichier sélectionné ?")))
            return;
    }
    // Runs after the fields were stored, so that what is saved includes them, and after the
    // questions above, so that a refusal there saves nothing. A false result stops before anything
    // is built; without a function this step is skipped.
    if (m_saveFirst && !m_saveFirst())
        return;
    QStringList besideFolders;
    if (!build(place.absoluteFilePath(), &besideFolders))
        return;
    // Media in folders beside the program stay behind when only the program is sent: the
    // pupils would see empty pictures. Say which folders go with it, or put them inside.
    if (!besideFolders.isEmpty() &&
        prompter.askYesNo(
            MessageIcon::Question, kBuildTitle,
            QStringLiteral("Les fichiers multimédias du questionnaire ont été copiés à côté du "
                           "fichier exécutable, dans les dossiers : %1.\r\n\r\nCes dossiers "
                           "doivent être copiés avec le programme, sinon les élèves verront des "
                           "questions sans leurs images ni leurs sons.\r\n\r\nVoulez-vous "
                           "plutôt inclure les fichiers multimédias dans le fichier exécutable ?")
                .arg(besideFolders.join(QStringLiteral(", "))))) {
        // This choice comes after the save, so the questionnaire is marked as modified again. The
        // second build goes to the same target and passes no list for the folders, since the
        // question about them is settled.
        exe.exeMediaInside = 1;
        q.modified = true;
        if (!build(place.absoluteFilePath(), nullptr))
            return;
    }
    offerToTry(place.absoluteFilePath());
    QDialog::accept();
}

bool CompileDialog::build(const QString &target, QStringList *besideFolders)
{
    // Large media take a while: a progress dialog with its cancel button shows after a moment.
    QProgressDialog progress(QStringLiteral("Création du fichier exécutable autonome..."),
                             QStringLiteral("&Annuler"), 0, 1000, this);
    progress.setWindowTitle(kBuildTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);
    BuildOptions options;
    options.progress = [&progress](qint64 done, qint64 total) {
        // Scales progress to the box's range of 1000: 512 of 2048 gives 250. Multiplying first
        // matters, as done / total alone would stay 0 until the end; a total of 0 shows 0 instead
        // of dividing by it.
        progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
        // Lets the box repaint and notice a click on its cancel button. The value returned next
        // passes that click on: false once the user has cancelled.
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    // Every message of the build shows once the progress box is gone: above it, the box would
    // take the message's keys and only "Annuler" would free it.
    Questionnaire &q = m_app.questionnaire();
    PrompterWithPrelude closingProgress(m_app.prompter(), [&progress] {
        progress.reset();
        QApplication::restoreOverrideCursor();
    });
    Prompter *const usual = q.context.prompter;
    q.context.prompter = &closingProgress;
    // closingProgress is a local object, so the usual prompter has to come back on every way out,
    // or the questionnaire would keep a dead pointer. The guard is declared after closingProgress
    // and therefore runs before it is destroyed.
    const auto restore = qScopeGuard([&q, usual] { q.context.prompter = usual; });
    BuildReport report;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BuildResult result = buildStandalone(q, target, embeddedStub(), options, &report);
    // The function given to closingProgress may already have restored the cursor, so this restores
    // it only if one is still set.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    progress.reset();
    // The usual prompter serves here, as the progress box has just been reset and can't cover the
    // message.
    if (result == BuildResult::Done && !report.missing.isEmpty())
        m_app.prompter().message(
            MessageIcon::Warning, kBuildTitle,
            QStringLiteral("Ces fichiers sont introuvables ; le questionnaire a été créé sans "
                           "eux :\r\n\r\n") +
                report.missing.join(QStringLiteral("\r\n")));
    // Filled in whatever the result was, but accept() reads it only after a success. A caller with
    // no use for the list passes nullptr.
    if (besideFolders)
        *besideFolders = report.besideFolders;
    return result == BuildResult::Done;
}

void CompileDialog::offerToTry(const QString &target)
{
    Prompter &prompter = m_app.prompter();
    if (!prompter.askYesNo(MessageIcon::Information, kBuildTitle,
                           QStringLiteral("Le fichier a été correctement compilé.\r"
                                          "Voulez-vous le tester maintenant ?")))
        return;
    QProcess starter;
    starter.setProgram(target);
    // The program starts in its own folder and detached, so it goes on running after this dialog
    // and the QProcess are gone. A true result means that it was started, not that it ran to a
    // good end.
    starter.setWorkingDirectory(QFileInfo(target).absolutePath());
    qint64 pid = 0;
    if (!starter.startDetached(&pid))
        prompter.message(MessageIcon::Warning, starter.errorString(),
                         QStringLiteral("Le fichier compilé n'a pas pu être exécuté "
                                        "correctement !"));
}

} // namespace kv
