#pragma once

#include "exam/exammode.h"
#include "publish/webquestions.h"

#include <QList>
#include <QString>

#include <functional>

namespace kv {

class Questionnaire;

// The text of each page of the web quiz. Every text of the questionnaire is escaped for its place
// (HTML text, attribute, script string); media cells become references made by `mediaLink`.
namespace webpages {

struct Names
{
    QString welcome; // empty when there is no such page
    QString options;
    QString help;
    QString results;
    QString questionPage(int number) const
    {
        return base + QString::number(number) + QStringLiteral(".htm");
    }
    QString base;
    QString first() const;
    // The logo and the title picture as copied beside the pages; empty when not shown.
    QString logoLink;
    QString titleImageLink;
};
Names pageNames(const Questionnaire &q);

// The HTML of a media cell on a question page (picture, sound, music or video), its file copied
// beside the pages; empty for a cell that is no media reference. `name` names the players;
// `linked`: a picture opens whole in a new window (not inside a choice, which a click ticks).
using MediaLink = std::function<QString(const QString &cell, const QString &name, bool linked)>;

QString welcomePage(const Questionnaire &q, const Names &names, int questionCount);
QString optionsPage(const Questionnaire &q, const Names &names);
QString helpPage(const Questionnaire &q);
QString resultsPage(const Questionnaire &q, const Names &names, int questionCount);

// Question page `number` holding `questions` (one per page for hangman and jumbled letters);
// `next` is the page that follows, or empty for the last page without a results page.
QString questionPage(const Questionnaire &q, int number, const QList<WebQuestion> &questions,
                     const QString &next, bool last, const Names &names,
                     const MediaLink &mediaLink);

} // namespace webpages
} // namespace kv
