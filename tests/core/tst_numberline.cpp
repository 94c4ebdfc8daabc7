/*
 * Checks how numbers are read from and written to lines of text: lenient reading, rounding into a
 * typed field, and the two written forms. A slot ending in _data fills a table, and Qt Test runs
 * the slot of the same name once for every row, which QFETCH picks up by column name. Dotted
 * version texts, turned into one number that can be compared, are covered last.
 */
#include "core/numberline.h"
#include "core/versionnumber.h"

#include <QTest>

using namespace kv;

class TestNumberLine : public QObject
{
    Q_OBJECT

private slots:
    void readsLikeTheFileReaders_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("value");
        QTest::newRow("sign-position form") << QStringLiteral(" 20") << 20.0;
        QTest::newRow("print form") << QStringLiteral(" 500 ") << 500.0;
        QTest::newRow("negative") << QStringLiteral("-1") << -1.0;
        // Blanks between digits are skipped and do not end the number, so "0 12" reads as 012,
        // which is 12.
        QTest::newRow("blanks between digits") << QStringLiteral("0 12") << 12.0;
        QTest::newRow("tab and blanks") << QStringLiteral("\t 1 6 777 215") << 16777215.0;
        QTest::newRow("decimal point") << QStringLiteral(" 2.5") << 2.5;
        QTest::newRow("no leading zero") << QStringLiteral(" .5") << 0.5;
        QTest::newRow("stops at a letter") << QStringLiteral("12abc3") << 12.0;
        QTest::newRow("second point stops") << QStringLiteral("1.2.3") << 1.2;
        QTest::newRow("comma is not a separator") << QStringLiteral("3,7") << 3.0;
        QTest::newRow("no digits") << QStringLiteral("abc") << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("only a sign") << QStringLiteral("-") << 0.0;
        // What signForm() writes for a large or small value reads back.
        QTest::newRow("exponent") << numberline::signForm(2.22222222222222e+74)
                                  << 2.22222222222222e+74;
        QTest::newRow("negative exponent") << QStringLiteral("-1.5E-3") << -0.0015;
        // An exponent mark with no digits after it is dropped, and the 12 read before it stands.
        QTest::newRow("exponent without digits") << QStringLiteral(" 12e") << 12.0;
        // A value too large for a double is expected as 0, not as infinity.
        QTest::newRow("beyond a double") << QStringLiteral(" 1e999") << 0.0;
    }
    void readsLikeTheFileReaders()
    {
        QFETCH(QString, line);
        QFETCH(double, value);
        // QCOMPARE allows doubles a tiny relative difference, but where 0 is expected only an
        // exact zero passes.
        QCOMPARE(numberline::read(line), value);
    }

    // The halves tell the rounding rules apart: 2.5 must give 2, where rounding up would give 3,
    // and 3.5 must give 4, where cutting off would give 3.
    void fitsRoundingHalfToEven()
    {
        qint16 small = 7;
        QVERIFY(numberline::readInto(u"2.5", small));
        QCOMPARE(small, qint16(2));
        QVERIFY(numberline::readInto(u"3.5", small));
        QCOMPARE(small, qint16(4));
        QVERIFY(numberline::readInto(u"-2.5", small));
        QCOMPARE(small, qint16(-2));

        // Values the field cannot hold leave it unchanged.
        QVERIFY(!numberline::readInto(u"70000", small));
        QCOMPARE(small, qint16(-2));
        quint8 byte = 9;
        QVERIFY(!numberline::readInto(u"256", byte));
        QVERIFY(!numberline::readInto(u"-1", byte));
        QCOMPARE(byte, quint8(9));
        // The range is judged after rounding: 255.4 is above the largest quint8 but rounds to 255,
        // which fits.
        QVERIFY(numberline::readInto(u"255.4", byte));
        QCOMPARE(byte, quint8(255));

        double fraction = 0;
        QVERIFY(numberline::readInto(u" .25", fraction));
        QCOMPARE(fraction, 0.25);
    }

    void writesBothForms()
    {
        // The blank takes the place of the minus sign, so 1 and -1 come out equally wide.
        QCOMPARE(numberline::signForm(1LL), QStringLiteral(" 1"));
        QCOMPARE(numberline::signForm(-1LL), QStringLiteral("-1"));
        QCOMPARE(numberline::signForm(0LL), QStringLiteral(" 0"));
        QCOMPARE(numberline::printForm(500), QStringLiteral(" 500 "));
        QCOMPARE(numberline::signForm(0.5), QStringLiteral(" .5"));
        QCOMPARE(numberline::signForm(-1.25), QStringLiteral("-1.25"));
        QCOMPARE(numberline::signForm(3.0), QStringLiteral(" 3"));
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("current") << QStringLiteral("1.5.297") << 1005297.0;
        QTest::newRow("last F") << QStringLiteral("1.5.286") << 1005286.0;
        QTest::newRow("first current") << QStringLiteral("1.5.287") << 1005287.0;
        QTest::newRow("two-digit parts") << QStringLiteral("1.10.20") << 1010020.0;
        // Parts are joined as text, with shorter ones after the first padded to three digits: 1,
        // 1000 and 001 give 11000001. Multiplying by thousands and adding would give 2000001.
        QTest::newRow("four-digit part used as it is") << QStringLiteral("1.1000.1") << 11000001.0;
        QTest::newRow("two parts") << QStringLiteral("1.5") << 1005.0;
        // An empty part is left out, not padded: 1 and 007 give 1007, where 1, 000 and 007 would
        // give 1000007.
        QTest::newRow("empty part") << QStringLiteral("1..7") << 1007.0;
        QTest::newRow("not a version") << QStringLiteral("abc") << 0.0;
    }
    void versionNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(versionNumber(text), value);
    }
};

// This main creates a QCoreApplication, so the tests need no display. The .moc include below it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestNumberLine)
#include "tst_numberline.moc"
