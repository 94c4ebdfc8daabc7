/*
 * Carries out the commands of kavelio-cli. run() picks a handler by the first argument and gives
 * it the rest; the handler checks its arguments before touching a file, and its int return value
 * is the program's exit code. Handlers that work on a questionnaire open it in a Session of their
 * own and, except for dump, go no further when the opening gives anything but 0. Options given on
 * the command line change only the questionnaire in memory. Results files go through the
 * resultsfile functions instead, without a Session. Messages show paths as the user typed them,
 * while the files themselves are reached through absolute().
 */
#include "cli/clicommands.h"

#include "cli/clisession.h"
#include "cli/interchangecommands.h"

#include "core/atomicfile.h"
#include "core/paths.h"
#include "core/safesave.h"
#include "core/systemerror.h"
#include "exam/answermatching.h"
#include "exam/randomsource.h"
#include "exam/resultsfile.h"
#include "interchange/interchangefiles.h"
#include "model/importer.h"
#include "model/questionnaire.h"
#include "model/questionnairefile.h"
#include "model/questionnairejson.h"
#include "platform/ownername.h"
#include "platform/prompter.h"
#include "player/embeddedstub.h"
#include "publish/paperdocument.h"
#include "publish/scormpackage.h"
#include "publish/standalonebuilder.h"
#include "publish/standalonepackage.h"
#include "publish/webexport.h"
#include "publish/xmlexport.h"
#include "results/resultsexport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstdio>

