/*
 * Checks that an RTF string written from a document reads back as the same document. The
 * table-driven tests build a Document by hand or read one from a damaged string, pass it through
 * write() and read(), and compare the two with sameDocument(). The later tests start from a
 * QTextDocument instead, so that toRtf(), loadRtf() and fromTextDocument() are covered as well.
 * Each test builds its own data and none depends on another having run.
 */
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textdocumentbridge.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace kv;
using namespace kv::rtf;

namespace {

// Sizes are in half points, so 20 stands for 10 points. A colour of -1 means none is set, while 0
// is an explicit black: both store 0 in colour and only hasColour tells them apart.
CharFormat format(const QString &font, int halfPoints, bool bold = false, bool italic = false,
                  bool underline = false, bool strike = false, int colour = -1)
{
    CharFormat f;
    f.fontName = font;
    f.halfPoints = halfPoints;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.strikeOut = strike;
    f.hasColour = colour >= 0;
    f.colour = colour >= 0 ? unsigned(colour) : 0;
    return f;
}

// The comparison includes how the text is cut into runs: "ab" in one run differs from "a" and "b"
// in two runs of the same format.
bool sameDocument(const Document &a, const Document &b)
{
    if (a.paragraphs.size() != b.paragraphs.size())
        return false;
    for (qsizetype p = 0; p < a.paragraphs.size(); ++p) {
        const Paragraph &x = a.paragraphs[p];
        const Paragraph &y = b.paragraphs[p];
        // The run counts are compared here, before the inner loop, which indexes the runs of both
        // paragraphs with the same r.
        if (x.alignment != y.alignment || x.runs.size() != y.runs.size() ||
            x.leftIndent != y.leftIndent || x.firstLineIndent != y.firstLineIndent)
            return false;
        for (qsizetype r = 0; r < x.runs.size(); ++r)
            if (x.runs[r].text != y.runs[r].text || !(x.runs[r].format == y.runs[r].format))
                return false;
    }
    return true;
}

} // namespace

