#pragma once

#include <QString>
#include <QStringList>

namespace kv {

class Questionnaire;
class RandomSource;

// The quiz as static web pages that run in a browser: welcome, options, help, results and
// question pages, their interface pictures and the media they show.
struct WebExport
{
    enum class Status {
        Written,
        TooFewQuestions, // nothing drawn: nothing written
        CannotWrite,     // the folder or a page could not be written (`error` says why)
    };
    Status status = Status::CannotWrite;
    QString folder;      // where the pages are
    QString firstPage;   // the page to open first
    QStringList pages;   // every page written, in order
    QStringList folders; // the folders beside the pages that go online with them ("images")
    QStringList missing; // media or pictures that could not be copied (the export went on)
    QString error;
};

// Draws the questions and writes the pages into `webFolder` (or its subfolder named after the
// questionnaire, as the web options say). The interface pictures come from the "images" folder of
// `programFolder`. Pages are replaced one by one, each in one step.
WebExport exportWebPages(const Questionnaire &q, const QString &webFolder,
                         const QString &programFolder, RandomSource &random);

// The message when no question could be drawn.
QString tooFewQuestionsMessage();

// One theme as a table in one web page: its questions and answers (and comments when
// `withComments`); media cells show their picture or their name, pictures copied into "Images"
// beside the page.
[[nodiscard]] bool exportThemeTable(const Questionnaire &q, int theme, bool withComments,
                                    const QString &path, QString *error = nullptr);

} // namespace kv