namespace kv::cli {

// Printed as it stands by --help. The ranges and exit codes written here are typed by hand and
// repeat what the handlers check and return: "0 à 11" for --view, for example, stands beside a
// test against results::kViewCount. A change on either side has to be made on the other. Adjacent
// literals are joined without a break, so a line ends only where \n is written.
const char kUsage[] =
    "Utilisation : kavelio-cli COMMANDE ...\n"
    "\n"
    "  dump FICHIER\n"
    "      Ouvre le questionnaire FICHIER (toutes versions) et l'affiche en JSON.\n"
    "      Code de sortie : le résultat de l'ouverture (0 lu, 1 illisible ou endommagé,\n"
    "      2 autre produit ou version plus récente, 3 ouvert dans une autre session, 4 vide,\n"
    "      6 endommagé ou incomplet : lu aussi loin que possible).\n"
    "  convert ENTREE SORTIE\n"
    "      Ouvre ENTREE et l'enregistre dans SORTIE au format actuel (\".kvf\" ajouté au besoin).\n"
    "  import ENTREE SOURCE SORTIE [--theme N]\n"
    "      Ouvre ENTREE, y importe SOURCE (fichier texte .txt ou questionnaire .kvf) dans le\n"
    "      thème N (0 par défaut) et enregistre le résultat avec ses médias dans SORTIE.\n"
    "      Les questions Moodle XML (.xml) et GIFT (.gift, ou .txt écrit en GIFT) arrivent\n"
    "      dans de nouveaux thèmes, un par catégorie ; ce qui n'a pas pu être importé est\n"
    "      écrit sur la sortie d'erreur.\n"
    "      Code de sortie 7 quand SOURCE ne peut pas être importé (rien n'est écrit).\n"
    "  match [--case 0|1] [--accents 0|1] [--punctuation 0|1] [--articles 0|1] ATTENDU DONNE\n"
    "      Compare une réponse donnée à la réponse attendue avec la tolérance des examens\n"
    "      (par défaut : casse et accents ignorés) ; affiche true ou false.\n"
    "      Code de sortie : 0 si elles correspondent, 1 sinon.\n"
    "  results FICHIER\n"
    "      Affiche un fichier de résultats (kv.dat) en JSON, sans le modifier.\n"
    "      Code de sortie : 0 lu, 1 introuvable, 2 refusé (version trop récente), 3 lu mais\n"
    "      terminé par un résultat incomplet (enregistrement interrompu), qui n'est pas affiché.\n"
    "  build-exe ENTREE SORTIE [--for-mail]\n"
    "      Crée le questionnaire autonome SORTIE (le lecteur kvsfx suivi du questionnaire ENTREE,\n"
    "      de ses thèmes choisis et de ses médias). --for-mail : tous les thèmes, médias inclus.\n"
    "      Code de sortie : 0 créé, 1 SORTIE impossible à écrire, 2 aucun thème choisi ;\n"
    "      si ENTREE ne s'ouvre pas, le résultat de l'ouverture comme pour dump.\n"
    "  package-dump PROGRAMME\n"
    "      Affiche en JSON le questionnaire que porte un programme autonome (en-tête, thèmes,\n"
    "      table des médias). Code de sortie 2 pour un fichier qui n'en porte pas.\n"
    "  export-xml ENTREE SORTIE\n"
    "      Écrit les questions et réponses de tous les thèmes d'ENTREE dans le fichier XML "
    "SORTIE.\n"
    "  export-moodle ENTREE SORTIE [--themes N,M...]\n"
    "  export-gift ENTREE SORTIE [--themes N,M...]\n"
    "      Écrit les questions d'ENTREE pour les plateformes d'apprentissage, en Moodle XML ou\n"
    "      en GIFT : une catégorie par thème (--themes : ceux-là seulement, à partir de 0).\n"
    "      Ce qui ne peut pas partir (sons, vidéos, règles de tolérance...) est écrit sur la\n"
    "      sortie d'erreur. Code de sortie 2 quand aucune question ne peut partir, 5 quand\n"
    "      SORTIE ne peut pas être écrit.\n"
    "  export-web ENTREE DOSSIER [--mode N] [--per-theme N]\n"
    "      Crée les pages Web du questionnaire ENTREE dans DOSSIER (ou son sous-dossier du nom du\n"
    "      questionnaire, selon ses options Web) : --mode 0 à 5 (QCM, questions/réponses,\n"
    "      vrai/faux, pot pourri, pendu, lettres mélangées), --per-theme le nombre de questions\n"
    "      par thème. Les thèmes cochés pour la publication, ou tous si aucun ne l'est.\n"
    "      Affiche la première page. Code de sortie 2 quand il n'y a pas assez de questions,\n"
    "      5 quand les pages ne peuvent pas être écrites.\n"
    "  export-web ENTREE --scorm PAQUET.zip [--mode N] [--per-theme N] [--mastery S]\n"
    "      Les mêmes pages en paquet SCORM 1.2 pour une plateforme d'apprentissage : le score\n"
    "      (0 à 100), réussi ou échoué selon le seuil S (sinon celui de la plateforme, sinon\n"
    "      terminé) et la durée sont transmis à la fin.\n"
    "  print-pdf ENTREE SORTIE [--table | --exam] [--key]\n"
    "      Imprime ENTREE dans le fichier PDF SORTIE : le questionnaire-papier (--exam, par\n"
    "      défaut) selon ses options d'impression, avec son corrigé seulement avec --key,\n"
    "      ou le tableau des questions et réponses (--table). Les thèmes cochés pour\n"
    "      l'impression, ou tous si aucun ne l'est. Code de sortie 2 quand il n'y a pas\n"
    "      assez de questions, 5 quand SORTIE ne peut pas être écrit.\n"
    "  results-export FICHIER SORTIE --text 1|2 | --html | --csv [--view N] [--percent]\n"
    "      Exporte un fichier de résultats comme Kavescore : fichier texte (1 pour un tableur,\n"
    "      séparé par des tabulations ; 2 en colonnes alignées), page Web, ou fichier CSV de\n"
    "      tous les enregistrements. --view : l'affichage de 0 à 11 (0 par nom puis par\n"
    "      questionnaire) ; --percent : les résultats en pourcentage plutôt que sur 20.\n"
    "      Code de sortie : 0 écrit, 1 introuvable, 2 refusé, 5 SORTIE impossible à écrire.\n"
    "  results-import FICHIER RESULTATS\n"
    "      Ajoute tous les résultats de FICHIER au fichier de résultats RESULTATS (créé s'il\n"
    "      n'existe pas), comme la commande Importer de Kavescore et sous le même verrou que les\n"
    "      examens ; FICHIER n'est que lu. Code de sortie : 0 importé (ou rien à importer),\n"
    "      1 FICHIER illisible, 2 FICHIER ou RESULTATS refusé, 5 RESULTATS impossible à écrire,\n"
    "      64 FICHIER est RESULTATS lui-même.\n"
    "  --help\n"
    "      Affiche cette aide.\n"
    "\n"
    "Codes de sortie : 0 à 4 et 6 résultat de l'ouverture, 5 échec de l'enregistrement,\n"
    "70 dossier de travail impossible à créer, 64 mauvaise utilisation.\n";

namespace {

// Unlike the other commands, this one does not stop when the opening fails: it prints whatever the
// session holds, so that a damaged file (result 6) still shows the part that could be read.
int dump(const QStringList &args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("dump attend un fichier."));
    Session session;
    const int result = session.open(args[0]);
    QJsonObject json = questionnaireToJson(session.questionnaire());
    // The opening's result goes into the JSON as well as into the exit code, so a reader of the
    // output alone can tell a complete questionnaire from a partial one.
    json.insert(QStringLiteral("result"), result);
    printOut(QJsonDocument(json).toJson(QJsonDocument::Indented));
    return result;
}

// Opens and saves again, with nothing changed between. Any result but 0 stops it, including 6, so
// a questionnaire read only in part is never written out as if it were whole.
int convert(const QStringList &args)
{
    if (args.size() != 2)
        return usageError(
            QStringLiteral("convert attend un fichier d'entrée et un fichier de sortie."));
    Session session;
    if (const int result = session.open(args[0]); result != 0)
        return result;
    return saveQuestionnaire(session.questionnaire(), absolute(args[1])) ? 0 : kExitSaveFailed;
}

// Works in a fixed order: arguments, opening, import into memory, media, then saving. Nothing goes
// to the output's folder until the import has succeeded. The list is taken by value because
// --theme and its number are removed from it, which leaves the three positional arguments wherever
// the option stood.
int import(QStringList args)
{
    int theme = 0;
    const qsizetype option = args.indexOf(QStringLiteral("--theme"));
    if (option >= 0) {
        bool ok = false;
        // When --theme is the last argument there is no number to read: toInt() is not called, ok
        // stays false, and the usage error follows just as for a value that is no number.
        theme = option + 1 < args.size() ? args[option + 1].toInt(&ok) : 0;
        if (!ok)
            return usageError(QStringLiteral("--theme attend un numéro de thème."));
        args.remove(option, 2);
    }
    if (args.size() != 3)
        return usageError(QStringLiteral("import attend ENTREE SOURCE SORTIE."));
    Session session;
    // Taken before the opening, so q relies on open() filling this same object rather than putting
    // another in its place.
    Questionnaire &q = session.questionnaire();
    if (const int result = session.open(args[0]); result != 0)
        return result;
    // lastTheme is an index, not a count: with lastTheme 2, themes 0, 1 and 2 are accepted and 3
    // is refused. The check has to wait for the opening, which is what makes lastTheme known, and
    // it comes before the narrowing to qint16 below.
    if (theme < 0 || theme > q.lastTheme)
        return usageError(QStringLiteral("Le questionnaire n'a pas de thème %1.").arg(theme));
    // importText() and importQuestionnaire() receive no theme number: the choice can reach them
    // only through the questionnaire's current theme, so it must be set before they are called.
    q.currentTheme = qint16(theme);
    const QString source = absolute(args[1]);
    bool imported = false;
    const ImportKind kind = sniffedImportKind(source);
    switch (kind) {
    case ImportKind::MoodleXml:
    case ImportKind::Gift: {
        QStringList report;
        QString error;
        int rows = 0;
        imported = importQuestions(q, source, kind, report, error, rows);
        // Printed whether or not the import succeeded, and before the failure message, so that the
        // details of what was left out come first.
        printReport(report);
        if (!imported)
            printError(importFailedMessage(args[1], error));
        else if (rows == 0) {
            // A file that was read correctly but gave no question counts as a failure here: the
            // user gets a message and exit code 7 instead of an output file that holds nothing
            // new.
            printError(importFailedMessage(args[1], QStringLiteral("aucune de ses questions "
                                                                   "ne peut l'être")));
            imported = false;
        }
        break;
    }
    case ImportKind::Text:
        imported = importText(q, source);
        break;
    case ImportKind::Questionnaire:
        imported = importQuestionnaire(q, source);
        break;
    case ImportKind::None:
        return usageError(
            QStringLiteral("Seuls les fichiers .txt, .kvf, .xml et .gift peuvent être "
                           "importés."));
    }
    if (!imported)
        return kExitImportFailed; // the message said why; nothing is written
    q.modified = true;
    const QString target = absolute(withQuestionnaireExtension(args[2]));
    const QString name = paths::fileName(target);
    // The title follows the output's name without its extension: "cours.kvf" gives "cours", and
    // "cours.v2.kvf" gives "cours.v2", since only the last dot counts.
    q.title = name.left(name.lastIndexOf(u'.'));
    // Remembers what moveToMediaFolder() changed, so that undoMediaMove() can put it back if the
    // questionnaire itself cannot be saved. The media go first because the saved file has to refer
    // to them at their new place.
    MediaMove move;
    if (!moveToMediaFolder(q, paths::folder(target), &move))
        return kExitSaveFailed;
    if (saveQuestionnaire(q, target)) {
        // Media that could not be copied beside it (the message said which) would be lost with
        // this run's work folder: that is no success.
        for (int i = 1; i <= q.lastResource; ++i)
            if (q.resources[i].isNew)
                return kExitSaveFailed;
        return 0;
    }
    // Reached only when the save failed: without its questionnaire, the media moved beside the
    // target would be left there with nothing that uses them.
    undoMediaMove(q, move);
    return kExitSaveFailed;
}

// Takes each option and its value out of its own copy of the arguments; the two that remain are
// the expected answer and the given one, in that order. Options may therefore stand before,
// between or after the answers.
int match(QStringList args)
{
    AnswerTolerance tolerance; // the questionnaire's defaults
    // Pairs each option with the tolerance member it sets, so that one loop serves them all and a
    // new option needs only a new row.
    const std::pair<QString, bool AnswerTolerance::*> flags[] = {
        {QStringLiteral("--case"), &AnswerTolerance::ignoreCase},
        {QStringLiteral("--accents"), &AnswerTolerance::ignoreAccents},
        {QStringLiteral("--punctuation"), &AnswerTolerance::ignorePunctuation},
        {QStringLiteral("--articles"), &AnswerTolerance::ignoreArticles},
    };
    for (const auto &[name, flag] : flags) {
        // Only the first occurrence is taken. A repeated option stays in the list and makes the
        // count below wrong: "--case 0 --case 1 a b" leaves four arguments and ends in a usage
        // error.
        const qsizetype at = args.indexOf(name);
        if (at < 0)
            continue;
        // value() gives an empty string past the end of the list, so an option without a value
        // fails the test below instead of reading out of range.
        const QString value = args.value(at + 1);
        if (value != u"0" && value != u"1")
            return usageError(name + QStringLiteral(" attend 0 ou 1."));
        // 1 means that the difference is ignored, not that it matters: "--case 1" accepts "Paris"
        // for "paris" as far as case goes, and "--case 0" asks for the same case.
        tolerance.*flag = value == u"1";
        args.remove(at, 2);
    }
    if (args.size() != 2)
        return usageError(QStringLiteral("match attend la réponse attendue et la réponse donnée."));
    const bool matches = answersMatch(args[0], args[1], tolerance);
    printOut(matches ? "true\n" : "false\n");
    // The exit code follows the shell's convention, 0 for a match, so a script can test the
    // command directly without reading its output.
    return matches ? 0 : 1;
}

// Keeps all five places, empty ones included, so that an index means the same place in "expected"
// as in "given".
QJsonArray stringArray(const std::array<QString, 5> &values)
{
    QJsonArray array;
    for (const QString &value : values)
        array.append(value);
    return array;
}

// Reads the whole file into memory, then turns each record and its questions into JSON objects.
// The switch deals with the files that gave no records; an incomplete last record is reported only
// after the complete ones have been printed.
int results(const QStringList &args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("results attend un fichier de résultats."));
    const resultsfile::Contents contents = resultsfile::read(absolute(args[0]));
    switch (contents.status) {
    case resultsfile::Contents::Status::Missing:
        // The system's reason is shown when the reader recorded one, such as a refused permission.
        // An error number of 0 carries no reason, so the file is then described as not found.
        printError(QStringLiteral("Impossible d'ouvrir le fichier ") + args[0] +
                   QStringLiteral(" : ") +
                   systemErrorText(contents.error ? contents.error : ENOENT) + u'.');
        return 1;
    case resultsfile::Contents::Status::Refused:
        printError(resultsfile::refusedMessage());
        return 2;
    case resultsfile::Contents::Status::Read:
        break;
    }
    QJsonArray records;
    for (const ResultRecord &record : contents.records) {
        QJsonArray questions;
        for (const ResultQuestion &question : record.questions)
            questions.append(QJsonObject{
                {QStringLiteral("examTitle"), question.examTitle},
                {QStringLiteral("themeLabel"), question.themeLabel},
                {QStringLiteral("questionText"), question.questionText},
                {QStringLiteral("expected"), stringArray(question.expected)},
                {QStringLiteral("given"), stringArray(question.given)},
                {QStringLiteral("correct"), question.correct},
                {QStringLiteral("startTime"), question.startTime},
                {QStringLiteral("endTime"), question.endTime},
            });
        // "lastQuestion" is an index like lastTheme, not a count: a record with 10 questions gives
        // 9, and one with none gives -1.
        records.append(QJsonObject{
            {QStringLiteral("pupilName"), record.pupilName},
            {QStringLiteral("mode"), record.mode},
            {QStringLiteral("title"), record.title},
            {QStringLiteral("filePath"), record.filePath},
            {QStringLiteral("percent"), record.percent},
            {QStringLiteral("dateTime"), record.dateTime},
            {QStringLiteral("timeLimited"), record.timeLimited},
            {QStringLiteral("secondsPerQuestion"), record.secondsPerQuestion},
            {QStringLiteral("randomOrder"), record.randomOrder},
            {QStringLiteral("inverse"), record.inverse},
            {QStringLiteral("lastQuestion"), int(record.questions.size()) - 1},
            {QStringLiteral("questions"), questions},
        });
    }
    const QJsonObject root{{QStringLiteral("version"), contents.version},
                           {QStringLiteral("records"), records}};
    printOut(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // A negative tornAt means the file ended cleanly. Otherwise the JSON above is still valid
    // output, and only the message on the error output and the exit code tell that a record at the
    // end was left out.
    if (contents.tornAt >= 0) {
        printError(resultsfile::tornReadMessage(args[0]));
        return kExitTornResults;
    }
    return 0;
}

// importRecords() does all the work on both files; this handler only turns its outcome into
// messages and an exit code.
int resultsImport(const QStringList &args)
{
    if (args.size() != 2)
        return usageError(
            QStringLiteral("results-import attend un fichier à importer et le fichier des "
                           "résultats."));
    const resultsfile::Import import =
        resultsfile::importRecords(absolute(args[0]), absolute(args[1]));
    // These three notices do not depend on the status and come before it is looked at: a backup
    // made, an incomplete end set aside or an incomplete source is reported even when the import
    // then fails.
    if (!import.backupPath.isEmpty())
        printError(resultsfile::convertedMessage(args[1], import.backupPath));
    if (!import.tornTailPath.isEmpty())
        printError(resultsfile::tornTailMessage(args[1], import.tornTailPath));
    if (import.sourceTorn)
        printError(args[0] + QStringLiteral(" se termine par un résultat incomplet "
                                            "(enregistrement interrompu) : il n'a pas été "
                                            "importé."));
    switch (import.status) {
    case resultsfile::Import::Status::Imported:
        printOut(QString(QString::number(import.records) +
                         QStringLiteral(" résultat(s) importé(s) dans ") + args[1] + u'\n')
                     .toLocal8Bit());
        return 0;
    case resultsfile::Import::Status::SourceEmpty:
        printError(args[0] + QStringLiteral(" ne contient aucun résultat."));
        // Having nothing to import is no failure, so a script that collects several files does not
        // stop at an empty one.
        return 0;
    case resultsfile::Import::Status::SourceUnreadable:
        printError(QStringLiteral("Impossible de lire ") + args[0] + QStringLiteral(" : ") +
                   import.error + u'.');
        return 1;
    case resultsfile::Import::Status::SourceRefused:
        printError(args[0] + QStringLiteral(" : ") + resultsfile::refusedMessage());
        return 2;
    case resultsfile::Import::Status::TargetRefused:
        printError(args[1] + QStringLiteral(" n'a pas été modifié : ") +
                   resultsfile::refusedMessage());
        return 2;
    case resultsfile::Import::Status::SameFile:
        printError(QStringLiteral("Le fichier à importer est le fichier des résultats lui-même."));
        return kExitUsage;
    // Leaves the switch for the message at the end of the function. Every other status has
    // returned by then, so a status added later without a case of its own would be reported as a
    // target that cannot be written.
    case resultsfile::Import::Status::TargetFailed:
        break;
    }
    printError(QStringLiteral("Impossible d'écrire ") + args[1] + QStringLiteral(" : ") +
               import.error);
    return kExitSaveFailed;
}

} // namespace

