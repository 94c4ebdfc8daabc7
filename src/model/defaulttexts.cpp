/*
 * Supplies the default French texts, two as RTF documents and one as plain text. Each function
 * takes no input and returns a fixed string; the macro in the welcome text is returned as it
 * stands, so replacing it is left to the user of the text.
 */
#include "model/defaulttexts.h"

namespace kv::defaults {

QString webWelcomeText()
{
    // The compiler joins the pieces into one string, so a space at the end of a piece belongs to
    // the text or ends an RTF control word. By the colour table \cf1 is red and \cf2 blue; \fs
    // counts half-points, so \fs36 is 18 points.
    return QStringLiteral(
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans "
        "Serif;}{\\f1\\froman\\fcharset2 "
        "Symbol;}{\\f2\\fswiss MS Sans Serif;}{\\f3\\fswiss\\fprq2 Verdana;}{\\f4\\froman Times "
        "New "
        "Roman;}{\\f5\\froman\\fprq2 Times New "
        "Roman;}}{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\deflang1036\\pard\\qc\\plain\\f3\\fs36\\b Bienvenue !\\par \\plain\\f3\\fs24\\b au "
        "questionnaire\\plain\\f3\\fs24  \\plain\\f3\\fs24\\cf2\\b [NOMQUIZ]\\plain\\f3\\fs24\\cf0 "
        " "
        "\\par \\plain\\f3\\fs24\\cf0\\b ___________________________________\\par "
        "\\plain\\f5\\fs24\\cf0 \\par \\pard\\plain\\f3\\fs24\\cf0 Veuillez r\\'e9pondre "
        "correctement "
        "aux questions qui vont suivre.\\par \\plain\\f5\\fs24\\cf0 \\par \\plain\\f3\\fs24\\cf0 "
        "Pour "
        "valider vos r\\'e9ponses et passer aux questions suivantes, cliquez sur le bouton "
        "\\plain\\f3\\fs24\\cf0\\b Question suivante.\\plain\\f3\\fs24\\cf0  \\par \\par "
        "\\plain\\f3\\fs24\\cf1\\b Attention\\plain\\f3\\fs24\\cf0  : une fois la r\\'e9ponse "
        "valid\\'e9e, vous ne pourrez plus la changer.\\plain\\f5\\fs24\\cf0 \\par "
        "\\plain\\f3\\fs24\\cf0 Pour continuer, cliquez sur le bouton \\plain\\f3\\fs24\\cf0\\b "
        "Suivant\\plain\\f3\\fs24\\cf0.\\plain\\f5\\fs24\\cf0 \\par \\plain\\f4\\fs20\\cf0 \\par "
        "}");
}

QString helpText()
{
    // Accented letters are written as RTF hexadecimal codes, \'e9 for é, and line breaks as \line.
    return QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
        "Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}\\viewkind4\\uc1\\pard\\f0\\fs20 Cliquez "
        "sur "
        "le bouton \\b Suivant\\b0  une fois que vous avez r\\'e9pondu \\'e0 la question. \\line "
        "Si "
        "vous ne r\\'e9pondez pas \\'e0 la question, celle-ci sera consid\\'e9r\\'e9e comme \\b "
        "fausse\\b0 .\\line\\line\\ul Astuce\\ulnone  : \\i cliquez sur une image pour "
        "l'agrandir.\\i0\\f1\\par}");
}

QString statementText()
{
    // Not RTF: the accents stand as themselves and the line break is CR LF.
    return QStringLiteral("Répondez correctement aux questions qui suivent.\r\n"
                          "Il sera tenu compte de la présentation sur la note globale.");
}

} // namespace kv::defaults
