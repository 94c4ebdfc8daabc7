/*
 * Reads the package out of a program file and prepares a questionnaire from it. loadPackage()
 * comes first and copies the header into named settings; fillQuestionnaire() then takes themes,
 * rows and media from the contents, and the title and answer tolerance from those settings. Themes
 * and rows beyond the questionnaire's fixed slots are dropped, as are media whose ids do not fit.
 */
#include "player/playerpackage.h"

#include "model/questionnaire.h"
#include "publish/scrambler.h"

namespace kv::player {

std::optional<Package> loadPackage(const QString &programPath)
{
    package::ReadResult read = package::read(programPath);
    if (read.error != package::ReadError::None)
        return std::nullopt;
    Package kept;
    kept.contents = std::move(read.contents);
    // Bound to kept.contents, since read.contents has just been moved from.
    const package::Header &header = kept.contents.header;
    package::copyHeaderToSettings(header, kept.settings);
    kept.computed = package::computedFields(header);
    StandaloneOptions &exe = kept.settings.exe;
    // Unscrambled in place, so this must run after the header is copied, and only once.
    for (QString *delivery :
         {&exe.resultsPath, &exe.resultsMail, &exe.resultsProfile, &exe.resultsPassword})
        *delivery = unscrambleText(*delivery);
    exe.exeDefaultCount = qint16(qMin<int>(exe.exeDefaultCount, kMostQuestions));
    return kept;
}

void fillQuestionnaire(const Package &package, Questionnaire &q)
{
    const package::Contents &contents = package.contents;
    q.resetToDefaults();
    const int themes = qMin<int>(contents.themes.size(), kMaxThemes);
    for (int t = 0; t < themes; ++t) {
        const package::Theme &from = contents.themes[t];
        Theme &theme = q.themes[t];
        theme.name = from.name;
        theme.questionLabel = from.questionLabel;
        theme.inverseQuestionLabel = from.inverseLabel;
        theme.rowCount = qint16(qMin<qsizetype>(from.rows.size(), kRowSlots - 1));
        for (int r = 0; r < theme.rowCount; ++r) {
            QuestionRow &row = theme.rows[r];
            const auto &cells = from.rows[r];
            row.question = cells[0];
            row.answer = cells[1];
            row.wrongAnswer1 = cells[2];
            row.wrongAnswer2 = cells[3];
            row.comment = cells[4];
        }
        q.standaloneSelected[t] = 1;
    }
    // An index, not a count: 3 themes give 2, and none gives 0.
    q.lastTheme = qint16(qMax(0, themes - 1));
    for (const package::MediaEntry &entry : contents.media) {
        // The id is used as an index below, so one past the slots would write outside the array.
        if (entry.id == 0 || entry.id >= quint32(kResourceSlots) || entry.fileName.isEmpty())
            continue;
        q.resources[entry.id] = {entry.fileName, entry.title,
                                 mediaKindFromNumber(qint32(entry.kind)), false};
        // Entries may come in any order, so the highest id kept is recorded.
        q.lastResource = qMax(q.lastResource, qint16(entry.id));
    }
    const QuestionnaireSettings &from = package.settings;
    q.settings.ignoreCase = quint8(from.ignoreCase != 0);
    q.settings.ignoreAccents = quint8(from.ignoreAccents != 0);
    q.settings.ignorePunctuation = quint8(from.ignorePunctuation != 0);
    q.settings.ignoreArticles = quint8(from.ignoreArticles != 0);
    q.title = from.exe.exeTitle;
}

} // namespace kv::player