// Builds from the questionnaire in memory, whose proposals and choices are never saved back to the
// input file. The exit code is the value of BuildResult itself, so the numbers of that enumeration
// are part of the command's interface and must agree with the usage text.
int buildExe(QStringList args)
{
    // removeAll() gives the number of arguments removed, so the option is recognised wherever it
    // stands, even repeated, and no longer counts among the two paths.
    const bool forMail = args.removeAll(QStringLiteral("--for-mail")) > 0;
    if (args.size() != 2 || args[1].trimmed().isEmpty())
        return usageError(QStringLiteral("build-exe attend un questionnaire et un programme."));
    Session session;
    if (const int result = session.open(args[0]); result != 0)
        return result;
    // The names the compile dialog would propose, where the questionnaire has none.
    fillProposals(session.questionnaire(), QDate::currentDate().year(), machineOwnerName());
    // Only a warning: the build goes on. It is given the same choices as buildStandalone() below,
    // so that both speak of the same themes and media.
    if (const QString shortfall = standaloneShortfall(session.questionnaire(), {forMail, {}});
        !shortfall.isEmpty())
        printError(QStringLiteral("Attention : ") + shortfall);
    BuildReport report;
    const BuildResult result = buildStandalone(session.questionnaire(), absolute(args[1]),
                                               embeddedStub(), {forMail, {}}, &report);
    for (const QString &missing : report.missing)
        printError(QStringLiteral("Fichier introuvable, inclus vide : ") + missing);
    return int(result);
}

