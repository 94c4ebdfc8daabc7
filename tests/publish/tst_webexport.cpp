/*
 * Exports small questionnaires to web pages and compares what lands on disk with the expected
 * names and markup, after checking the text helpers on their own. The page tests follow one path:
 * a PublishFixture supplies the questionnaire `q`, the test sets rows, selected themes and web
 * settings, exportWebPages writes, and the WebExport it returns tells where to look. The settings
 * have to be in place before the export call. Each page test builds its own fixture, so none
 * depends on what another one left behind.
 */
#include "core/cp1252.h"
#include "exam/randomsource.h"
#include "model/questionnairefile.h"
#include "publish/htmltext.h"
#include "publish/optionsloader.h"
#include "publish/rtfhtml.h"
#include "publish/webexport.h"
#include "publishfixture.h"
#include "support/filebytes.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace kv;

namespace {

// Fills theme `theme` with `rows` rows of distinct questions and answers.

QString page(const WebExport &result, const QString &name)
{
    // The bytes are decoded as code page 1252 before any comparison: read as UTF-8, an accented
    // letter of a page would not match the literals below. `name` is relative to the folder the
    // export reports, which may be a subfolder of the one asked for.
    return cp1252::decode(test::fileBytes(result.folder + u'/' + name));
}

} // namespace

