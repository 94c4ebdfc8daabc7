#include "player/playerpackage.h"

#include "model/questionnaire.h"
#include "publish/scrambler.h"

namespace kv::player {

std::optional<package::Contents> loadPackage(const QString &programPath)
{
    package::ReadResult read = package::read(programPath);
    if (read.error != package::ReadError::None)
        return std::nullopt;
    package::Contents &c = read.contents;
    for (int field = 63; field <= 66; ++field)
        c.header.texts[field] = unscrambleText(c.header.texts[field]);
    c.header.numbers[package::DefaultCount] =
        qMin<quint32>(c.header.numbers[package::DefaultCount], kMostQuestions);
    return std::move(c);
}

void fillQuestionnaire(const package::Contents &contents, Questionnaire &q)
{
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
    q.lastTheme = qint16(qMax(0, themes - 1));
    for (const package::MediaEntry &entry : contents.media) {
        if (entry.id == 0 || entry.id >= quint32(kResourceSlots) || entry.fileName.isEmpty())
            continue;
        q.resources[entry.id] = {entry.fileName, entry.title,
                                 mediaKindFromNumber(qint32(entry.kind)), false};
        q.lastResource = qMax(q.lastResource, qint16(entry.id));
    }
    const package::Header &h = contents.header;
    q.settings.ignoreCase = quint8(h.numbers[56] != 0);
    q.settings.ignoreAccents = quint8(h.numbers[57] != 0);
    q.settings.ignorePunctuation = quint8(h.numbers[58] != 0);
    q.settings.ignoreArticles = quint8(h.numbers[59] != 0);
    q.title = h.texts[package::Title];
}

} // namespace kv::player
