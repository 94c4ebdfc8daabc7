/*
 * Ties the names of header fields to the members of a Questionnaire that hold them, and turns such
 * a member into a line of text and back. headerFields() owns one constant table; headerField()
 * looks a name up in an index built over that table and hands out a pointer into it. The caller
 * passes the entry to readHeaderField() or headerFieldLine(), which calls the entry's ref on a
 * questionnaire to reach the member, then picks the conversion by the entry's form and the
 * member's C++ type. Nothing is kept between calls except the table and its index, both built on
 * first use.
 */
#include "model/headerfields.h"

#include "core/numberline.h"
#include "model/questionnaire.h"

#include <QHash>

namespace kv {

// An entry joins a lookup name, a form and a lambda that returns the address of the member in the
// questionnaire given. Form and member type must agree: Text and StrippedText need a QString
// member, because reading and writing take a QString * out of the variant and std::get throws
// std::bad_variant_access for another type. The spelled-out return type is needed too: a lambda
// returning a plain qint32 * would not convert to the function pointer in HeaderField. The list
// promises the order of the current layout, so the place of an entry counts and not only its name.
const QList<HeaderField> &headerFields()
{
    // clang-format off
    static const QList<HeaderField> fields = {
        {QStringLiteral("lastTheme"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.lastTheme; }},
        {QStringLiteral("lastResource"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.lastResource; }},
        {QStringLiteral("showComments"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.showComments; }},
        {QStringLiteral("showWrongAnswer1"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.showWrongAnswer1; }},
        {QStringLiteral("showWrongAnswer2"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.showWrongAnswer2; }},
        {QStringLiteral("ignoreCase"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.ignoreCase; }},
        {QStringLiteral("ignoreAccents"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.ignoreAccents; }},
        {QStringLiteral("ignorePunctuation"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.ignorePunctuation; }},
        {QStringLiteral("ignoreArticles"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.ignoreArticles; }},
        {QStringLiteral("fontName"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.fontName; }},
        {QStringLiteral("fontSize"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.fontSize; }},
        {QStringLiteral("fontBold"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.fontBold; }},
        {QStringLiteral("fontItalic"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.fontItalic; }},
        {QStringLiteral("fontUnderline"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.fontUnderline; }},
        {QStringLiteral("fontStrikethrough"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.fontStrikethrough; }},
        {QStringLiteral("fontColour"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.fontColour; }},
        {QStringLiteral("soundEffects"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.soundEffects; }},
        {QStringLiteral("scoreDisplay"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.scoreDisplay; }},
        {QStringLiteral("printAnswerKey"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.printAnswerKey; }},
        {QStringLiteral("paperTestType"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.paperTestType; }},
        {QStringLiteral("printMargins"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.printMargins; }},
        {QStringLiteral("printCommentLines"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.printCommentLines; }},
        {QStringLiteral("printInverted"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.printInverted; }},
        {QStringLiteral("statementText"), HeaderField::Form::StrippedText, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.statementText; }},
        {QStringLiteral("printStatement"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.printStatement; }},
        {QStringLiteral("printQuestionsPerTheme"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.printQuestionsPerTheme; }},
        {QStringLiteral("printLogo"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.printLogo; }},
        {QStringLiteral("printLogoPath"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.print.printLogoPath; }},
        {QStringLiteral("webQuestionsPerTheme"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webQuestionsPerTheme; }},
        {QStringLiteral("webQuizType"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webQuizType; }},
        {QStringLiteral("webTableDate"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webTableDate; }},
        {QStringLiteral("webTableTitle"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webTableTitle; }},
        {QStringLiteral("webInverted"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webInverted; }},
        {QStringLiteral("webShowResultsPage"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webShowResultsPage; }},
        {QStringLiteral("webShowScore"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webShowScore; }},
        {QStringLiteral("webScoreDisplay"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webScoreDisplay; }},
        {QStringLiteral("webResultsText"), HeaderField::Form::StrippedText, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webResultsText; }},
        {QStringLiteral("webRestartButton"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webRestartButton; }},
        {QStringLiteral("webHomeButton"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webHomeButton; }},
        {QStringLiteral("webQuitButton"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webQuitButton; }},
        {QStringLiteral("webLogo"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webLogo; }},
        {QStringLiteral("webLogoPath"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webLogoPath; }},
        {QStringLiteral("webTitleImage"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webTitleImage; }},
        {QStringLiteral("webTitleImagePath"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webTitleImagePath; }},
        {QStringLiteral("webHideHelp"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webHideHelp; }},
        {QStringLiteral("webHideCheck"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webHideCheck; }},
        {QStringLiteral("webHideResults"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webHideResults; }},
        {QStringLiteral("webTrainingDefault"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webTrainingDefault; }},
        {QStringLiteral("webTimeLimitDefault"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webTimeLimitDefault; }},
        {QStringLiteral("webTimeLimitSeconds"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webTimeLimitSeconds; }},
        {QStringLiteral("webOptionTimeLimit"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webOptionTimeLimit; }},
        {QStringLiteral("webOptionTraining"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webOptionTraining; }},
        {QStringLiteral("webShowWelcome"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webShowWelcome; }},
        {QStringLiteral("webWelcomeText"), HeaderField::Form::StrippedText, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webWelcomeText; }},
        {QStringLiteral("webFormatted"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webFormatted; }},
        {QStringLiteral("webBackColour"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webBackColour; }},
        {QStringLiteral("webPageName"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webPageName; }},
        {QStringLiteral("webSiteLink"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webSiteLink; }},
        {QStringLiteral("webShowOptionsPage"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webShowOptionsPage; }},
        {QStringLiteral("webUseSubfolder"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.web.webUseSubfolder; }},
        {QStringLiteral("exeModeMultipleChoice"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeModeMultipleChoice; }},
        {QStringLiteral("exeModeOpenAnswer"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeModeOpenAnswer; }},
        {QStringLiteral("exeModeTrueFalse"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeModeTrueFalse; }},
        {QStringLiteral("exeModePotpourri"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeModePotpourri; }},
        {QStringLiteral("exeModeHangman"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeModeHangman; }},
        {QStringLiteral("exeModeJumbledLetters"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeModeJumbledLetters; }},
        {QStringLiteral("exeOptionThemes"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOptionThemes; }},
        {QStringLiteral("exeOptionCount"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOptionCount; }},
        {QStringLiteral("exeOptionOrder"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOptionOrder; }},
        {QStringLiteral("exeReservedA"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeReservedA; }},
        {QStringLiteral("exeMediaInside"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeMediaInside; }},
        {QStringLiteral("exeIncludeSounds"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeIncludeSounds; }},
        {QStringLiteral("exeOptionTimeLimit"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOptionTimeLimit; }},
        {QStringLiteral("exeHideQuit"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeHideQuit; }},
        {QStringLiteral("exeOptionMore"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOptionMore; }},
        {QStringLiteral("exeNoAnonymous"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeNoAnonymous; }},
        {QStringLiteral("exeTargetPath"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeTargetPath; }},
        {QStringLiteral("exeTitle"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeTitle; }},
        {QStringLiteral("exeNotice"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeNotice; }},
        {QStringLiteral("exeCopyright"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeCopyright; }},
        {QStringLiteral("exeOptionModes"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOptionModes; }},
        {QStringLiteral("exeLogo"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeLogo; }},
        {QStringLiteral("exeLogoPath"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeLogoPath; }},
        {QStringLiteral("exeHideHelp"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeHideHelp; }},
        {QStringLiteral("exeShowOptions"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeShowOptions; }},
        {QStringLiteral("exeShowWelcome"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeShowWelcome; }},
        {QStringLiteral("exeTitleImage"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeTitleImage; }},
        {QStringLiteral("exeTitleImagePath"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeTitleImagePath; }},
        {QStringLiteral("exeOptionInvert"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOptionInvert; }},
        {QStringLiteral("exeOptionTraining"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOptionTraining; }},
        {QStringLiteral("exeDefaultCount"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeDefaultCount; }},
        {QStringLiteral("exeInvertDefault"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeInvertDefault; }},
        {QStringLiteral("exeOrder"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeOrder; }},
        {QStringLiteral("exeTrainingDefault"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeTrainingDefault; }},
        {QStringLiteral("exeTimeLimitDefault"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeTimeLimitDefault; }},
        {QStringLiteral("exeTimeLimitSeconds"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeTimeLimitSeconds; }},
        {QStringLiteral("exeCustomWelcome"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeCustomWelcome; }},
        {QStringLiteral("exeWelcomeText"), HeaderField::Form::StrippedText, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeWelcomeText; }},
        {QStringLiteral("exeShowResults"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeShowResults; }},
        {QStringLiteral("exeRestartButton"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeRestartButton; }},
        {QStringLiteral("exeResultsButton"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeResultsButton; }},
        {QStringLiteral("exeHomeButton"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeHomeButton; }},
        {QStringLiteral("exeReservedB"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeReservedB; }},
        {QStringLiteral("exeScoreDisplay"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeScoreDisplay; }},
        {QStringLiteral("exeCustomResults"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeCustomResults; }},
        {QStringLiteral("exeResultsText"), HeaderField::Form::StrippedText, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.exeResultsText; }},
        {QStringLiteral("helpText"), HeaderField::Form::StrippedText, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.helpText; }},
        {QStringLiteral("resultsDestination"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.resultsDestination; }},
        {QStringLiteral("resultsPath"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.resultsPath; }},
        {QStringLiteral("titleBackColour"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.titleBackColour; }},
        {QStringLiteral("screenBackColour"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.screenBackColour; }},
        {QStringLiteral("questionnaireBackColour"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.questionnaireBackColour; }},
        {QStringLiteral("titleColour"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.titleColour; }},
        {QStringLiteral("textColour"), HeaderField::Form::Number, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.textColour; }},
        {QStringLiteral("soundEnd"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.soundEnd; }},
        {QStringLiteral("soundWelcome"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.soundWelcome; }},
        {QStringLiteral("soundWon"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.soundWon; }},
        {QStringLiteral("soundLost"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.soundLost; }},
        {QStringLiteral("soundTimeUp"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.soundTimeUp; }},
        {QStringLiteral("resultsMail"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.resultsMail; }},
        {QStringLiteral("resultsProfile"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.resultsProfile; }},
        {QStringLiteral("resultsPassword"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.exe.resultsPassword; }},
        {QStringLiteral("docTitle"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.summary.docTitle; }},
        {QStringLiteral("subject"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.summary.subject; }},
        {QStringLiteral("author"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.summary.author; }},
        {QStringLiteral("responsible"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.summary.responsible; }},
        {QStringLiteral("company"), HeaderField::Form::Text, [](Questionnaire &q) -> HeaderField::Ref { return &q.settings.summary.company; }},
    };
    // clang-format on
    return fields;
}

