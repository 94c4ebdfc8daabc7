#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kv {

// Questions as learning platforms exchange them (Moodle XML, GIFT), between a questionnaire and
// those formats: both formats are read into this and written from it, so that each direction of
// each format is one reader or one writer, and the rules that map rows to questions exist once.
// Texts are HTML; a picture is an <img> whose source is "@@PLUGINFILE@@/" and a file's name.

inline constexpr QStringView kPluginFilePrefix = u"@@PLUGINFILE@@/";

struct ExchangedFile
{
    QString name; // a file name as the source gave it: checked before it names anything
    QByteArray bytes;
};

struct ExchangedAnswer
{
    QString html;
    double fraction = 0; // percent: 100 is the right answer
    QString feedbackHtml;
};

struct ExchangedPair
{
    QString questionHtml;
    QString answer; // plain text, as platforms keep the answers of a matching question
};

enum class ExchangedKind { ShortAnswer, MultipleChoice, TrueFalse, Matching, Description, Other };

struct ExchangedQuestion
{
    ExchangedKind kind = ExchangedKind::ShortAnswer;
    QString otherKind; // the format's own name of a kind we do not take ("essay", "numerical")
    QString name;
    QString textHtml;
    QString generalFeedbackHtml;
    std::vector<ExchangedAnswer> answers; // short answer and multiple choice
    bool singleAnswer = true;             // multiple choice: one box to tick, not several
    bool caseSensitive = false;           // short answer
    bool truth = true;                    // true or false
    std::vector<ExchangedPair> pairs;     // matching
    std::vector<ExchangedFile> files;     // the pictures its texts show
};

struct ExchangedCategory
{
    QString name; // the last step of the platform's category path
    std::vector<ExchangedQuestion> questions;
    // What the questions of a theme have above them in an exam ("Quel est le pluriel de ce
    // nom ?"). Platforms show no such thing: it also opens each question's text, followed by
    // a line break.
    QString headingHtml;
};

struct ExchangedQuiz
{
    QString title;
    std::vector<ExchangedCategory> categories;
};

// What could not travel, one line each, for the dialog and the command line's error output.
// Never empty when something was left out or changed.
using ExchangeReport = QStringList;

} // namespace kv
