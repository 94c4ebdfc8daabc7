/*
 * Supplies the French tip texts as one fixed list, built on first use and shared by all callers.
 * TipPanel addresses the tips by position, so their order here is the order in which its next
 * button shows them. Several texts quote menu names, shortcuts and the limit of 50 themes; they
 * are plain words with no link to the code that defines those things, and have to be updated by
 * hand along with it.
 */
#include "workspace/ui/tips.h"

namespace kv {

// The list must never be empty: TipPanel draws its starting tip below the size and takes a
// remainder by it, which would divide by zero. It reads the size each time, so tips can be added
// or removed here without any other change.
const QStringList &tipsOfTheDay()
{
    // A local static is built once, at the first call, even if several threads arrive together.
    // Long tips are split into adjacent literals that the compiler joins with nothing between
    // them, so each piece but the last ends with its own space. The tips are shown in a QLabel,
    // which detects rich text by itself: a lone ">" as in a menu path stays as typed, but a text
    // containing tags would be rendered as markup.
    static const QStringList tips = {
        QStringLiteral("Pour vous entraîner, ouvrez un questionnaire du dossier « Exemples » puis "
                       "lancez un examen depuis le menu Questionnaire."),
        QStringLiteral("Un thème regroupe des questions sur un même sujet : utilisez plusieurs "
                       "thèmes pour organiser un long questionnaire (50 thèmes au plus)."),
        QStringLiteral(
            "La question du thème, affichée au-dessus de la grille, est posée pour chaque "
            "ligne : « Quelle est la capitale de ce pays ? » suivie de « France »."),
        QStringLiteral(
            "Remplissez les colonnes Réponses fausses 1 et 2 (menu Affichage) : les QCM "
            "proposeront alors vos propres pièges plutôt que des réponses tirées au hasard."),
        QStringLiteral(
            "La colonne Commentaires permet d'expliquer la bonne réponse à l'élève après "
            "qu'il a répondu."),
        QStringLiteral("Les questionnaires ignorent par défaut les majuscules et les accents des "
                       "réponses tapées. Réglez cette tolérance dans Questionnaire > Propriétés."),
        QStringLiteral("Ctrl+S enregistre le questionnaire. Kavelio l'enregistre dans un dossier à "
                       "son nom, à côté de ses images, sons, musiques et vidéos."),
        QStringLiteral("Pour transmettre un questionnaire, copiez tout son dossier : les fichiers "
                       "multimédias en font partie."),
        QStringLiteral(
            "Vous avez déjà vos questions dans un fichier texte ? Fichier > Importer "
            "accepte une question et sa réponse par ligne, séparées par une tabulation."),
        QStringLiteral(
            "Fichier > Importer accepte aussi un autre questionnaire : ses thèmes et ses "
            "fichiers multimédias sont ajoutés au questionnaire ouvert."),
        QStringLiteral(
            "Inversez le sens des questions à l'examen pour demander le pays à partir de "
            "la capitale : la question inverse du thème est alors posée."),
        QStringLiteral("Le mode entraînement montre la bonne réponse après chaque erreur : idéal "
                       "pour réviser avant une évaluation."),
        QStringLiteral("Limitez le temps de réponse pour transformer une révision en jeu de "
                       "rapidité."),
        QStringLiteral(
            "Le jeu du pendu et les lettres mélangées conviennent aux réponses d'un seul "
            "mot, comme le vocabulaire d'une langue étrangère."),
        QStringLiteral("Une image, un son ou une vidéo peuvent servir de question : « À quel pays "
                       "appartient ce drapeau ? »"),
        QStringLiteral("Les derniers questionnaires ouverts sont listés en bas du menu Fichier. "
                       "Kavedock les propose aussi depuis la barre de notification."),
        QStringLiteral("Dans Outils > Options de Kavelio, choisissez d'ouvrir au démarrage le "
                       "dernier questionnaire utilisé."),
        QStringLiteral(
            "Kavescore rassemble les résultats de chaque élève : lancez-le depuis le menu "
            "Outils ou le bouton Résultats."),
        QStringLiteral(
            "Un exécutable autonome permet à vos élèves de passer l'examen sur n'importe "
            "quel ordinateur, sans installer Kavelio."),
        QStringLiteral("Les pages Web créées par Kavelio fonctionnent dans un navigateur, sans "
                       "serveur : déposez-les sur le site de l'établissement."),
        QStringLiteral("Le questionnaire-papier imprime un contrôle prêt à distribuer, avec son "
                       "corrigé si vous le souhaitez."),
        QStringLiteral("Le nom d'un thème et ses questions se modifient dans Thèmes > Propriétés "
                       "(Ctrl+Q)."),
        QStringLiteral("Appuyez sur F1 dans une fenêtre pour afficher l'aide qui la concerne."),
        QStringLiteral(
            "Une mise en forme (gras, couleur, taille) mettra en valeur le mot important "
            "d'une question."),
    };
    // The reference stays valid after the return because the list lives until the program ends, so
    // callers may keep it without copying.
    return tips;
}

} // namespace kv
