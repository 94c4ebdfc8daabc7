#include "workspace/newquestionnaire.h"

#include "core/paths.h"
#include "core/product.h"
#include "model/questionnaire.h"
#include "model/questionnairefile.h"
#include "platform/filehold.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

QString cleanQuestionnaireName(const QString &typed)
{
    QString name = typed;
    name.remove(u'\\').remove(u'/');
    return name;
}

bool createNewQuestionnaire(Questionnaire &q, NewQuestionnaireChoices &choices)
{
    if (choices.themeCount < 1)
        choices.themeCount = 1;
    choices.themeCount = qMin(choices.themeCount, kMaxThemes);
    QString location = choices.location;
    while (location.size() > 1 && location.endsWith(u'/'))
        location.chop(1);
    const QString parent = paths::folder(location);
    if (parent.isEmpty() || !QDir().mkpath(parent)) {
        q.prompter().beep();
        q.prompter().message(MessageIcon::Warning, QStringLiteral("Nouveau questionnaire"),
                             QStringLiteral("Le chemin ") + choices.location +
                                 QStringLiteral(" n'existe pas !\rVeuillez choisir un chemin "
                                                "existant."));
        return false;
    }

    // A questionnaire of that name in that folder is replaced at the first save: only when the
    // user says so, and never while another Kavelio has it open.
    const QString existing = location + u'/' + choices.name + QStringLiteral(".kvf");
    if (QFileInfo::exists(existing) &&
        !mayReplaceQuestionnaire(q, existing, QStringLiteral("Nouveau questionnaire")))
        return false;

    q.resetToDefaults();
    // Held until the first save replaces the file, so that no other Kavelio opens it meanwhile.
    if (QFileInfo::exists(existing))
        static_cast<void>(q.hold.acquire(existing));
    QuestionnaireSettings &s = q.settings;
    s.fontName = choices.fontName;
    s.fontSize = quint8(qBound(1, choices.fontSize, 255));
    s.fontBold = choices.bold;
    s.fontItalic = choices.italic;
    s.fontUnderline = choices.underline;
    s.fontStrikethrough = choices.strikeOut;
    s.fontColour = choices.colour;

    const QString firstLabel = QStringLiteral("Entrez votre question ici");
    const QString inverseLabel = QStringLiteral("Entrez la question inverse ici");
    Theme &first = q.themes[0];
    first.name = choices.name + QStringLiteral(" 1");
    first.questionLabel = firstLabel;
    first.inverseQuestionLabel = inverseLabel;
    // At most 50 themes are asked for, which a new questionnaire always has room for.
    for (int i = 2; i <= choices.themeCount; ++i)
        static_cast<void>(
            q.addTheme(choices.name + u' ' + QString::number(i), firstLabel, inverseLabel));

    q.title = choices.name;
    q.mediaFolder = location + u'/';
    QDir().mkpath(q.mediaFolder);
    for (const MediaKind kind : kAllMediaKinds)
        QDir().mkpath(q.mediaFolder + kindFolderName(kind));
    s.showWrongAnswer1 = choices.wrongAnswer1;
    s.showWrongAnswer2 = choices.wrongAnswer2;
    s.showComments = choices.comments;
    if (q.context.editorMode)
        q.prompter().setCaption(productName() + QStringLiteral(" - ") + choices.name);
    q.modified = false;
    return true;
}

} // namespace kv