// Ticks every theme for publishing when none is ticked (the command line has no dialog).
void selectAllThemesWhenNone(Questionnaire &q)
{
    // One past the last theme in use: lastTheme 2 gives the entries 0, 1 and 2. Entries beyond it
    // are neither looked at nor ticked, so a tick left there does not prevent the themes in use
    // from being selected.
    const auto end = q.printSelected.begin() + q.lastTheme + 1;
    if (std::none_of(q.printSelected.begin(), end, [](quint8 selected) { return selected != 0; }))
        std::fill(q.printSelected.begin(), end, quint8(1));
}

// Serves both forms of export-web. --scorm decides which: with it, one positional argument is
// expected and a package is written; without it, two are expected and the pages go to a folder.
// Everything up to the random source is common to both.
int exportWebCommand(const QStringList &args)
{
    QStringList files;
    // -1 stands for "not given" in all three, because 0 is a real value for --mode and --mastery.
    // The questionnaire's own Web options then stay as they are, and the mastery is handed on as
    // -1.
    int mode = -1;
    int perTheme = -1;
    int mastery = -1;
    QString scormPath;
    for (qsizetype at = 0; at < args.size(); ++at) {
        bool ok = true;
        if (args[at] == u"--mode" && at + 1 < args.size()) {
            // ++at moves onto the value, so the loop's own step then passes it and it is not taken
            // for a file name.
            mode = args[++at].toInt(&ok);
            if (!ok || mode < 0 || mode > 5)
                return usageError(QStringLiteral("--mode attend un type de 0 à 5."));
        } else if (args[at] == u"--per-theme" && at + 1 < args.size()) {
            perTheme = args[++at].toInt(&ok);
            if (!ok || perTheme < 1 || perTheme > 500)
                return usageError(QStringLiteral("--per-theme attend un nombre de 1 à 500."));
        } else if (args[at] == u"--scorm" && at + 1 < args.size()) {
            scormPath = args[++at];
        } else if (args[at] == u"--mastery" && at + 1 < args.size()) {
            mastery = args[++at].toInt(&ok);
            if (!ok || mastery < 0 || mastery > 100)
                return usageError(QStringLiteral("--mastery attend un score de 0 à 100."));
        } else {
            files.append(args[at]);
        }
    }
    const bool scorm = !scormPath.trimmed().isEmpty();
    // The order matters: files[1] is read only when there is no package, and only after the count
    // has been found to be 2.
    if (files.size() != (scorm ? 1 : 2) || (!scorm && files[1].trimmed().isEmpty()))
        return usageError(QStringLiteral("export-web attend un questionnaire et un dossier, ou "
                                         "un questionnaire et --scorm PAQUET.zip."));
    if (mastery >= 0 && !scorm)
        return usageError(QStringLiteral("--mastery ne sert qu'avec --scorm."));
    Session session;
    if (const int result = session.open(files[0]); result != 0)
        return result;
    Questionnaire &q = session.questionnaire();
    // Written over the questionnaire's own options for this run only. The ranges checked above (0
    // to 5, 1 to 500) fit in qint16, so the casts lose nothing.
    if (mode >= 0)
        q.settings.web.webQuizType = qint16(mode);
    if (perTheme > 0)
        q.settings.web.webQuestionsPerTheme = qint16(perTheme);
    selectAllThemesWhenNone(q);
    ClockRandomSource random;
    if (scorm) {
        const ScormExport result = exportScormPackage(
            q, absolute(scormPath), QCoreApplication::applicationDirPath(), random, mastery);
        // Media that could not be found are reported before the status is looked at, so the list
        // also appears when the package could not be made. They do not change the exit code.
        for (const QString &missing : result.missing)
            printError(QStringLiteral("Fichier introuvable, non copié : ") + missing);
        switch (result.status) {
        case ScormExport::Status::TooFewQuestions:
            printError(tooFewQuestionsMessage());
            return 2;
        case ScormExport::Status::CannotWrite:
            printError(QStringLiteral("Impossible d'écrire ") + scormPath + QStringLiteral(" : ") +
                       result.error);
            return kExitSaveFailed;
        case ScormExport::Status::Written:
            break;
        }
        // On success the standard output holds only the path, so that a script can take it as it
        // is; every message goes through printError().
        printOut((absolute(scormPath) + u'\n').toLocal8Bit());
        return 0;
    }
    const WebExport result =
        exportWebPages(q, absolute(files[1]), QCoreApplication::applicationDirPath(), random);
    switch (result.status) {
    case WebExport::Status::TooFewQuestions:
        printError(tooFewQuestionsMessage());
        return 2;
    case WebExport::Status::CannotWrite:
        printError(result.error);
        return kExitSaveFailed;
    case WebExport::Status::Written:
        break;
    }
    for (const QString &missing : result.missing)
        printError(QStringLiteral("Fichier introuvable, non copié : ") + missing);
    // The path comes from the export and not from the argument, because the pages may have gone
    // into a subfolder named after the questionnaire.
    printOut((result.firstPage + u'\n').toLocal8Bit());
    return 0;
}

