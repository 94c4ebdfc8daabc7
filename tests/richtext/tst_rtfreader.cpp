/*
 * Checks the reader that turns RTF source into plain text or into a Document of paragraphs and
 * formatted runs. Text is obtained in two ways, straight from the source and from a Document
 * already read, and both must agree on every sample, sound or damaged. Formatting is then checked
 * run by run, including what ends with a group or a reset. Damaged and extremely nested input must
 * still give the text that can be read.
 */
#include "richtext/rtfreader.h"

#include <QTest>

using namespace kv;

namespace {
// The outer brace is left open, so each sample that uses the header adds its own closing brace.
// Font 0 is Arial and font 1 Times New Roman; the colour table starts with an empty entry, which
// makes red number 1 and green number 2.
const QString kHeader =
    uR"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
    uR"({\colortbl ;\red255\green0\blue0;\red0\green128\blue0;})"_qs;
}

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void plainTextIsWhatTheControlShows_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("line end written as a character")
            << uR"({\rtf1 a\u13?b\'0ac})"_qs << u"a\r\nb\r\nc"_qs;
        QTest::newRow("typed answer")
            << kHeader + uR"(\pard\f0\fs20 Paris\par })"_qs << u"Paris"_qs;
        QTest::newRow("no final mark") << uR"({\rtf1 Paris})"_qs << u"Paris"_qs;
        QTest::newRow("interior paragraph")
            << uR"({\rtf1 Paris\par Rome\par })"_qs << u"Paris\r\nRome"_qs;
        // Only the final paragraph mark is dropped: of the two here, the first still gives a line
        // end.
        QTest::newRow("empty last paragraph kept") << uR"({\rtf1 A\par\par })"_qs << u"A\r\n"_qs;
        QTest::newRow("line and tab") << uR"({\rtf1 a\line b\tab c})"_qs << u"a\r\nb\tc"_qs;
        QTest::newRow("hex escapes in 1252")
            << uR"({\rtf1 r\'e9ponse \'80 \'9c})"_qs << u"réponse € œ"_qs;
        QTest::newRow("unicode with fallback") << uR"({\rtf1 \u945?\u946\'3f x})"_qs << u"αβ x"_qs;
        // RTF writes the number as signed 16 bits: -3913 + 65536 = 61623, which is 0xF0B7.
        QTest::newRow("negative unicode") << uR"({\rtf1 \u-3913?})"_qs << QString(QChar(0xF0B7));
        QTest::newRow("uc0") << uR"({\rtf1\uc0 \u945 x})"_qs << u"αx"_qs;
        QTest::newRow("uc2") << uR"({\rtf1\uc2 \u945 ab x})"_qs << u"α x"_qs;
        QTest::newRow("literal symbols")
            << uR"({\rtf1 \{a\}\\b\~c})"_qs << u"{a}\\b"_qs + QChar(0xA0) + u"c"_qs;
        QTest::newRow("quotes and dashes")
            << uR"({\rtf1 \lquote x\rquote  \emdash  \bullet })"_qs << u"‘x’ — •"_qs;
        // A group opened with \* is skipped whole when its word is not known.
        QTest::newRow("ignorable destination")
            << uR"({\rtf1 {\*\generator Riched20;}{\*\unknown zz}ok})"_qs << u"ok"_qs;
        QTest::newRow("tables of the header") << kHeader + uR"(visible})"_qs << u"visible"_qs;
        QTest::newRow("style sheet and info")
            << uR"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}text})"_qs
            << u"text"_qs;
        QTest::newRow("picture skipped")
            << uR"({\rtf1 a{\pict\wmetafile8 0102abcdef}b})"_qs << u"ab"_qs;
        // The instruction of the field stays hidden and only its result is shown.
        QTest::newRow("field shows its result")
            << uR"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt lien}}})"_qs << u"lien"_qs;
        QTest::newRow("source line breaks ignored") << u"{\\rtf1 a\r\nb\n}"_qs << u"ab"_qs;
        // The first blank after \b0 ends the control word and the second belongs to the text.
        QTest::newRow("control word delimiter")
            << uR"({\rtf1\b gras\b0  normal})"_qs << u"gras normal"_qs;
        // The font decides what a code means: in Symbol, a is alpha, b7 a bullet and p is pi,
        // while the last a, back in Arial, is a plain letter.
        QTest::newRow("symbol font shows its own characters")
            << uR"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset2 Symbol;}}\f1 a\'b7p\f0 a})"_qs
            << u"α•πa"_qs;
        QTest::newRow("default help text")
            << uR"({\rtf1\ansi\ansicpg1252\deff0\deflang1036{\fonttbl{\f0\fswiss\fprq2\fcharset0 Arial;}{\f1\fnil\fcharset0 Times New Roman;}}\viewkind4\uc1\pard\f0\fs20 Cliquez sur le bouton \b Suivant\b0  une fois. \line Si\line\line\ul Astuce\ulnone  : \i x.\i0\f1\par})"_qs
            << u"Cliquez sur le bouton Suivant une fois. \r\nSi\r\n\r\nAstuce : x."_qs;
    }
    void plainTextIsWhatTheControlShows()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QCOMPARE(rtf::plainText(rtf), text);
        QCOMPARE(rtf::plainText(rtf::read(rtf)), text);
    }

    void recognisesRichText()
    {
        QVERIFY(rtf::isRichText(u"{\\rtf1 x}"));
        QVERIFY(rtf::isRichText(u"{\\RTF1 x}"));
        // The signature must be the very first thing in the text, though its letter case does not
        // matter.
        QVERIFY(!rtf::isRichText(u" {\\rtf1 x}"));
        QVERIFY(!rtf::isRichText(u"$@%01"));
    }

    void readsFormatting()
    {
        const rtf::Document doc = rtf::read(QString(
            kHeader +
            uR"(\pard\qc\f1\fs36\b\cf1 Titre\par\pard\plain\f0\fs20 a {\i b}\ul c\ulnone{\strike d}\cf2 e\par })"_qs));
        // The final \par closes the second paragraph without opening a third.
        QCOMPARE(doc.paragraphs.size(), 2);
        const rtf::Paragraph &title = doc.paragraphs[0];
        QCOMPARE(title.alignment, rtf::Alignment::Centre);
        QCOMPARE(title.runs.size(), 1);
        QCOMPARE(title.runs[0].text, u"Titre"_qs);
        QCOMPARE(title.runs[0].format.fontName, u"Times New Roman"_qs);
        // Sizes are kept in half points, as \fs gives them: 36 is 18 points.
        QCOMPARE(title.runs[0].format.halfPoints, 36);
        QVERIFY(title.runs[0].format.bold);
        QVERIFY(title.runs[0].format.hasColour);
        QCOMPARE(title.runs[0].format.colour, 0xFF0000u);

        const rtf::Paragraph &body = doc.paragraphs[1];
        QCOMPARE(body.alignment, rtf::Alignment::Left);
        QStringList texts;
        for (const rtf::Run &run : body.runs)
            texts.append(run.text);
        // A new run starts where the format changes. The blank after a is kept in its run.
        QCOMPARE(texts, (QStringList{u"a "_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}));
        QCOMPARE(body.runs[0].format.fontName, u"Arial"_qs);
        QCOMPARE(body.runs[0].format.halfPoints, 20);
        QVERIFY(!body.runs[0].format.bold);
        QVERIFY(!body.runs[0].format.hasColour);
        QVERIFY(body.runs[1].format.italic);
        QVERIFY(body.runs[2].format.underline);
        QVERIFY(body.runs[3].format.strikeOut);
        QVERIFY(!body.runs[3].format.underline);
        QCOMPARE(body.runs[4].format.colour, 0x008000u);
    }

    // The bullets of a symbol font come as Unicode bullets, drawn in the default font (the
    // symbol fonts here lack them and showed nothing).
    void symbolFontTextTakesTheDefaultFont()
    {
        const rtf::Document doc = rtf::read(
            uR"({\rtf1\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset2 Symbol;}}\f1\'b7\f0 a})"_qs);
        QCOMPARE(doc.paragraphs.size(), 1);
        // The bullet moves to Arial and so has the same format as the a after it, which lets both
        // share one run.
        QCOMPARE(doc.paragraphs[0].runs.size(), 1);
        QCOMPARE(doc.paragraphs[0].runs[0].text, u"\u2022a"_qs);
        QCOMPARE(doc.paragraphs[0].runs[0].format.fontName, u"Arial"_qs);
    }

    void damagedInputGivesWhatCouldBeRead_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("unclosed groups") << uR"({\rtf1 {\b abc)"_qs << u"abc"_qs;
        // Closing braces beyond those opened are ignored, and the text after them still counts.
        QTest::newRow("extra closing braces") << uR"({\rtf1 a}}}b})"_qs << u"ab"_qs;
        QTest::newRow("truncated hex") << uR"({\rtf1 a\'e)"_qs << u"a"_qs;
        // The escape mark is dropped but the two letters after it are kept as text.
        QTest::newRow("hex with bad digits") << uR"({\rtf1 a\'zzb})"_qs << u"azzb"_qs;
        QTest::newRow("lone backslash at end") << uR"({\rtf1 a\)"_qs << u"a"_qs;
        // \bin skips as many characters as it states; a count beyond the end takes the rest of the
        // text, and the negative one below skips nothing.
        QTest::newRow("huge bin") << uR"({\rtf1 a\bin99999999999999 bcd})"_qs << u"a"_qs;
        QTest::newRow("negative bin") << uR"({\rtf1 a\bin-5 b})"_qs << u"ab"_qs;
        // A character number out of range gives no character, yet its fallback b is still skipped,
        // which leaves a, a blank and c.
        QTest::newRow("huge parameter")
            << uR"({\rtf1\fs999999999999999999 a\u99999999999 b c})"_qs << u"a c"_qs;
        // A control word of 100000 letters is read to its end and ignored like any unknown word.
        QTest::newRow("endless control word")
            << u"{\\rtf1 \\"_qs + QString(100000, u'x') + u" ok}"_qs << u"ok"_qs;
        QTest::newRow("not rtf at all") << u"plain words"_qs << u"plain words"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void damagedInputGivesWhatCouldBeRead()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QCOMPARE(rtf::plainText(rtf), text);
        QCOMPARE(rtf::plainText(rtf::read(rtf)), text);
    }

    void deepNestingStaysBounded()
    {
        // Far deeper than one nested function call for each brace could be expected to go without
        // exhausting the stack. The text after the braces shows that the reader comes back out of
        // them all.
        const int depth = 200000;
        const QString rtf =
            u"{\\rtf1 "_qs + QString(depth, u'{') + u"deep"_qs + QString(depth, u'}') + u" end}"_qs;
        QCOMPARE(rtf::plainText(rtf), u"deep end"_qs);
        QCOMPARE(rtf::plainText(rtf::read(rtf)), u"deep end"_qs);
    }
};

QTEST_GUILESS_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
