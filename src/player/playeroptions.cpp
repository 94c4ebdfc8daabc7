#include "player/playeroptions.h"

#include "player/playerpackage.h"

namespace kv::player {

QList<ExamMode> offeredModes(const package::Header &header)
{
    // Fields 8 to 13 offer multiple choice, open answer, true/false, potpourri, hangman and
    // jumbled letters; the list starts with open answer.
    const std::pair<int, ExamMode> order[] = {
        {9, ExamMode::OpenAnswer}, {8, ExamMode::MultipleChoice}, {10, ExamMode::TrueFalse},
        {11, ExamMode::Potpourri}, {12, ExamMode::Hangman},       {13, ExamMode::JumbledLetters}};
    QList<ExamMode> modes;
    for (const auto &[field, mode] : order)
        if (header.numbers[field] != 0)
            modes.append(mode);
    return modes;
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
        break;
    }
    return QStringLiteral("Le jeu des Lettres Mélangées");
}

ExamMode defaultMode(const QList<ExamMode> &modes)
{
    if (modes.isEmpty())
        return ExamMode::OpenAnswer;
    return modes.size() >= 2 ? modes[1] : modes[0];
}

ExamSettings defaultSettings(const package::Header &header)
{
    ExamSettings settings;
    settings.pupilName = QStringLiteral("Anonyme");
    settings.inverse = header.numbers[35] != 0;
    settings.randomOrder = header.numbers[36] != 0;
    settings.trainingMode = header.numbers[37] != 0;
    settings.timeLimited = header.numbers[38] != 0;
    settings.secondsPerQuestion = qint16(qMin<quint32>(header.numbers[39], 255));
    settings.questionCount =
        qint16(qMin<quint32>(header.numbers[package::DefaultCount], kMostQuestions));
    return settings;
}

int readQuestionCount(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && digits < 9 && trimmed[digits].isDigit())
        ++digits;
    return qMin(trimmed.left(digits).toInt(), kMostQuestions);
}

QString readPupilName(const QString &text)
{
    return text.left(29);
}

bool isRefusedName(const QString &name, const package::Header &header)
{
    return header.numbers[19] != 0 &&
           name.compare(QStringLiteral("Anonyme"), Qt::CaseInsensitive) == 0;
}

OptionControls optionControls(const package::Header &header)
{
    const auto on = [&header](int field) { return header.numbers[field] != 0; };
    return {on(18), on(14), on(15), on(16), on(33), on(20), on(21), on(40)};
}

} // namespace kv::player