// Both layouts end as HTML that printHtmlToPdf() writes out. The table shows the questions as they
// are; the exam paper first draws its questions at random, so two runs may give different papers.
int printPdfCommand(const QStringList &args)
{
    QStringList files;
    bool table = false;
    bool key = false;
    for (const QString &arg : args) {
        // --table and --exam set the same flag, so the last one given wins; with neither, the exam
        // paper is printed.
        if (arg == u"--table")
            table = true;
        else if (arg == u"--exam")
            table = false;
        else if (arg == u"--key")
            key = true;
        else
            files.append(arg);
    }
    if (files.size() != 2 || files[1].trimmed().isEmpty())
        return usageError(QStringLiteral("print-pdf attend un questionnaire et un fichier PDF."));
    Session session;
    if (const int result = session.open(files[0]); result != 0)
        return result;
    Questionnaire &q = session.questionnaire();
    selectAllThemesWhenNone(q);
    const QString programFolder = QCoreApplication::applicationDirPath();
    QString html;
    if (table) {
        html = paperTableHtml(q, TableChoices(), programFolder);
    } else {
        // Set in both directions, so a questionnaire saved with its answer key switched on still
        // prints without it unless --key is given. It must be done before paperExamHtml(), which
        // receives the choice only through q.
        q.settings.print.printAnswerKey = key ? 1 : 0;
        ClockRandomSource random;
        const QList<PaperQuestion> questions = drawPaperQuestions(q, random);
        if (questions.isEmpty()) {
            printError(tooFewPaperQuestionsMessage());
            return 2;
        }
        html = paperExamHtml(q, questions, programFolder, QDate::currentDate());
    }
    QString error;
    if (!printHtmlToPdf(html, absolute(files[1]), q.title, &error)) {
        printError(QStringLiteral("Impossible d'écrire ") + files[1] + QStringLiteral(" : ") +
                   error);
        return kExitSaveFailed;
    }
    return 0;
}

