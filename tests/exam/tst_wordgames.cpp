/*
 * Plays the hanged-man game and the word scrambler through their public calls. Each slot builds
 * its own games from an answer and its tolerances, guesses letters, then reads back the mask and
 * the tries left, so no slot depends on another. The scrambler takes its random source as an
 * argument, so one slot can pass it both a clock source and a scripted one.
 */
#include "exam/randomsource.h"
#include "exam/wordgames.h"

#include <QTest>

using namespace kv;

class TestWordGames : public QObject
{
    Q_OBJECT

private slots:
    void hangmanShowsPunctuationFromTheStart()
    {
        Hangman game(u"Jean-Paul II"_qs, {});
        QCOMPARE(game.mask(), u"####-#### ##"_qs);
        // The hyphen already shows in the mask, so guessing it costs nothing: five tries remain.
        QCOMPARE(game.guessLetter(u'-'), Hangman::Guess::Ignored);
        QCOMPARE(game.triesLeft(), 5);
        QCOMPARE(game.triesLabel(), u"5 essais restants"_qs);
    }

    void guessesRevealEveryFormOfALetter()
    {
        Hangman game(u"Été été"_qs, {});
        QCOMPARE(game.guessLetter(u'e'), Hangman::Guess::Found);
        QCOMPARE(game.mask(), u"É#é é#é"_qs);
        // Upper case counts as the same letter here, so E repeats e and takes no try.
        QCOMPARE(game.guessLetter(u'E'), Hangman::Guess::AlreadyTried);
        QCOMPARE(game.triesLeft(), 5);
        QCOMPARE(game.guessLetter(u't'), Hangman::Guess::Complete);
        QVERIFY(game.isSolved());
    }

    void fiveMissesLose()
    {
        Hangman game(u"chat"_qs, {});
        for (const QChar letter : u"xyzwv"_qs) {
            const Hangman::Guess guess = game.guessLetter(letter);
            // triesLeft() is read after the guess: four misses leave 4 to 1 and expect Missed, the
            // fifth leaves 0 and expects Lost.
            QCOMPARE(guess, game.triesLeft() == 0 ? Hangman::Guess::Lost : Hangman::Guess::Missed);
        }
        QCOMPARE(game.triesLeft(), 0);
        QCOMPARE(game.mask(), u"####"_qs);
        QVERIFY(!game.isSolved());
        Hangman last(u"a"_qs, {});
        for (int i = 0; i < 4; ++i)
            last.guessLetter(QChar(u'b' + i));
        QCOMPARE(last.triesLabel(), u"1 essai restant"_qs);
    }

    void caseCountsWhenNotIgnored()
    {
        Hangman game(u"Aa"_qs, AnswerTolerance{false, true, false, false});
        QCOMPARE(game.guessLetter(u'a'), Hangman::Guess::Found);
        QCOMPARE(game.mask(), u"#a"_qs);
    }

    void scramblesEveryWordAndKeepsTheSpaces()
    {
        ClockRandomSource random;
        for (int i = 0; i < 20; ++i) {
            const QString scrambled = scrambleAnswer(u"le petit  chat"_qs, random);
            const QStringList words = scrambled.split(u' ');
            // The double space yields an empty item at index 2, so three words split into four.
            QCOMPARE(words.size(), 4);
            QCOMPARE(words[2], QString());
            for (const auto &[word, original] :
                 {std::pair{words[0], u"le"_qs}, std::pair{words[1], u"petit"_qs},
                  std::pair{words[3], u"chat"_qs}}) {
                // Sorting the letters of both words compares their content whatever the order.
                QString a = word, b = original;
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                QCOMPARE(a, b);
            }
        }
        QCOMPARE(scrambleWord(u"a"_qs, random), u"a"_qs);
        // A source that always hits the same place gives up and returns the word.
        ScriptedRandomSource stuck{0.0};
        QCOMPARE(scrambleWord(u"abc"_qs, stuck), u"abc"_qs);
    }
};

QTEST_GUILESS_MAIN(TestWordGames)
#include "tst_wordgames.moc"
