#pragma once

#include <QString>

namespace kv {

class Questionnaire;

// The choices of the new-questionnaire dialog.
struct NewQuestionnaireChoices
{
    QString name;
    QString location; // the questionnaire's own folder
    int themeCount = 1;
    bool useFormatting = true;
    bool comments = false;
    bool wrongAnswer1 = false;
    bool wrongAnswer2 = false;
    QString fontName = QStringLiteral("Arial");
    int fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colour = 0; // red + 256 × green + 65536 × blue
};

// A name as typed: backslashes and slashes are removed, since the name becomes a file name.
QString cleanQuestionnaireName(const QString &typed);

// Builds the new questionnaire in `q`: its themes "name 1" to "name n", its font and its folder
// with the four media folders. When a questionnaire of that name is already in that folder, asks
// whether to replace it (and refuses while another Kavelio holds it). Returns false, after the
// message, when the location's parent folder cannot be created or the user keeps the existing
// questionnaire; `q` is then unchanged.
[[nodiscard]] bool createNewQuestionnaire(Questionnaire &q, NewQuestionnaireChoices &choices);

} // namespace kv