// Lets QTest carry a Document in a QVariant for the data column and QFETCH. The macro has to stand
// outside any namespace, hence the full name.
Q_DECLARE_METATYPE(kv::rtf::Document)

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatItWrites_data()
    {
        QTest::addColumn<Document>("document");
        const CharFormat arial = format(u"Arial"_qs, 20);
        QTest::newRow("typed answer")
            << Document{{Paragraph{Alignment::Left, {Run{u"Paris"_qs, arial}}}}};
        QTest::newRow("formats and colours") << Document{{
            Paragraph{Alignment::Centre,
                      {Run{u"Titre "_qs,
                           format(u"Times New Roman"_qs, 36, true, false, false, false, 0xC00000)},
                       Run{u"souligné"_qs, format(u"Arial"_qs, 24, false, true, true)}}},
            Paragraph{
                Alignment::Right,
                {Run{u"barré"_qs, format(u"Arial"_qs, 16, false, false, false, true, 0x008000)}}},
            Paragraph{Alignment::Justify, {}},
            Paragraph{Alignment::Left, {Run{u"fin"_qs, arial}}},
        }};
        // Braces and backslashes are RTF syntax and must come back as text. The emoji lies outside
        // the 16-bit range, so it takes two QChars in the string.
        QTest::newRow("special characters") << Document{{Paragraph{
            Alignment::Left,
            {Run{u"{accolades} \\ barre, tab\tligne"_qs + QChar(0x2028) + u"€ œ é ’ α ∑ ♥ 😀 "_qs,
                 arial}}}}};
        // RTF swallows one blank after a control word as its delimiter, so a run that begins with
        // blanks loses one unless the writer emits a delimiter of its own.
        QTest::newRow("leading blanks")
            << Document{{Paragraph{Alignment::Left,
                                   {Run{u"  deux blancs"_qs, arial},
                                    Run{u" puis gras"_qs, format(u"Arial"_qs, 20, true)}}}}};
        // The negative first line indent counts from the left indent: the bullet starts at 720 -
        // 360 = 360 and the following lines at 720.
        QTest::newRow("bulleted line")
            << Document{{Paragraph{Alignment::Left, {Run{u"\u2022\tQuitter"_qs, arial}}, 720, -360},
                         Paragraph{Alignment::Left, {Run{u"fin"_qs, arial}}}}};
        // An unescaped brace in the name would open or close a group inside the font table.
        QTest::newRow("font with braces") << Document{
            {Paragraph{Alignment::Left, {Run{u"x"_qs, format(u"Police {bizarre}"_qs, 20)}}}}};
    }
    void readsBackWhatItWrites()
    {
        QFETCH(Document, document);
        const QString rtf = write(document);
        QVERIFY(!rtf.contains(u'\r') && !rtf.contains(u'\n'));
        QVERIFY(isRichText(rtf));
        for (const QChar c : rtf)
            QVERIFY2(c.unicode() < 0x80, "only ASCII is written");
        QVERIFY(sameDocument(read(rtf), document));
        QCOMPARE(plainText(rtf), plainText(document));
    }

    // Only damaged input puts a tab or a line break into a font name; whatever the reader makes
    // of it must be written so that it reads back the same.
    void hostileFontNamesReadBackTheSame_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("fontName");
        // Closes the font table, writes one x in font 0 and closes the document. Each row below
        // leaves exactly those two groups open.
        const QString text = u"}\\f0 x}"_qs;
        QTest::newRow("tab") << u"{\\rtf1{\\fonttbl{\\f0 Ar\\tab ial;}"_qs + text << u"Arial"_qs;
        QTest::newRow("line break")
            << u"{\\rtf1{\\fonttbl{\\f0 Ari\\line al;}"_qs + text << u"Arial"_qs;
        QTest::newRow("raw CR LF")
            << u"{\\rtf1{\\fonttbl{\\f0 Cou\r\nrier;}"_qs + text << u"Courier"_qs;
        // \'0a and \'0d are the line feed and carriage return given as hex bytes, so the b and c
        // after them belong to the name. Each becomes a blank here, whereas the raw CR LF of the
        // row above vanishes.
        QTest::newRow("hex control")
            << u"{\\rtf1{\\fonttbl{\\f0 A\\'0ab\\'0dc;}"_qs + text << u"A b c"_qs;
    }
    void hostileFontNamesReadBackTheSame()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, fontName);
        const Document first = read(rtf);
        // value(0) yields a default object for an empty list, so a read that finds no paragraph or
        // run fails the comparison instead of indexing out of range.
        QCOMPARE(first.paragraphs.value(0).runs.value(0).format.fontName, fontName);
        QVERIFY(sameDocument(read(write(first)), first));
        // A name handed to the writer with such characters is written as the reader gives it.
        const Document typed{
            {Paragraph{Alignment::Left, {Run{u"x"_qs, format(u"Ar\tial;\n"_qs, 20)}}}}};
        // The tab turns into a blank, and the semicolon, which ends a font table entry in RTF, is
        // dropped along with the line break.
        QCOMPARE(read(write(typed)).paragraphs[0].runs[0].format.fontName, u"Ar ial"_qs);
    }

    void typedCellReadsAsItsText()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat f;
        f.setFontFamilies({u"Arial"_qs});
        f.setFontPointSize(10);
        cursor.insertText(u"Paris"_qs, f);
        const QString rtf = toRtf(document);
        QCOMPARE(plainText(rtf), u"Paris"_qs);
    }

    void bridgeKeepsFormattingBothWays()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        QTextCharFormat bold;
        bold.setFontFamilies({u"Verdana"_qs});
        bold.setFontPointSize(18);
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(QColor(0, 0, 255));
        cursor.insertText(u"Capitale"_qs, bold);
        QTextCharFormat plain;
        plain.setFontFamilies({u"Arial"_qs});
        plain.setFontPointSize(10);
        plain.setFontStrikeOut(true);
        cursor.insertText(u" barrée α"_qs, plain);
        // Passing a fresh block format matters: without one the new paragraph would inherit the
        // centring of the first.
        cursor.insertBlock(QTextBlockFormat());
        plain.setFontStrikeOut(false);
        plain.setFontItalic(true);
        cursor.insertText(u"suite"_qs, plain);

        const QString rtf = toRtf(document);
        QTextDocument again;
        loadRtf(again, rtf);
        QVERIFY(sameDocument(fromTextDocument(again), fromTextDocument(document)));
        QCOMPARE(again.toPlainText(), document.toPlainText());
        // Writing the reloaded document gives the identical string, so repeated loading and saving
        // does not make the text drift.
        QCOMPARE(toRtf(again), rtf);
        // The qualified call is needed because the new variable already hides the function read()
        // in its own initialiser. Before :: only namespaces and types are looked up, so the string
        // named rtf does not get in the way.
        const Document read = rtf::read(rtf);
        QCOMPARE(read.paragraphs[0].alignment, Alignment::Centre);
        QVERIFY(read.paragraphs[0].runs[0].format.bold);
        QCOMPARE(read.paragraphs[0].runs[0].format.colour, 0x0000FFu);
        // 18 points make 36 half points.
        QCOMPARE(read.paragraphs[0].runs[0].format.halfPoints, 36);
        QVERIFY(read.paragraphs[0].runs[1].format.strikeOut);
        QVERIFY(read.paragraphs[1].runs[0].format.italic);
    }
};

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
