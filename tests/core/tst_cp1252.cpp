/*
 * Checks the code page 1252 conversions in both directions, then the reading of user text whose
 * encoding must be detected. Qt Test runs the private slots in order, and a slot ending in _data
 * fills the table from which its namesake fetches one row per run. Only the file test touches the
 * disk, in a temporary folder of its own.
 */
#include "core/cp1252.h"
#include "core/usertext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteSurvivesARoundTrip()
    {
        QByteArray all;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
        // would not end.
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
        // Code page 1252 assigns no character to 0x81; mapping it to U+0081 lets the byte survive
        // a round trip.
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
        // One byte per character: α and ✓ have no code and give 0x3F, € gives 0x80 and é gives
        // 0xE9.
        QCOMPARE(cp1252::encode(text), QByteArray("?\x80?\xE9"));
        QCOMPARE(cp1252::codeOf(QChar(0x03B1)), -1);
        QVERIFY(!cp1252::canEncode(text));
        QVERIFY(cp1252::canEncode(QStringLiteral("Œuvre à l'été")));
    }

    // Text that users bring from their editors: UTF-8 from Linux, the suite's code page 1252.
    void userTextIsDecodedByItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The literal is split because c and e are hex digits, which would otherwise extend the
        // \xa8 escape.
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xa8"
                                             "ce")
                               << u"Grèce"_qs;
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xef\xbb\xbf"
                                                           "\xc3\xa9t\xc3\xa9")
                                             << u"été"_qs;
        // 0xE8 followed by a plain c is not valid UTF-8, so the bytes are read as 1252.
        QTest::newRow("code page 1252") << QByteArray("Gr\xe8"
                                                      "ce \x80")
                                        << u"Grèce €"_qs;
        // The length is explicit because the text holds zero bytes, where a plain C string would
        // end.
        QTest::newRow("UTF-16 little end") << QByteArray("\xff\xfe"
                                                         "G\0\xe8\0",
                                                         6)
                                           << u"Gè"_qs;
        QTest::newRow("plain ASCII") << QByteArray("Paris") << u"Paris"_qs;
    }

    void userTextIsDecodedByItsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(kv::decodeUserText(bytes), text);
    }

    void userTextFileIsARegularFile()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!kv::readUserTextFile(dir.path(), 100, &error));
        QVERIFY(!error.isEmpty());
        QFile file(dir.filePath(u"texte.txt"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Gr\xc3\xa8"
                   "ce et Rome");
        // Closing flushes Qt's write buffer, so the reads below find all 14 bytes.
        file.close();
        QCOMPARE(kv::readUserTextFile(file.fileName(), 100).value_or(QString()),
                 u"Grèce et Rome"_qs);
        // Cut in the middle of a character, the rest reads as code page 1252.
        QCOMPARE(kv::readUserTextFile(file.fileName(), 3).value_or(QString()), u"GrÃ"_qs);
    }
};

// Needs no display: the tests run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
