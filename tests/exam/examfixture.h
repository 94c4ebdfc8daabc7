#pragma once

#include "model/questionnaire.h"

// A questionnaire "Europe" of one theme whose rows ask "Pays r" and expect "Capitale r".
inline void fillEurope(kv::Questionnaire &q, int rows)
{
    q.makeBlank();
    q.title = QStringLiteral("Europe");
    kv::Theme &t = q.themes[0];
    t.questionLabel = QStringLiteral("Quelle est la capitale de ce pays ?");
    t.rowCount = qint16(rows);
    for (int r = 0; r < rows; ++r) {
        t.rows[r].question = QStringLiteral("Pays %1").arg(r);
        t.rows[r].answer = QStringLiteral("Capitale %1").arg(r);
    }
}
