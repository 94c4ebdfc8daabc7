#pragma once

#include <QString>
#include <QStringList>

namespace kv::player {

// The welcome page's text when the package brings none of its own (RTF, "%s" for the name).
QString builtInWelcomeText();

// The results page's text when the package brings none of its own (RTF with the results macros).
QString builtInResultsText();

// What the macros of a package's texts stand for.
struct MacroValues
{
    QString questionnaireName; // "[NOMQUIZ]" and "%s"
    QString modeName;          // "[TYPEQUIZ]"
    QString pupilName;         // "[NOMELEVE]"
    int right = 0;             // "[JUSTES]"
    int wrong = 0;             // "[FAUSSES]"
    int answered = 0;          // "[NOMBREQUESTIONS]"
    int timeLimit = 0;         // "[TEMPSLIMITE]": the seconds per question, 0 without a limit
    qint64 elapsedSeconds = 0; // "[TEMPSPASSE]"
    QString score;             // "[SCORE]"
};

// The exam's elapsed time as "1 h 2 min 5 s", every part that is 0 left out; at least "1 s".
QString elapsedText(qint64 seconds);

// Replaces the macros: again and again the first macro of the list that occurs, at its first
// place, so that a replacement holding a macro is replaced too. The result is bounded (10,240
// characters, and as many rounds), so a value that is itself a macro cannot loop forever.
QString expandMacros(const QString &text, const MacroValues &values);

// What the pupil is told once at start when media of the program are missing: how many, which
// (the first few), and what the teacher must copy with the program.
QString missingMediaMessage(const QStringList &names);

} // namespace kv::player