// Writes all the themes whatever their ticks, which is why selectAllThemesWhenNone() is not called
// here.
int exportXmlCommand(const QStringList &args)
{
    if (args.size() != 2 || args[1].trimmed().isEmpty())
        return usageError(QStringLiteral("export-xml attend un questionnaire et un fichier XML."));
    Session session;
    if (const int result = session.open(args[0]); result != 0)
        return result;
    QString error;
    if (!exportXml(session.questionnaire(), absolute(args[1]), &error)) {
        printError(QStringLiteral("Impossible d'écrire ") + args[1] + QStringLiteral(" : ") +
                   error);
        return kExitSaveFailed;
    }
    return 0;
}

// "results-export --csv": the records go from the file into the table one at a time, so that
// memory stays flat whatever their count; the table takes its name only once complete.
int exportCsvStreamed(const QString &input, const QString &inputShown, const QString &output,
                      const QString &outputShown)
{
    // Opened before the input is read, so an output that cannot be written is reported at once and
    // not after a long read. From here on, each way out that fails cancels the writing, so no
    // partial table takes the output's name.
    AtomicFile out(output);
    if (!out.open(QIODevice::WriteOnly)) {
        printError(QStringLiteral("Impossible d'écrire ") + outputShown + QStringLiteral(" : ") +
                   out.errorString());
        return kExitSaveFailed;
    }
    // One buffer, written out each time it passes 1 MiB and reused (never freed and grown again).
    constexpr qsizetype kFlushAt = 1 << 20;
    // Room for twice the flush size: the buffer is tested after each row, so it holds at most 1
    // MiB plus one row, and it need not grow as long as a row stays under 1 MiB.
    QByteArray pending;
    pending.reserve(2 * kFlushAt);
    pending.append(results::csvHeader());
    bool written = true;
    // Once a write has failed, written stays false and later flushes write nothing. The buffer is
    // emptied all the same, so memory stays bounded while the reader goes through the rest of the
    // file.
    const auto flush = [&] {
        written = written && out.write(pending) == pending.size();
        pending.truncate(0);
    };
    const resultsfile::Contents contents = resultsfile::readEach(
        input,
        [&](const ResultRecord &record) {
            pending += results::csvRow(record);
            if (pending.size() > kFlushAt)
                flush();
        },
        resultsfile::Detail::Marks); // a row counts the right answers, and shows no text
    if (contents.status == resultsfile::Contents::Status::Missing) {
        out.cancelWriting();
        printError(QStringLiteral("Impossible d'ouvrir le fichier ") + inputShown +
                   QStringLiteral(" : ") +
                   systemErrorText(contents.error ? contents.error : ENOENT) + u'.');
        return 1;
    }
    if (contents.status == resultsfile::Contents::Status::Refused) {
        out.cancelWriting();
        printError(resultsfile::refusedMessage());
        return 2;
    }
    // The reading can stop on an error after rows have already been handed over. The table would
    // then lack records without showing it, so it is dropped instead of being committed.
    if (contents.error != 0) {
        out.cancelWriting();
        printError(QStringLiteral("Impossible de lire le fichier ") + inputShown +
                   QStringLiteral(" : ") + systemErrorText(contents.error) + u'.');
        return 1;
    }
    // Writes what remains under the flush size; for a small results file this is the only write,
    // header included.
    flush();
    // Kept before commit(), which is skipped when a write has failed: the message then shows the
    // write's own error. When the writes went well, commit() puts its reason in the same string.
    QString error = out.errorString();
    if (!written || !out.commit(&error)) {
        out.cancelWriting();
        printError(QStringLiteral("Impossible d'écrire ") + outputShown + QStringLiteral(" : ") +
                   error);
        return kExitSaveFailed;
    }
    return 0;
}

