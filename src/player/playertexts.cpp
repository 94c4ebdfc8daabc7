/*
 * Supplies the player's French texts: the built-in welcome and results pages as RTF, and the
 * wording of elapsed times and missing media. expandMacros() fills in the markers of such pages
 * from an exam's values. The built-in pages use %s, [JUSTES], [FAUSSES] and [SCORE], so a marker
 * renamed there must be renamed in its table too.
 */
#include "player/playertexts.h"

#include "core/readerlimits.h"
namespace kv::player {

namespace {

constexpr qsizetype kLongestExpanded = limits::player::kExpandedText;

} // namespace

QString builtInWelcomeText()
{
    // Accented letters are RTF escapes in code page 1252 (\'e9 is é), which keeps the RTF plain
    // ASCII.
    return QStringLiteral(
        "{\\rtf1\\fbidis\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fprq2"
        "\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}\n"
        "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\n"
        "\\viewkind4\\uc1\\pard\\ltrpar\\qc\\b\\f0\\fs36 Bienvenue !\\par\n"
        "\\fs24 au questionnaire \\cf1 %s\\cf0\\par\n"
        "_________________________________\\line\\par\n"
        "\\pard\\ltrpar\\b0\\par\n"
        "Veuillez r\\'e9pondre aux questions qui vont suivre et cliquez sur le bouton \\b "
        "Suivant\\b0  pour valider vos r\\'e9ponses et passer \\'e0 la question suivante.\\line "
        "Une question peut avoir plusieurs r\\'e9ponses.\\line\\line\\cf2\\b Attention \\cf0\\b0 "
        ": une fois la r\\'e9ponse valid\\'e9e, vous ne pourrez plus la changer.\\par\n"
        "\\f1\\fs20\\par\n"
        "}");
}

QString builtInResultsText()
{
    // Font f2 is Symbol, in which \'b7 draws a list bullet: \f2 must come before it, and another
    // font before the words that follow.
    return QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fprq2 Arial;}"
        "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}{\\f2\\froman\\fprq2\\fcharset2 Symbol;}"
        "{\\f3\\fnil\\fcharset0 Times New Roman;}}{\\colortbl ;\\red0\\green128\\blue0;"
        "\\red128\\green0\\blue0;}\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs44 Fin de l'examen\\par"
        "\\pard\\b0\\fs18\\par\\f1 L'examen est maintenant termin\\'e9.\\f0\\par\\par\\pard"
        "\\fi-360\\li720\\f2\\'b7\\tab\\f0 Cliquez sur le bouton \\b Quitter\\b0  pour fermer "
        "l'examen.\\par\\f2\\'b7\\tab\\f0 Cliquez sur le bouton \\b Recommencer\\b0\\f1  pour "
        "relancer l'examen avec les m\\'eames questions.\\f0\\par\\f2\\'b7\\tab\\f0 Cliquez sur "
        "le bouton \\b Page d'accueil\\b0\\f1  pour relancer l'examen avec des options et "
        "questions diff\\'e9rentes.\\f0\\par\\pard\\qc\\f3\\fs20 "
        "_____________________________________________________\\par\\pard\\par\\f1 Voici vos "
        "r\\'e9sultats :\\f3\\par\\par\\pard\\fi-284\\li568\\f2\\fs18\\'b7\\tab\\f1 "
        "R\\'e9ponses justes : \\cf1\\b [JUSTES]\\cf0\\b0\\par\\f2\\'b7\\tab\\f1 R\\'e9ponses "
        "fausses : \\cf2\\b [FAUSSES]\\cf0\\b0\\par\\f2\\'b7\\tab\\b\\f1\\fs36 Score : [SCORE]"
        "\\b0\\fs18\\par\\par\\f3\\fs20\\par}");
}

QString elapsedText(qint64 seconds)
{
    // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds: "1 h 2 min 5 s". Parts equal
    // to 0 are left out below.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    QString text;
    if (hours)
        text += QStringLiteral("%1 h ").arg(hours);
    if (minutes)
        text += QStringLiteral("%1 min ").arg(minutes);
    if (rest)
        text += QStringLiteral("%1 s").arg(rest);
    // Zero seconds leave out every part and read as "1 s".
    return text.isEmpty() ? QStringLiteral("1 s") : text;
}

QString expandMacros(const QString &text, const MacroValues &values)
{
    const std::pair<QString, QString> macros[] = {
        {QStringLiteral("[NOMQUIZ]"), values.questionnaireName},
        {QStringLiteral("[TYPEQUIZ]"), values.modeName},
        {QStringLiteral("[NOMELEVE]"), values.pupilName},
        {QStringLiteral("[JUSTES]"), QString::number(values.right)},
        {QStringLiteral("[FAUSSES]"), QString::number(values.wrong)},
        {QStringLiteral("[NOMBREQUESTIONS]"), QString::number(values.answered)},
        {QStringLiteral("[TEMPSLIMITE]"), QString::number(values.timeLimit)},
        {QStringLiteral("[TEMPSPASSE]"), elapsedText(values.elapsedSeconds)},
        {QStringLiteral("%s"), values.questionnaireName},
        {QStringLiteral("[SCORE]"), values.score},
    };
    QString out = text;
    // One macro is replaced per round and the search restarts from the top of the table, so macros
    // inside an inserted value are expanded too. "[JUSTES]/[NOMBREQUESTIONS]" with 7 and 10
    // becomes "7/10" in two rounds, and a third finds nothing and stops. A value containing its
    // own macro would never run out; the limit on rounds ends it.
    for (qsizetype round = 0; round < kLongestExpanded; ++round) {
        bool replaced = false;
        for (const auto &[macro, value] : macros) {
            const qsizetype at = out.indexOf(macro);
            if (at < 0)
                continue;
            out.replace(at, macro.size(), value);
            replaced = true;
            break;
        }
        // Such values can lengthen the text at each round, so it is cut inside the loop rather
        // than after it.
        if (out.size() > kLongestExpanded)
            out.truncate(kLongestExpanded);
        if (!replaced)
            break;
    }
    return out;
}

QString missingMediaMessage(const QStringList &names)
{
    constexpr int kNamesShown = 5;
    // Seven names show the first five and an ellipsis, while the count still says 7.
    QString list = names.mid(0, kNamesShown).join(QStringLiteral(", "));
    if (names.size() > kNamesShown)
        list += QStringLiteral("…");
    const QString files = names.size() > 1
                              ? QStringLiteral("%1 fichiers multimédias").arg(names.size())
                              : QStringLiteral("un fichier multimédia");
    // The names go in last, so that a "%1" within a file name is not taken for a marker.
    return QStringLiteral("Il manque %1 à ce questionnaire (%2) : les questions qui les utilisent "
                          "montrent seulement leur titre.\n\nLes dossiers Images, Sons, Musiques "
                          "et Videos doivent être copiés avec le programme, dans le même dossier "
                          "que lui.")
        .arg(files)
        .arg(list);
}

} // namespace kv::player
