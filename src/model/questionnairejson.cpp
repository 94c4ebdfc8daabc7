/*
 * Builds one JSON tree in a single pass over the questionnaire: header fields first, then the
 * selections, the themes with their rows, and the resources. Header fields come from the
 * headerFields() table, so one added there appears here without a change. lastTheme and
 * lastResource are indexes of the last entry in use, not counts: their loops include them, and a
 * value of -1 gives an empty array.
 */
#include "model/questionnairejson.h"

#include "model/headerfields.h"
#include "model/questionnaire.h"

#include <QJsonArray>

namespace kv {

QJsonObject questionnaireToJson(Questionnaire &q)
{
    QJsonObject root;
    root.insert(QStringLiteral("filePath"), q.filePath);
    root.insert(QStringLiteral("mediaFolder"), q.mediaFolder);
    root.insert(QStringLiteral("title"), q.title);
    for (const HeaderField &field : headerFields()) {
        // A field's reference is a variant of pointers. Strings stay strings; whatever else it
        // points to becomes a double, the number type of JSON, so numeric types need no case of
        // their own.
        std::visit(
            [&](auto *value) {
                if constexpr (std::is_same_v<decltype(value), QString *>)
                    root.insert(field.name, *value);
                else
                    root.insert(field.name, double(*value));
            },
            field.ref(q));
    }
    QJsonArray print;
    QJsonArray standalone;
    // Selections belong to slots, so both arrays have kThemeSlots entries even when "themes" below
    // is shorter.
    for (int t = 0; t < kThemeSlots; ++t) {
        print.append(int(q.printSelected[t]));
        standalone.append(int(q.standaloneSelected[t]));
    }
    root.insert(QStringLiteral("printSelected"), print);
    root.insert(QStringLiteral("standaloneSelected"), standalone);

    QJsonArray themes;
    for (int t = 0; t <= q.lastTheme; ++t) {
        const Theme &theme = q.themes[t];
        QJsonObject object;
        object.insert(QStringLiteral("name"), theme.name);
        object.insert(QStringLiteral("questionLabel"), theme.questionLabel);
        object.insert(QStringLiteral("inverseQuestionLabel"), theme.inverseQuestionLabel);
        object.insert(QStringLiteral("questionHeader"), theme.questionHeader);
        object.insert(QStringLiteral("answerHeader"), theme.answerHeader);
        object.insert(QStringLiteral("rowCount"), theme.rowCount);
        QJsonArray rows;
        // With rowCount 3, rows 0 to 3 are written, the spare one last, so "rows" has four
        // entries. The second test stops at the end of the slots when rowCount leaves no place for
        // a spare row.
        for (int r = 0; r <= theme.rowCount && r < kRowSlots; ++r) {
            const QuestionRow &row = theme.rows[r];
            rows.append(QJsonObject{
                {QStringLiteral("question"), row.question},
                {QStringLiteral("answer"), row.answer},
                {QStringLiteral("wrongAnswer1"), row.wrongAnswer1},
                {QStringLiteral("wrongAnswer2"), row.wrongAnswer2},
                {QStringLiteral("reserved"), row.reserved},
                {QStringLiteral("comment"), row.comment},
                {QStringLiteral("rowHeight"), row.rowHeight},
            });
        }
        object.insert(QStringLiteral("rows"), rows);
        themes.append(object);
    }
    root.insert(QStringLiteral("themes"), themes);

    QJsonArray resources;
    for (int i = 0; i <= q.lastResource; ++i) {
        const MediaResource &resource = q.resources[i];
        resources.append(QJsonObject{
            {QStringLiteral("fileName"), resource.fileName},
            {QStringLiteral("displayName"), resource.displayName},
            {QStringLiteral("kind"), int(resource.kind)},
        });
    }
    root.insert(QStringLiteral("resources"), resources);
    return root;
}

} // namespace kv
