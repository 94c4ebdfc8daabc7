#include "core/cp1252.h"

#include <QTest>

using namespace kv;

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteSurvivesARoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = cp1252::decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(cp1252::encode(text), all);
        QSet<char16_t> distinct;
        for (const QChar c : text)
            distinct.insert(c.unicode());
        QCOMPARE(distinct.size(), 256);
    }

    void mapsTheWindowsCharacters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("right single quote") << 0x92 << 0x2019;
        QTest::newRow("oe ligature") << 0x9C << 0x0153;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("undefined 0x81 stays a control") << 0x81 << 0x0081;
        QTest::newRow("é") << 0xE9 << 0x00E9;
        QTest::newRow("no-break space") << 0xA0 << 0x00A0;
    }
    void mapsTheWindowsCharacters()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(cp1252::toUnicode(uchar(byte)).unicode()), unicode);
        QCOMPARE(cp1252::codeOf(QChar(char16_t(unicode))), byte);
    }

    void charactersOutsideTheCodePageBecomeQuestionMarks()
    {
        const QString text = QStringLiteral("α€✓") + QChar(0x00E9);
        QCOMPARE(cp1252::encode(text), QByteArray("?\x80?\xE9"));
        QCOMPARE(cp1252::codeOf(QChar(0x03B1)), -1);
        QVERIFY(!cp1252::canEncode(text));
        QVERIFY(cp1252::canEncode(QStringLiteral("Œuvre à l'été")));
    }
};

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