// The name must match exactly, letter case included: "fontName" finds its entry, "fontname" gives
// nullptr, as an empty name does. The caller has to test the result before using it. The pointer
// leads into the static table, so it is not the caller's to delete and stays valid while the
// program runs. It belongs to no particular questionnaire: the same entry serves any of them.
const HeaderField *headerField(const QString &name)
{
    // Built once, on the first call, by a lambda that runs at once; C++ makes other threads wait
    // until a local static is ready. The map stores addresses of table entries, which works
    // because headerFields() returns a reference to one constant list that never grows or moves.
    // If it returned the list by value, these pointers would dangle as soon as the loop ended.
    static const QHash<QString, const HeaderField *> byName = [] {
        QHash<QString, const HeaderField *> map;
        // The loop variable must stay a reference: with a copy, &field would be the address of a
        // local that is gone after each turn. QHash::insert replaces the value of a key it already
        // has, so if two entries shared a name, only the later one could be found here, though
        // both would still be listed by headerFields().
        for (const HeaderField &field : headerFields())
            map.insert(field.name, &field);
        return map;
    }();
    // The second argument is what an unknown name gets. value() adds no entry for a missing key,
    // so a failed lookup leaves the index as it was.
    return byName.value(name, nullptr);
}

void readHeaderField(const HeaderField &field, Questionnaire &q, QStringView line)
{
    // The variant holds a typed pointer into `q` itself and not a copy of the value, so the writes
    // below change the questionnaire directly. The pointer is good for this questionnaire only,
    // and no longer than it lives, which is why it is fetched anew on each call.
    const HeaderField::Ref ref = field.ref(q);
    // Text and StrippedText are read alike; they differ only when the line is written. toString()
    // gives the field its own copy of the characters, because `line` merely points into a buffer
    // of the caller. For example, the line "12" for docTitle is stored as these two characters and
    // not parsed.
    if (field.form != HeaderField::Form::Number) {
        *std::get<QString *>(ref) = line.toString();
        return;
    }
    // std::visit calls the lambda with the pointer type the variant holds, so the type of the
    // member picks the version of readInto() to call. That is why the single form Number is enough
    // for quint8, qint16, qint32 and double, and why a member can change between these types with
    // no change here or in its table entry. Capturing `line` by value copies just a pointer and a
    // length.
    std::visit(
        [line](auto *target) {
            // The lambda is compiled for every alternative of Ref, QString * included, so the test
            // must be `if constexpr`, which drops the number call from the QString version. Should
            // a Number entry lead to a QString member, the field would stay as it was, with no
            // error. The call gets *target, the member in its own type, so that readInto() can
            // store straight into it.
            if constexpr (!std::is_same_v<decltype(target), QString *>)
                numberline::readInto(line, *target);
        },
        ref);
}

