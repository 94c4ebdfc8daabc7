/*
 * Holds the French texts of the problems in one table, looked up by number. Titles are numbered
 * from 500 and each explanation stands 100 above its title. The numbers are those that
 * ConfigurationCheck::failure() and analyse() give out, so a new check needs both entries here.
 */
#include "repair/repairproblems.h"

#include <QHash>

namespace kv::repairtexts {

namespace {

// Builds the explanation shared by the problems about missing runtime libraries, so that only the
// name of the component differs between them.
QString missing(const QString &what)
{
    // The name replaces %1. The line break in the text separates what was found from what the user
    // should do.
    return QStringLiteral("Les routines (bibliothèques) %1 requises pour faire fonctionner le "
                          "programme ne sont pas installées sur votre système.\nVous devez les "
                          "installer.")
        .arg(what);
}

} // namespace

// Serves titles and explanations alike. A screen with 8 bits of colour has 256 colours, so
// "ECRANMINI=65536" fails with 504: that number gives the title here, and 604 the advice to change
// the screen's settings.
QString problemText(int number)
{
    // Built on the first call, the calls to missing() included, and kept for the rest of the run;
    // later calls only look a number up. The order of the entries has no effect on the lookup, and
    // they are written in pairs so that a title and its explanation are changed together.
    static const QHash<int, QString> texts{
        {500, QStringLiteral("Fichier de configuration non trouvé")},
        {600, QStringLiteral("Le fichier qui contient les éléments à vérifier pour cette "
                             "application n'a pas été trouvé.\nExécutez le programme "
                             "d'installation de cette application à nouveau.")},
        {501, QStringLiteral("Routines Visual basic 6 introuvables")},
        {601, missing(QStringLiteral("Visual Basic 6"))},
        {502, QStringLiteral("Version du fichier COMCTRL32.DLL non valide")},
        {602, QStringLiteral("La version du fichier COMCTRL32.DLL sur votre système n'est pas à "
                             "jour.\nvous devez le mettre à jour.")},
        {503, QStringLiteral("Espace libre sur le disque faible")},
        {603, QStringLiteral("L'espace restant sur votre disque dur est insuffisant pour exécuter "
                             "correctement le programme.\nLibérez un peu d'espace avant de lancer "
                             "le programme, pour de meilleures performances.")},
        {504, QStringLiteral("Configuration du nombre de couleurs d'écran insuffisante")},
        {604, QStringLiteral("Le nombre de couleurs actuellement configuré pour votre écran est "
                             "insuffisant pour exécuter le programme correctement.\nModifiez les "
                             "propriétés de votre écran, à partir du panneau de configuration.")},
        {505, QStringLiteral("Fréquence du processeur faible")},
        {605, QStringLiteral("La fréquence actuelle de votre processeur est faible pour exécuter "
                             "correctement le programme.\nNous vous recommandons d'utiliser une "
                             "autre configuration.")},
        {506, QStringLiteral("Module HtmlHelp non installé")},
        {606, QStringLiteral("Le module HtmlHelp n'est pas installé sur votre système.\nInstallez-"
                             "le pour pouvoir consulter l'aide en ligne du programme.")},
        {507, QStringLiteral("Routines MFC 6 introuvables")},
        {607, missing(QStringLiteral("Visual C++ .NET 2003"))},
        {508, QStringLiteral("Routines MFC 7.1 introuvables")},
        {608, missing(QStringLiteral("MFC 7.1"))},
        {509, QStringLiteral("Routines Visual C++ 6 introuvables")},
        {609, missing(QStringLiteral("Visual C++ 6"))},
        {510, QStringLiteral("Routines Visual C++ .NET 2003 introuvables")},
        {610, missing(QStringLiteral("Visual C++ 7"))},
        {511, QStringLiteral("Quantité de RAM insuffisante")},
        {611, QStringLiteral("La quantité disponible de mémoire vive (RAM) présente sur votre "
                             "système est insuffisante pour de bonnes performances du programme.\n"
                             "Nous vous recommandons d'ajouter de la mémoire vive sur votre "
                             "système.")},
        {512, QStringLiteral("Carte son introuvable")},
        {612, QStringLiteral("Aucune carte son n'a été détectée sur votre système.\nNous vous "
                             "recommandons d'installer une carte son afin de profiter au mieux "
                             "des effets sonores du programme.")},
        {513, QStringLiteral("Version d'Internet Explorer non valide")},
        {613, QStringLiteral("La version d'Internet Explorer installée sur votre système est trop "
                             "ancienne pour le bon fonctionnement du programme.\nMettez à jour "
                             "votre système.")},
        {514, QStringLiteral("Version de Windows non valide")},
        {614, QStringLiteral("La version de Windows de votre système est trop ancienne pour le bon "
                             "fonctionnement du programme.\nMettez à jour votre système.")},
    };
    // A number outside the table, such as the 0 of a passed check, gives an empty string and no
    // error, so an entry left out shows up only as a blank text.
    return texts.value(number);
}

} // namespace kv::repairtexts
