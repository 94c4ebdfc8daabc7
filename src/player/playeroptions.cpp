/*
 * Translates the package's standalone options into what the options page offers and the exam
 * starts with, and limits what the pupil types there. The functions keep no state; which modes are
 * offered and selected is left to offeredExamModes() and defaultExamMode().
 */
#include "player/playeroptions.h"

#include "player/playerpackage.h"
#include "publish/standalonebuilder.h"

namespace kv::player {

QList<ExamMode> offeredModes(const StandaloneOptions &options)
{
    return offeredExamModes(options);
}

QString modeLine(ExamMode mode)
{
    switch (mode) {
    case ExamMode::MultipleChoice:
        return QStringLiteral("Questions à choix multiples (QCM)");
    case ExamMode::OpenAnswer:
        return QStringLiteral("Questions / Réponses");
    case ExamMode::TrueFalse:
        return QStringLiteral("Vrai / Faux");
    case ExamMode::Potpourri:
        return QStringLiteral("Pot-Pourri");
    case ExamMode::Hangman:
        return QStringLiteral("Le jeu du Pendu");
    case ExamMode::JumbledLetters:
        // Jumbled letters shares the return below, which also serves a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral("Le jeu des Lettres Mélangées");
}

ExamMode defaultMode(const QList<ExamMode> &modes)
{
    return defaultExamMode(modes);
}

ExamSettings defaultSettings(const StandaloneOptions &options)
{
    ExamSettings settings;
    settings.pupilName = QStringLiteral("Anonyme");
    settings.inverse = options.exeInvertDefault != 0;
    settings.randomOrder = options.exeOrder != 0;
    settings.trainingMode = options.exeTrainingDefault != 0;
    settings.timeLimited = options.exeTimeLimitDefault != 0;
    settings.secondsPerQuestion = options.exeTimeLimitSeconds;
    // Clamped before it is narrowed to qint16: -3 becomes 0 and 1000 becomes 400.
    settings.questionCount = qint16(qBound(0, int(options.exeDefaultCount), kMostQuestions));
    return settings;
}

int readQuestionCount(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    // Nine digits at most keep the number within an int. "12 questions" gives 12 and "1000" gives
    // 400, while "-5" or an empty text gives 0 because no digit leads.
    while (digits < trimmed.size() && digits < 9 && trimmed[digits].isDigit())
        ++digits;
    return qMin(trimmed.left(digits).toInt(), kMostQuestions);
}

QString readPupilName(const QString &text)
{
    return text.left(29);
}

bool isRefusedName(const QString &name, const StandaloneOptions &options)
{
    return options.exeNoAnonymous != 0 &&
           name.compare(QStringLiteral("Anonyme"), Qt::CaseInsensitive) == 0;
}

OptionControls optionControls(const StandaloneOptions &options)
{
    const auto on = [](quint8 allowed) { return allowed != 0; };
    // The values are positional and must follow the order of OptionControls' members; all are
    // bool, so the compiler would not notice a swap.
    return {on(options.exeOptionMore),   on(options.exeOptionThemes),
            on(options.exeOptionCount),  on(options.exeOptionOrder),
            on(options.exeOptionInvert), on(options.exeOptionTimeLimit),
            on(options.exeOptionModes),  on(options.exeOptionTraining)};
}

} // namespace kv::player
