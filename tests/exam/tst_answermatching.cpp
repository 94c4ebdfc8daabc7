/*
 * Fixes which answers count as right under each mix of the four tolerances. A table gives the
 * expected and the given text, the flags and the verdict, and one test function runs
 * `answersMatch` on each row; a second test tries very long, unusual and empty texts.
 */
#include "exam/answermatching.h"

#include <QTest>

using namespace kv;

class TestAnswerMatching : public QObject
{
    Q_OBJECT

private slots:
    void judgesWithTheTolerance_data()
    {
        // The four flags stand in the order of the fields of `AnswerTolerance`. The names and
        // types here must agree with the `QFETCH` lines, and each row must fill all seven columns
        // in this order.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("ignoreAccents");
        QTest::addColumn<bool>("ignorePunctuation");
        QTest::addColumn<bool>("ignoreArticles");
        QTest::addColumn<bool>("match");
        QTest::newRow("defaults: case and accents")
            << u"ÉTÉ"_qs << u"ete"_qs << true << true << false << false << true;
        QTest::newRow("nothing ignored")
            << u"ÉTÉ"_qs << u"ete"_qs << false << false << false << false << false;
        QTest::newRow("accents without case")
            << u"été"_qs << u"ete"_qs << false << true << false << false << true;
        // One letter becomes two, so the texts can match although their lengths differ.
        QTest::newRow("ligatures")
            << u"Œuvre Æ"_qs << u"oeuvre ae"_qs << true << true << false << false << true;
        // The accent flag alone turns ß into "ss"; case is not ignored here.
        QTest::newRow("eszett") << u"straße"_qs << u"strasse"_qs << false << true << false << false
                                << true;
        // Ø is a letter of its own, not an O with an accent to take off.
        QTest::newRow("kept letters")
            << u"Ø"_qs << u"O"_qs << true << true << false << false << false;
        QTest::newRow("articles") << u"le chat noir"_qs << u"chat noir"_qs << true << true << false
                                  << true << true;
        // The apostrophe goes with its article even though punctuation is kept.
        QTest::newRow("apostrophe article")
            << u"l'arbre"_qs << u"arbre"_qs << true << true << false << true << true;
        // Both words are articles. If an answer could be reduced to nothing, these two would be
        // equal and "le" would pass for "la".
        QTest::newRow("only an article")
            << u"la"_qs << u"le"_qs << true << true << false << true << false;
        QTest::newRow("tail of a listed word")
            << u"chat s"_qs << u"chat"_qs << true << true << false << true << true;
        // The list holds "Ihre" only with its capital, and words are looked up in lower case.
        QTest::newRow("ihre is kept")
            << u"ihre Katze"_qs << u"Katze"_qs << false << false << false << true << false;
        QTest::newRow("Ihre is kept")
            << u"Ihre Katze"_qs << u"Katze"_qs << false << false << false << true << false;
        QTest::newRow("ihr is dropped")
            << u"ihr Haus"_qs << u"Haus"_qs << false << false << false << true << true;
        QTest::newRow("words joined")
            << u"chat noir"_qs << u"chatnoir"_qs << true << true << false << true << true;
        QTest::newRow("punctuation with case")
            << u"New-York !"_qs << u"newyork"_qs << true << true << true << false << true;
        // The hyphen, space and mark go, but "NewYork" still differs from "newyork" by its
        // capitals.
        QTest::newRow("punctuation without case")
            << u"New-York !"_qs << u"newyork"_qs << false << true << true << false << false;
        QTest::newRow("spaces are punctuation")
            << u"a b"_qs << u"ab"_qs << true << true << true << false << true;
        QTest::newRow("curly quotes")
            << u"«Paris»"_qs << u"Paris"_qs << true << true << true << false << true;
    }
    void judgesWithTheTolerance()
    {
        QFETCH(QString, expected);
        QFETCH(QString, given);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, ignoreAccents);
        QFETCH(bool, ignorePunctuation);
        QFETCH(bool, ignoreArticles);
        QFETCH(bool, match);
        const AnswerTolerance tolerance{ignoreCase, ignoreAccents, ignorePunctuation,
                                        ignoreArticles};
        QCOMPARE(answersMatch(expected, given, tolerance), match);
    }

    void anyTextIsJudged()
    {
        const AnswerTolerance all{true, true, true, true};
        // Each é must meet an E, which takes both the case and the accent flag, over 100,000
        // letters.
        const QString huge(100000, u'é');
        QVERIFY(answersMatch(huge, QString(100000, u'E'), all));
        // The two signs share their first UTF-16 unit and differ in the second. Dropping them as
        // punctuation would leave two empty texts, which match.
        QVERIFY(!answersMatch(u"😀"_qs, u"😃"_qs, all));
        // An answer of punctuation alone is reduced to nothing and so equals an empty expected
        // text.
        QVERIFY(answersMatch(QString(), u"!?."_qs, all));
    }
};

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestAnswerMatching)
#include "tst_answermatching.moc"
