/*
 * Supplies the texts and limits that differ from one exam mode to another, as functions of the
 * mode alone with no state. Some choose by switch, others index an array with the mode's number. A
 * new mode therefore needs both new cases and new array entries, the latter in the order of the
 * enum.
 */
#include "exam/exammode.h"

namespace kv::exammode {

QString menuCaption(ExamMode mode)
{
    // The letter after each "&" is the menu's access key; the six are all different (Q, R, V, P,
    // J, L) and a new caption needs another one. The empty return below is reached only by a value
    // outside the enum.
    switch (mode) {
    case ExamMode::MultipleChoice:
        return QStringLiteral("&Questions à choix multiples (QCM)");
    case ExamMode::OpenAnswer:
        return QStringLiteral("Question / &Réponses");
    case ExamMode::TrueFalse:
        return QStringLiteral("&Vrai / Faux");
    case ExamMode::Potpourri:
        return QStringLiteral("&Pot pourri");
    case ExamMode::Hangman:
        return QStringLiteral("&Jeu du pendu");
    case ExamMode::JumbledLetters:
        return QStringLiteral("&Lettres en place");
    }
    return {};
}

QString toolBarKey(ExamMode mode)
{
    // The position is the enum's number: Hangman is 4 and picks "Pendu". The index is not checked,
    // so the mode must be one of the six.
    static const char16_t *keys[] = {u"QCM",       u"KV",    u"VRAIFAUX",
                                     u"PotPourri", u"Pendu", u"Lettres"};
    return QString::fromUtf16(keys[int(mode)]);
}

QString publishingName(ExamMode mode)
{
    // Same order as the enum. These names are not the menu captions without "&": JumbledLetters is
    // "Lettres en place" there and "Lettres Mélangées" here, so one cannot replace the other.
    static const char16_t *names[] = {u"QCM",        u"Questions/Réponses", u"Vrai/Faux",
                                      u"Pot Pourri", u"Jeu du Pendu",       u"Lettres Mélangées"};
    return QString::fromUtf16(names[int(mode)]);
}

bool offersSpecialCharacters(ExamMode mode)
{
    // Potpourri gives false, like the two modes answered by choosing.
    return mode == ExamMode::OpenAnswer || mode == ExamMode::Hangman ||
           mode == ExamMode::JumbledLetters;
}

int minimumPool(ExamMode mode)
{
    // A pool of three is enough for TrueFalse but not for MultipleChoice. A mode without a case of
    // its own gets 1.
    switch (mode) {
    case ExamMode::MultipleChoice:
        return 4;
    case ExamMode::TrueFalse:
        return 2;
    default:
        return 1;
    }
}

QString refusalMessage(ExamMode mode)
{
    // The minimum is spelled out in words here ("quatre", "deux", "une"), so a change in
    // minimumPool() has to be made in these sentences too.
    switch (mode) {
    case ExamMode::MultipleChoice:
        return QStringLiteral("Pour lancer un QCM, il faut remplir au moins quatre questions et "
                              "quatre réponses dans la grille.");
    case ExamMode::OpenAnswer:
        return QStringLiteral("Pour lancer un Question-Réponse, il faut remplir au moins une "
                              "question et une réponse dans la grille.");
    case ExamMode::TrueFalse:
        return QStringLiteral("Pour lancer un examen \"Vrai/Faux\", il faut remplir au moins deux "
                              "questions et deux réponses dans la grille.");
    case ExamMode::Potpourri:
        return QStringLiteral("Pour lancer un Pot-Pourri, il faut remplir au moins une question et "
                              "une réponse dans la grille.");
    case ExamMode::Hangman:
        return QStringLiteral("Pour lancer un jeu du Pendu, il faut remplir au moins une question "
                              "et une réponse dans la grille.");
    case ExamMode::JumbledLetters:
        return QStringLiteral("Pour lancer un jeu Lettres en place, il faut remplir au moins une "
                              "question et une réponse SANS ressource dans la grille.");
    }
    return {};
}

QString drawFailureHint(ExamMode mode)
{
    // The four modes without a case share the numbered hint, whose two lines are split by CR LF.
    switch (mode) {
    case ExamMode::MultipleChoice:
        return QStringLiteral(
            "Au moins 3 questions et réponses différentes sont disponibles par thème");
    case ExamMode::TrueFalse:
        return QStringLiteral("Au moins 2 questions et réponses sont disponibles par thème.");
    default:
        return QStringLiteral("1. Au moins 2 questions et réponses sont disponibles par thème.\r\n"
                              "2. Au moins 3 réponses par thème ne possèdent pas de ressources");
    }
}

} // namespace kv::exammode