// Qt Test runs the private slots in their order of declaration. A slot whose name ends in "_data"
// fills the table of the slot it is named after, which then runs once per row; the names given to
// addColumn must match those in QFETCH, and a mismatch shows only at run time.
class TestWebExport : public QObject
{
    Q_OBJECT

private slots:
    void rtfBecomesHtml_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("formatted");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain text escaped")
            << u"a < b & \"c\""_qs << true << u"a &lt; b &amp; &quot;c&quot;"_qs;
        // Without formatting, both the bold and the closing paragraph mark go, and the bare word
        // is left.
        QTest::newRow("rich text, not formatted")
            << u"{\\rtf1\\ansi {\\b Paris}\\par }"_qs << false << u"Paris"_qs;
        // RTF counts font sizes in half points: \fs24 is 12 points, and at 96 pixels for 72 points
        // that makes 16 px. The blank after "\b0" only ends the control word, so no space is
        // expected between the two words; the last \par opens no empty paragraph.
        QTest::newRow("bold, italic, size")
            << u"{\\rtf1\\ansi\\pard\\plain\\fs24\\b Gras\\b0 \\i it\\par }"_qs << true
            << u"<span style=\"font-size: 16px\"><b>Gras</b></span><span style=\"font-size: 16px\"><i>it</i></span>"_qs;
        // With no \fs the RTF default of 24 half points applies, hence 16 px again. \pard drops
        // the centring, so only the first paragraph gets its own <p>.
        QTest::newRow("centred, two paragraphs, a tab")
            << u"{\\rtf1\\ansi\\pard\\qc Titre\\par\\pard a\\tab b\\par }"_qs << true
            << u"<p align=center><span style=\"font-size: 16px\">Titre</span></p><span style=\"font-size: 16px\">a&nbsp;b</span>"_qs;
        // Colour 0 is the empty entry before the first ";" of the table, so \cf1 takes the blue
        // one: 128 is 0x80, giving #000080. \'e9 is the byte 0xE9, an "é" in code page 1252.
        QTest::newRow("colour and font, code page escape")
            << u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue128;}\\pard\\f0\\cf1 \\'e9t\\'e9\\par }"_qs
            << true
            << u"<span style=\"font-size: 16px; font-family: 'Arial'; color: #000080\">été</span>"_qs;
        QTest::newRow("markup typed in rich text stays text")
            << u"{\\rtf1\\ansi\\pard </p><script>x()</script>\\par }"_qs << true
            << u"<span style=\"font-size: 16px\">&lt;/p&gt;&lt;script&gt;x()&lt;/script&gt;</span>"_qs;
    }
    void rtfBecomesHtml()
    {
        QFETCH(QString, cell);
        QFETCH(bool, formatted);
        QFETCH(QString, html);
        QCOMPARE(rtfToHtml(cell, formatted), html);
    }

    // No text can end its script string or its script element.
    void scriptStringsAndLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("apostrophe") << u"l'eau"_qs << u"'l\\u0027eau'"_qs;
        // An HTML parser looks for "</script" without regard to JavaScript quotes, so the angle
        // brackets must not appear as such. The slash alone ends nothing and stays.
        QTest::newRow("end of script") << u"</script>"_qs << u"'\\u003c/script\\u003e'"_qs;
        QTest::newRow("comment") << u"<!--"_qs << u"'\\u003c!--'"_qs;
        QTest::newRow("backslash and quote") << u"a\\\"b"_qs << u"'a\\\\\\u0022b'"_qs;
        // Older JavaScript takes U+2028 for the end of a line, which would break the string in
        // two.
        QTest::newRow("line separator") << QString(QChar(0x2028)) << u"'\\u2028'"_qs;
        QTest::newRow("accent") << u"é"_qs << u"'\\u00e9'"_qs;
    }
    void scriptStringsAndLinks()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(html::scriptString(text), literal);
        // These three checks use fixed inputs and simply repeat with each row. In a link, "é" goes
        // out as its two UTF-8 bytes, C3 A9, whatever the page's own encoding, and the slash stays
        // as the path separator.
        QCOMPARE(html::linkPath(u"images/mon drapeau é.png"_qs),
                 u"images/mon%20drapeau%20%C3%A9.png"_qs);
        QCOMPARE(html::attribute(u"\"'<>&"_qs), u"&quot;&#39;&lt;&gt;&amp;"_qs);
        // Omega has no place in code page 1252, so it becomes a numeric reference: 0x3A9 is 937.
        QCOMPARE(html::text(u"Ω"_qs), u"&#937;"_qs);
    }

    // A colour too light for its background is darkened just enough to be read.
    void coloursAreReadable()
    {
        const unsigned red = readableColour(0xFF0000, 0xFFFFFF);
        QVERIFY(red != 0xFF0000);
        // Colours are 0xRRGGBB, so the shift by 16 brings out the red byte. It must stay above
        // 0xB0, that is 176 of 255: a result darkened all the way to black would be readable too,
        // but would fail here.
        QVERIFY(((red >> 16) & 0xFF) > 0xB0); // still red
        QCOMPARE(readableColour(0x000080, 0xFFFFFF), 0x000080u);
        // On a black background a darker grey would only come closer to it, so the rule has to act
        // on dark colours as well; the check asks for a change and leaves its size open.
        QVERIFY(readableColour(0x202020, 0x000000) != 0x202020);
    }

    // Two themes, three per theme, multiple choice: two pages of three, the last ending on
    // "Terminer"; the third theme, with no row, has no page.
    void pagesPerThemeAndWordGame()
    {
        PublishFixture fixture;
        Questionnaire &q = fixture.q;
        fixture.fillTheme(0, 6, u"Capitales"_qs);
        fixture.fillTheme(1, 5, u"Fleuves"_qs);
        // The third theme is still selected below, so it is its lack of rows, and not the
        // selection, that must keep it from having a page.
        q.themes[2].rowCount = 0;
        q.printSelected = {};
        q.printSelected[0] = q.printSelected[1] = q.printSelected[2] = 1;
        q.settings.web.webQuestionsPerTheme = 3;
        q.settings.web.webQuizType = 0;
        // Which questions are drawn is left open: the checks rest on page counts, labels and
        // links, so they hold for any draw.
        ClockRandomSource random;
        WebExport result =
            exportWebPages(q, fixture.path(u"web"_qs), QStringLiteral(KV_SUITE_DIR), random);
        QCOMPARE(result.status, WebExport::Status::Written);
        // The folder asked for is "web", but the pages go into a subfolder of it, so later checks
        // start from result.folder.
        QCOMPARE(result.folder, fixture.path(u"web/Europe"_qs));
        QVERIFY(result.missing.isEmpty());
        QVERIFY(result.firstPage.endsWith(u"/quiz_bienvenue.htm"_qs));
        // The folders to put online with the pages, by their real names.
        QCOMPARE(result.folders.first(), u"images"_qs);
        // Two themes with three questions each make six, and three to a page fill quiz1 and quiz2.
        QVERIFY(!QFile::exists(result.folder + u"/quiz3.htm"_qs));
        const QString first = page(result, u"quiz1.htm"_qs);
        QVERIFY(!first.contains(u"action=\"\""_qs)); // an empty action is no valid address
        const QString second = page(result, u"quiz2.htm"_qs);
        // The search text stops before the closing quote of the name, so whatever follows "QCM1"
        // in it is counted too.
        QCOMPARE(first.count(u"type=\"checkbox\" name=\"QCM1"_qs), 3);
        QCOMPARE(second.count(u"type=\"checkbox\" name=\"QCM1"_qs), 3);
        QVERIFY(first.contains(u"value=\"Question suivante\""_qs));
        QVERIFY(second.contains(u"value=\"Terminer\""_qs));
        QVERIFY(second.contains(u"var PageSuivante = 'quiz_fin.htm'"_qs));
        QVERIFY(QFile::exists(result.folder + u"/images/logokv.gif"_qs));

        // Hangman: one page per question.
        q.settings.web.webQuizType = 4;
        // With neither a welcome page nor an options page in front, the first page to open becomes
        // quiz1.htm, as checked at the end of this test.
        q.settings.web.webShowWelcome = q.settings.web.webShowOptionsPage = 0;
        q.printSelected[1] = 0;
        // Only the first theme still has questions to give: five of its six rows are asked, one to
        // a page, so quiz5.htm is the last.
        q.settings.web.webQuestionsPerTheme = 5;
        result = exportWebPages(q, fixture.path(u"pendu"_qs), QStringLiteral(KV_SUITE_DIR), random);
        QCOMPARE(result.status, WebExport::Status::Written);
        QVERIFY(QFile::exists(result.folder + u"/quiz5.htm"_qs));
        QVERIFY(!QFile::exists(result.folder + u"/quiz6.htm"_qs));
        // A shorter export into the same folder leaves no page of the longer one.
        q.settings.web.webQuestionsPerTheme = 2;
        // The order of the two exports matters: the longer one must come first, so that quiz3.htm
        // to quiz5.htm are there to be removed.
        result = exportWebPages(q, fixture.path(u"pendu"_qs), QStringLiteral(KV_SUITE_DIR), random);
        QVERIFY(QFile::exists(result.folder + u"/quiz2.htm"_qs));
        QVERIFY(!QFile::exists(result.folder + u"/quiz3.htm"_qs));
        QVERIFY(result.firstPage.endsWith(u"/quiz1.htm"_qs));
        QVERIFY(page(result, u"quiz1.htm"_qs).contains(u"Essais restants :"_qs));
    }

    // Media are copied beside the pages and linked with "%20" for a space; nothing to draw
    // writes nothing; a page name that is a path is not one.
    void mediaNamesAndRefusals()
    {
        PublishFixture fixture;
        Questionnaire &q = fixture.q;
        // The file and the resource entry are renamed together; mediaReference(1) leads to entry
        // 1, whose file name must exist on disk for the copy.
        QVERIFY(QFile::rename(fixture.path(u"images/france.png"_qs),
                              fixture.path(u"images/mon drapeau.png"_qs)));
        q.resources[1].fileName = u"mon drapeau.png"_qs;
        fixture.fillTheme(0, 4, u"Capitales"_qs);
        q.themes[0].rows[0].question = mediaReference(1);
        q.printSelected = {};
        q.printSelected[0] = 1;
        q.settings.web.webQuizType = 1;
        // Four questions are asked of four rows, so the draw cannot leave out the row with the
        // picture.
        q.settings.web.webQuestionsPerTheme = 4;
        // Two levels up from web/Europe is the fixture's own folder, so a name used as it stands
        // would give dehors1.htm there. The pages are expected under the usual "quiz" name
        // instead, and the stray file is looked for below.
        q.settings.web.webPageName = u"../../dehors"_qs;
        ClockRandomSource random;
        const WebExport result =
            exportWebPages(q, fixture.path(u"web"_qs), QStringLiteral(KV_SUITE_DIR), random);
        QCOMPARE(result.status, WebExport::Status::Written);
        QVERIFY2(QFile::exists(result.folder + u"/quiz1.htm"_qs),
                 qPrintable(result.pages.join(u' ')));
        QVERIFY(QFile::exists(result.folder + u"/images/mon drapeau.png"_qs));
        QVERIFY(page(result, u"quiz1.htm"_qs).contains(u"src=\"images/mon%20drapeau.png\""_qs));
        QVERIFY(!QFile::exists(fixture.path(u"dehors1.htm"_qs)));

        // Only the selection changes, so it alone explains the refusal, which must leave not even
        // an empty target folder.
        q.printSelected = {};
        const WebExport none =
            exportWebPages(q, fixture.path(u"rien"_qs), QStringLiteral(KV_SUITE_DIR), random);
        QCOMPARE(none.status, WebExport::Status::TooFewQuestions);
        QVERIFY(!QFile::exists(fixture.path(u"rien"_qs)));
    }

    // A title used as the pages' subfolder is a file name: ".." or a "/" never leads elsewhere.
    void titleNamesASubfolderOnly_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("..") << u".."_qs << u"__"_qs;
        QTest::newRow(".") << u"."_qs << u"_"_qs;
        // Each of the three slashes becomes "_", while dots inside a longer name stay. Only a
        // title that is "." or ".." as a whole loses its dots, as in the rows above.
        QTest::newRow("barre") << u"a/../../b"_qs << u"a_.._.._b"_qs;
        QTest::newRow("contrôle") << (u"ligne"_qs + QChar(u'\n') + u"deux"_qs) << u"ligne_deux"_qs;
        QTest::newRow("accents") << u"Géographie été"_qs << u"Géographie été"_qs;
    }
    void titleNamesASubfolderOnly()
    {
        QFETCH(QString, title);
        QFETCH(QString, subfolder);
        PublishFixture fixture;
        Questionnaire &q = fixture.q;
        q.title = title;
        fixture.fillTheme(0, 4, u"Capitales"_qs);
        q.printSelected = {};
        q.printSelected[0] = 1;
        q.settings.web.webUseSubfolder = 1;
        q.settings.web.webQuestionsPerTheme = 4;
        ClockRandomSource random;
        const WebExport result =
            exportWebPages(q, fixture.path(u"web/classe"_qs), QStringLiteral(KV_SUITE_DIR), random);
        QCOMPARE(result.status, WebExport::Status::Written);
        QCOMPARE(result.folder, fixture.path(u"web/classe/"_qs) + subfolder);
        QVERIFY(QFile::exists(result.firstPage));
        // The parent folder is listed too: a title of ".." used as it stands would put the pages
        // straight into "web", beside "classe".
        QCOMPARE(QDir(fixture.path(u"web"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"classe"_qs});
    }

    // A failed export removes what it made: no folder of pictures is left without its pages.
    void failedExportLeavesNothingItMade()
    {
        PublishFixture fixture;
        Questionnaire &q = fixture.q;
        fixture.fillTheme(0, 4, u"Capitales"_qs);
        // The picture question gives the export something to copy besides its pages, so there is
        // something to take back when a page fails.
        q.themes[0].rows[0].question = mediaReference(1);
        q.printSelected = {};
        q.printSelected[0] = 1;
        q.settings.web.webQuizType = 1;
        q.settings.web.webQuestionsPerTheme = 4;
        q.settings.web.webUseSubfolder = 1;
        // The first question page cannot be written: a folder has its name.
        QVERIFY(QDir().mkpath(fixture.path(u"web/Europe/quiz1.htm"_qs)));
        QVERIFY(QDir().mkpath(fixture.path(u"web/Europe/sons"_qs))); // the user's, kept
        ClockRandomSource random;
        const WebExport result =
            exportWebPages(q, fixture.path(u"web"_qs), QStringLiteral(KV_SUITE_DIR), random);
        QCOMPARE(result.status, WebExport::Status::CannotWrite);
        QVERIFY(!result.error.isEmpty());
        // Both folders made by the test survive, including the one in the way, and no images
        // folder is left next to them.
        QCOMPARE(
            QDir(fixture.path(u"web/Europe"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{u"quiz1.htm"_qs, u"sons"_qs}));
    }

    // "&Charger..." takes the web options of another questionnaire file, and nothing of a file
    // of another product.
    void loadsWebOptionsOfAnotherQuestionnaire()
    {
        PublishFixture fixture;
        Questionnaire &q = fixture.q;
        q.settings.web.webQuestionsPerTheme = 7;
        q.settings.web.webQuizType = 3;
        q.settings.web.webPageName = u"examen"_qs;
        q.settings.web.webShowOptionsPage = 0;
        QVERIFY(saveQuestionnaire(q, fixture.path(u"Autre.kvf"_qs)));
        QuestionnaireSettings settings;
        QVERIFY(loadWebOptions(fixture.path(u"Autre.kvf"_qs), settings));
        QCOMPARE(settings.web.webQuestionsPerTheme, 7);
        QCOMPARE(settings.web.webQuizType, 3);
        QCOMPARE(settings.web.webPageName, u"examen"_qs);
        QCOMPARE(settings.web.webShowOptionsPage, 0);
        // This name differs from the first only by case. Where the file system ignores case it
        // replaces that file, which has been read by then.
        test::writeBytes(fixture.path(u"autre.kvf"_qs), "Autre produit\r\n9.9.9\r\n");
        QuestionnaireSettings untouched;
        QVERIFY(!loadWebOptions(fixture.path(u"autre.kvf"_qs), untouched));
        // A refused file must leave the caller's settings as they were, hence the comparison with
        // a newly built set.
        QCOMPARE(untouched.web.webQuestionsPerTheme,
                 QuestionnaireSettings().web.webQuestionsPerTheme);
    }

    // The theme table page: a document a checker accepts (doctype, charset), its rows, and its
    // pictures beside it.
    void themeTableIsAWholePage()
    {
        PublishFixture fixture;
        fixture.fillTheme(0, 3, u"Capitales"_qs);
        const QString path = fixture.path(u"table/capitales.htm"_qs);
        QVERIFY(QDir().mkpath(fixture.path(u"table"_qs)));
        QString error;
        QVERIFY2(exportThemeTable(fixture.q, 0, true, path, &error), qPrintable(error));
        const QString html = cp1252::decode(test::fileBytes(path));
        // startsWith also proves that nothing, such as a byte order mark, comes before the
        // doctype.
        QVERIFY(html.startsWith(u"<!DOCTYPE html>\r\n<html lang=\"fr\">"_qs));
        // Browsers read the label iso-8859-1 as windows-1252, which is why decoding with cp1252
        // above fits this declaration.
        QVERIFY(html.contains(u"charset=iso-8859-1"_qs));
        QVERIFY(html.contains(u"Capitales réponse 3"_qs));
        QVERIFY(!html.contains(u"action=\"\""_qs));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_MAIN(TestWebExport)
#include "tst_webexport.moc"