// The counterpart of readHeaderField(). The result has no line end added; that is left to the
// caller. `q` is not const because HeaderField::ref takes a Questionnaire & and returns pointers
// that can be written through, but nothing is assigned through them here. For StrippedText the
// round trip is not exact: line breaks taken out of the line do not come back when it is read.
QString headerFieldLine(const HeaderField &field, Questionnaire &q)
{
    const HeaderField::Ref ref = field.ref(q);
    // There is a case for each Form and no default, so a compiler that warns about unhandled enum
    // values can point here when a form is added. The two text forms return from inside the
    // switch; Number leaves it for the visit below, where the C++ type of the member decides.
    switch (field.form) {
    // The text is returned as it stands, with no trimming, quoting or escaping: a title that
    // starts with two spaces keeps them in its line.
    case HeaderField::Form::Text:
        return *std::get<QString *>(ref);
    // A header field takes one line, and importQuestionnaire() relies on that when it skips the
    // header by the number of its fields. A text of two lines written as it is would make the
    // header one line longer, and every field after it would be read from the wrong line.
    case HeaderField::Form::StrippedText:
        return stripLineBreaks(*std::get<QString *>(ref));
    // Number must not reach the std::get<QString *> calls above, since its variant holds a pointer
    // to a number and they would throw.
    case HeaderField::Form::Number:
        break;
    }
    // The return type is written out because std::visit needs the same result type from each
    // version of the lambda, whatever type the chosen branch yields.
    return std::visit(
        [](auto *source) -> QString {
            // The QString branch lets the lambda compile for that alternative, as a QString cannot
            // be cast to long long; a Number entry with such a member would give its text
            // unchanged. A double goes to signForm() as it is, since the cast in the last branch
            // would turn 8.25 into 8. quint8, qint16 and qint32 become long long, which holds all
            // their values: a quint8 of 200 is passed on as the number 200 and not as a character,
            // and a qint16 of -1 stays -1.
            if constexpr (std::is_same_v<decltype(source), QString *>)
                return *source;
            else if constexpr (std::is_same_v<decltype(source), double *>)
                return numberline::signForm(*source);
            else
                return numberline::signForm(static_cast<long long>(*source));
        },
        ref);
}

} // namespace kv