// Checks the arguments, then takes one of two ways: CSV is streamed record by record, while the
// text and HTML forms need all the records at once, because buildTree() groups them by the chosen
// view.
int resultsExport(const QStringList &args)
{
    QStringList files;
    QString format;
    int textLayout = 0;
    int view = 0;
    bool percent = false;
    for (qsizetype at = 0; at < args.size(); ++at) {
        const QString &arg = args[at];
        if (arg == u"--text" && at + 1 < args.size()) {
            if (!format.isEmpty())
                return usageError(QStringLiteral("results-export attend un seul format."));
            format = arg;
            // No test of the conversion is needed: text that is no number gives 0, which the check
            // after the loop refuses along with any value but 1 and 2.
            textLayout = args[++at].toInt();
        } else if (arg == u"--html" || arg == u"--csv") {
            if (!format.isEmpty())
                return usageError(QStringLiteral("results-export attend un seul format."));
            format = arg;
        } else if (arg == u"--view" && at + 1 < args.size()) {
            bool ok = false;
            view = args[++at].toInt(&ok);
            if (!ok || view < 0 || view >= results::kViewCount)
                return usageError(QStringLiteral("--view attend un affichage de 0 à 11."));
        } else if (arg == u"--percent") {
            percent = true;
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 2 || format.isEmpty() ||
        (format == u"--text" && textLayout != 1 && textLayout != 2))
        return usageError(QStringLiteral("results-export attend FICHIER SORTIE et --text 1|2, "
                                         "--html ou --csv."));
    // Canonical paths resolve links and "..", so the results file is recognised under another
    // spelling too. A file that does not exist has an empty canonical path: without exists(), a
    // missing input and a new output would compare equal, and the user would get this message
    // instead of "not found".
    const QFileInfo input(absolute(files[0]));
    if (input.exists() &&
        input.canonicalFilePath() == QFileInfo(absolute(files[1])).canonicalFilePath()) {
        printError(
            QStringLiteral("SORTIE est le fichier de résultats lui-même : il serait remplacé."));
        return kExitUsage;
    }
    if (format == u"--csv")
        return exportCsvStreamed(absolute(files[0]), files[0], absolute(files[1]), files[1]);
    const resultsfile::Contents contents =
        resultsfile::read(absolute(files[0]), resultsfile::Detail::Headers);
    if (contents.status == resultsfile::Contents::Status::Missing) {
        printError(QStringLiteral("Impossible d'ouvrir le fichier ") + files[0] +
                   QStringLiteral(" : ") +
                   systemErrorText(contents.error ? contents.error : ENOENT) + u'.');
        return 1;
    }
    if (contents.status == resultsfile::Contents::Status::Refused) {
        printError(resultsfile::refusedMessage());
        return 2;
    }
    // view and percent go to both calls and must be the same in each: the rows are laid out from
    // the tree that was built with them.
    const QList<QStringList> rows = results::exportRows(
        contents.records, results::buildTree(contents.records, view, percent), view, percent);
    const QByteArray bytes =
        format == u"--html"
            ? results::htmlExport(rows)
            : results::textExport(rows, textLayout == 1 ? results::TextLayout::Spreadsheet
                                                        : results::TextLayout::Padded);
    // The export is complete in memory before the output is touched, so an existing file is
    // replaced in one step or left as it was.
    QString error;
    if (!saveFileAtomically(absolute(files[1]), bytes, &error)) {
        printError(QStringLiteral("Impossible d'écrire ") + files[1] + QStringLiteral(" : ") +
                   error);
        return kExitSaveFailed;
    }
    return 0;
}

// Only reads the program file and never runs it. A file that cannot be opened gives 1; any other
// error means that no readable questionnaire was found in it and gives 2.
int packageDump(const QStringList &args)
{
    if (args.size() != 1)
        return usageError(QStringLiteral("package-dump attend un programme."));
    const package::ReadResult read = package::read(absolute(args[0]));
    if (read.error == package::ReadError::CannotOpen) {
        printError(QStringLiteral("Impossible d'ouvrir ") + args[0] + u'.');
        return 1;
    }
    if (read.error != package::ReadError::None) {
        printError(package::notAPackageMessage());
        return 2;
    }
    printOut(QJsonDocument(package::toJson(read.contents)).toJson(QJsonDocument::Indented));
    return 0;
}

// Expects the arguments without the program's own path: the first one is the command. Names are
// compared whole and with their case, so "results" does not catch "results-export" and the order
// of the tests does not matter.
int run(const QStringList &arguments)
{
    // Must come first: first() may not be called on an empty list.
    if (arguments.isEmpty())
        return usageError(QStringLiteral("Aucune commande."));
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == u"--help" || command == u"-h" || command == u"help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == u"dump")
        return dump(rest);
    if (command == u"convert")
        return convert(rest);
    if (command == u"import")
        return import(rest);
    if (command == u"match")
        return match(rest);
    if (command == u"build-exe")
        return buildExe(arguments.mid(1));
    if (command == u"print-pdf")
        return printPdfCommand(arguments.mid(1));
    if (command == u"export-web")
        return exportWebCommand(arguments.mid(1));
    if (command == u"export-moodle")
        return exportMoodleCommand(rest);
    if (command == u"export-gift")
        return exportGiftCommand(rest);
    if (command == u"export-xml")
        return exportXmlCommand(arguments.mid(1));
    if (command == u"package-dump")
        return packageDump(arguments.mid(1));
    if (command == u"results")
        return results(rest);
    if (command == u"results-export")
        return resultsExport(rest);
    if (command == u"results-import")
        return resultsImport(rest);
    return usageError(QStringLiteral("Commande inconnue : ") + command);
}

} // namespace kv::cli
