/*
 * Classifies a questionnaire file by its first two lines and tells which header fields it has, in
 * which order. The full list of names is written once, in currentHeader(); layouts F down to B are
 * derived from it, each from its successor, and A alone is spelled out. A change to the current
 * list can therefore reach the older layouts too. layoutForVersion() maps a version number to one
 * of these layouts, which are built once and handed out by reference.
 */
#include "model/filelayouts.h"

#include "core/product.h"
#include "core/versionnumber.h"

namespace kv {
namespace {

// Drops the given names and every empty one, and keeps the order of the rest. The list comes by
// value, so the shared static header is not altered. A name that is not in the list is ignored
// without notice, so the spelling must match currentHeader() exactly.
QStringList withoutNames(QStringList list, const QStringList &removed)
{
    list.removeIf(
        [&removed](const QString &name) { return name.isEmpty() || removed.contains(name); });
    return list;
}

// The order of the names is the order of the header lines in the file, so inserting, moving or
// deleting an entry shifts the lines after it. Reserved lines hold their place as empty names;
// exeReservedA and exeReservedB do have names, so withoutNames() keeps them.
const QStringList &currentHeader()
{
    static const QStringList header = {
        QStringLiteral("lastTheme"),
        QStringLiteral("lastResource"),
        QStringLiteral("showComments"),
        QStringLiteral("showWrongAnswer1"),
        QStringLiteral("showWrongAnswer2"),
        QStringLiteral("ignoreCase"),
        QStringLiteral("ignoreAccents"),
        QStringLiteral("ignorePunctuation"),
        QStringLiteral("ignoreArticles"),
        QStringLiteral("fontName"),
        QStringLiteral("fontSize"),
        QStringLiteral("fontBold"),
        QStringLiteral("fontItalic"),
        QStringLiteral("fontUnderline"),
        QStringLiteral("fontStrikethrough"),
        QStringLiteral("fontColour"),
        QStringLiteral("soundEffects"),
        QStringLiteral("scoreDisplay"),
        QStringLiteral("printAnswerKey"),
        QStringLiteral("paperTestType"),
        QStringLiteral("printMargins"),
        QStringLiteral("printCommentLines"),
        QStringLiteral("printInverted"),
        QStringLiteral("statementText"),
        QStringLiteral("printStatement"),
        QStringLiteral("printQuestionsPerTheme"),
        QStringLiteral("printLogo"),
        QStringLiteral("printLogoPath"),
        // 10 reserved lines
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("webQuestionsPerTheme"),
        QStringLiteral("webQuizType"),
        QStringLiteral("webTableDate"),
        QStringLiteral("webTableTitle"),
        QStringLiteral("webInverted"),
        QStringLiteral("webShowResultsPage"),
        QStringLiteral("webShowScore"),
        QStringLiteral("webScoreDisplay"),
        QStringLiteral("webResultsText"),
        QStringLiteral("webRestartButton"),
        QStringLiteral("webHomeButton"),
        QStringLiteral("webQuitButton"),
        QStringLiteral("webLogo"),
        QStringLiteral("webLogoPath"),
        QStringLiteral("webTitleImage"),
        QStringLiteral("webTitleImagePath"),
        QStringLiteral("webHideHelp"),
        QStringLiteral("webHideCheck"),
        QStringLiteral("webHideResults"),
        QStringLiteral("webTrainingDefault"),
        QStringLiteral("webTimeLimitDefault"),
        QStringLiteral("webTimeLimitSeconds"),
        QStringLiteral("webOptionTimeLimit"),
        QStringLiteral("webOptionTraining"),
        QStringLiteral("webShowWelcome"),
        QStringLiteral("webWelcomeText"),
        QStringLiteral("webFormatted"),
        QStringLiteral("webBackColour"),
        QStringLiteral("webPageName"),
        QStringLiteral("webSiteLink"),
        QStringLiteral("webShowOptionsPage"),
        QStringLiteral("webUseSubfolder"),
        // 6 reserved lines
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("exeModeMultipleChoice"),
        QStringLiteral("exeModeOpenAnswer"),
        QStringLiteral("exeModeTrueFalse"),
        QStringLiteral("exeModePotpourri"),
        QStringLiteral("exeModeHangman"),
        QStringLiteral("exeModeJumbledLetters"),
        QStringLiteral("exeOptionThemes"),
        QStringLiteral("exeOptionCount"),
        QStringLiteral("exeOptionOrder"),
        QStringLiteral("exeReservedA"),
        QStringLiteral("exeMediaInside"),
        QStringLiteral("exeIncludeSounds"),
        QStringLiteral("exeOptionTimeLimit"),
        QStringLiteral("exeHideQuit"),
        QStringLiteral("exeOptionMore"),
        QStringLiteral("exeNoAnonymous"),
        QStringLiteral("exeTargetPath"),
        QStringLiteral("exeTitle"),
        QStringLiteral("exeNotice"),
        QStringLiteral("exeCopyright"),
        QStringLiteral("exeOptionModes"),
        QStringLiteral("exeLogo"),
        QStringLiteral("exeLogoPath"),
        QStringLiteral("exeHideHelp"),
        QStringLiteral("exeShowOptions"),
        QStringLiteral("exeShowWelcome"),
        QStringLiteral("exeTitleImage"),
        QStringLiteral("exeTitleImagePath"),
        QStringLiteral("exeOptionInvert"),
        QStringLiteral("exeOptionTraining"),
        QStringLiteral("exeDefaultCount"),
        QStringLiteral("exeInvertDefault"),
        QStringLiteral("exeOrder"),
        QStringLiteral("exeTrainingDefault"),
        QStringLiteral("exeTimeLimitDefault"),
        QStringLiteral("exeTimeLimitSeconds"),
        QStringLiteral("exeCustomWelcome"),
        QStringLiteral("exeWelcomeText"),
        QStringLiteral("exeShowResults"),
        QStringLiteral("exeRestartButton"),
        QStringLiteral("exeResultsButton"),
        QStringLiteral("exeHomeButton"),
        QStringLiteral("exeReservedB"),
        QStringLiteral("exeScoreDisplay"),
        QStringLiteral("exeCustomResults"),
        QStringLiteral("exeResultsText"),
        QStringLiteral("helpText"),
        QStringLiteral("resultsDestination"),
        QStringLiteral("resultsPath"),
        QStringLiteral("titleBackColour"),
        QStringLiteral("screenBackColour"),
        QStringLiteral("questionnaireBackColour"),
        QStringLiteral("titleColour"),
        QStringLiteral("textColour"),
        QStringLiteral("soundEnd"),
        QStringLiteral("soundWelcome"),
        QStringLiteral("soundWon"),
        QStringLiteral("soundLost"),
        QStringLiteral("soundTimeUp"),
        QStringLiteral("resultsMail"),
        QStringLiteral("resultsProfile"),
        QStringLiteral("resultsPassword"),
        // 8 reserved lines
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("docTitle"),
        QStringLiteral("subject"),
        QStringLiteral("author"),
        QStringLiteral("responsible"),
        QStringLiteral("company"),
    };
    return header;
}

// Earlier layouts have no reserved lines; each lost a few items of its successor.
QStringList headerF()
{
    // Besides the eleven fields named here the empty names go too, and for good: layouts E to B
    // start from this result.
    return withoutNames(currentHeader(),
                        {QStringLiteral("printAnswerKey"), QStringLiteral("paperTestType"),
                         QStringLiteral("printMargins"), QStringLiteral("printCommentLines"),
                         QStringLiteral("printInverted"), QStringLiteral("statementText"),
                         QStringLiteral("printStatement"), QStringLiteral("printQuestionsPerTheme"),
                         QStringLiteral("printLogo"), QStringLiteral("printLogoPath"),
                         QStringLiteral("webUseSubfolder")});
}

QStringList headerE()
{
    // The three belong to the standalone items, so layouts D, C and B lack them as well.
    return withoutNames(headerF(),
                        {QStringLiteral("exeOptionMore"), QStringLiteral("exeNoAnonymous"),
                         QStringLiteral("exeInvertDefault")});
}

QStringList headerD()
{
    // The two exeMode items removed lie in the part that layouts C and B take over, which leaves
    // four exeMode items there.
    return withoutNames(headerE(),
                        {QStringLiteral("webShowOptionsPage"), QStringLiteral("exeModeHangman"),
                         QStringLiteral("exeModeJumbledLetters")});
}

// Layout C: the two counts and the standalone and summary items of layout D, without the help
// text (no view flags, tolerance, cell font or web options yet).
QStringList headerC()
{
    const QStringList d = headerD();
    // The first part is lastTheme and lastResource; the second runs from exeModeMultipleChoice to
    // the end, which skips the view, font and web items between them. The start is looked up by
    // name, so that field must stay in layout D and remain the first of the standalone items.
    QStringList c = d.mid(0, 2) + d.mid(d.indexOf(QStringLiteral("exeModeMultipleChoice")));
    // This field lies inside the tail just taken, between exeResultsText and resultsDestination,
    // so it needs a removal of its own.
    c.removeAll(QStringLiteral("helpText"));
    return c;
}

// Layout B: the first eighteen items of layout C (up to the copyright) and its summary.
QStringList headerB()
{
    const QStringList c = headerC();
    // The eighteen are the two counts, four exeMode items, eight items from exeOptionThemes to
    // exeHideQuit, and four from exeTargetPath to exeCopyright. With the last five, docTitle to
    // company, layout B has 23 names. Both numbers rest on positions: a field added to layout C
    // before exeCopyright or after docTitle would change what B holds.
    return c.mid(0, 18) + c.mid(c.size() - 5);
}

QStringList headerA()
{
    // Not a single run of layout B: exeTitle and exeCopyright are here, but exeNotice, which
    // stands between them there, is not. Changes to the other headers do not reach this list.
    return {
        QStringLiteral("lastTheme"),     QStringLiteral("lastResource"),
        QStringLiteral("exeTargetPath"), QStringLiteral("exeTitle"),
        QStringLiteral("exeCopyright"),  QStringLiteral("docTitle"),
        QStringLiteral("subject"),       QStringLiteral("author"),
        QStringLiteral("responsible"),   QStringLiteral("company"),
    };
}

const QList<FileLayout> &allLayouts()
{
    // The order must be that of FileLayoutId, because layout() uses the id as an index. Only A and
    // B have block formats of their own; the layouts from C on differ in their headers alone.
    static const QList<FileLayout> layouts = {
        {FileLayoutId::A, QStringLiteral("A"), headerA(), FileLayout::Blocks::A},
        {FileLayoutId::B, QStringLiteral("B"), headerB(), FileLayout::Blocks::B},
        {FileLayoutId::C, QStringLiteral("C"), headerC(), FileLayout::Blocks::Full},
        {FileLayoutId::D, QStringLiteral("D"), headerD(), FileLayout::Blocks::Full},
        {FileLayoutId::E, QStringLiteral("E"), headerE(), FileLayout::Blocks::Full},
        {FileLayoutId::F, QStringLiteral("F"), headerF(), FileLayout::Blocks::Full},
        {FileLayoutId::Current, QStringLiteral("1.5.287"), currentHeader(),
         FileLayout::Blocks::Full},
    };
    return layouts;
}

} // namespace

const FileLayout &layout(FileLayoutId id)
{
    // FileLayoutId::A is 0 and Current is 6, the last entry. The reference points into a static
    // table, so callers may keep it.
    return allLayouts()[int(id)];
}

const FileLayout &currentLayout()
{
    return layout(FileLayoutId::Current);
}

FileKind classifyFile(const QString &product, const QString &version)
{
    // A second line without any digit is no version of ours: such a file is refused as foreign
    // rather than read as the oldest layout.
    const bool hasVersion =
        std::any_of(version.begin(), version.end(), [](QChar c) { return c.isDigit(); });
    // An empty version has no digit either and ends here.
    if (!hasVersion)
        return FileKind::Foreign;
    const double v = versionNumber(version);
    // Tested before the product name, so an early file is accepted whatever its first line says:
    // 1005286 is still Earlier, while 1005287 goes on to the checks below.
    if (v <= kLastEarlierVersion)
        return FileKind::Earlier;
    // Upper and lower case in the product name do not matter. A version equal to this program's
    // own passes; only a greater one is foreign.
    if (product.compare(productName(), Qt::CaseInsensitive) != 0 ||
        v > versionNumber(productVersion()))
        return FileKind::Foreign;
    return FileKind::Current;
}

// Each bound is inclusive and the tests go upwards, so the first that holds gives the layout:
// 1003219 is above 1003218 but within 1003221, which makes it layout D. The tests must stay in
// ascending order, or a newer layout would catch the older versions.
const FileLayout &layoutForVersion(double version)
{
    // The newest version of each earlier layout.
    if (version <= 1001112)
        return layout(FileLayoutId::A);
    if (version <= 1002170)
        return layout(FileLayoutId::B);
    if (version <= 1003218)
        return layout(FileLayoutId::C);
    if (version <= 1003221)
        return layout(FileLayoutId::D);
    if (version <= 1003262)
        return layout(FileLayoutId::E);
    if (version <= kLastEarlierVersion)
        return layout(FileLayoutId::F);
    // Versions newer than this program end here too; it is classifyFile() that marks those as
    // foreign.
    return currentLayout();
}

} // namespace kv
