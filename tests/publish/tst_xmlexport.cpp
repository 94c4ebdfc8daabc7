#include "model/questionnaire.h"
#include "publish/xmlexport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace kv;

namespace {

// The values of every QUESTION and ANSWER element, read back by Qt's XML parser.
QStringList parsedValues(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    QStringList values;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && (reader.name() == u"QUESTION" ||
                                        reader.name() == u"ANSWER" || reader.name() == u"THEME"))
            values << reader.attributes().value(QStringLiteral("NAME")).toString();
    }
    if (reader.hasError()) {
        qWarning("%s", qPrintable(reader.errorString()));
        return {u"<illisible>"_qs};
    }
    return values;
}

} // namespace

class TestXmlExport : public QObject
{
    Q_OBJECT

private slots:
    void themeWithoutRowsGivesSevenLines()
    {
        Questionnaire q;
        q.makeBlank();
        QCOMPARE(xmlExportBytes(q),
                 QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
                            "\r\n"
                            "<KV FILEFORMAT=\"1\">\r\n"
                            "\r\n"
                            "  <THEME NAME=\"Examen\">\r\n"
                            "  </THEME>\r\n"
                            "</KV>\r\n"));
    }

    // Rows travel with both stored cells filled (the spare row too), media by name, rich text as
    // its text over two lines, and every character comes back from a standard parser.
    void everyValueComesBack()
    {
        Questionnaire q;
        q.makeBlank();
        q.themes[0].name = u"Géo & \"Histoire\" <1>"_qs;
        q.resources[1] = {u"tour.eiffel.png"_qs, u"tour"_qs, MediaKind::Image, false};
        q.lastResource = 1;
        Theme &t = q.themes[0];
        t.rowCount = 3;
        t.rows[0].question = u"Où est-ce ? l'été, 5 < 6 & \"guillemets\""_qs;
        t.rows[0].answer = u"Paris"_qs;
        t.rows[1].question = u"Seule"_qs; // no answer: not exported
        t.rows[2].question = mediaReference(1);
        t.rows[2].answer =
            uR"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Ligne un\par Ligne deux\par})"_qs;
        t.rows[3].question = u"Rechange"_qs; // the spare row at rowCount
        t.rows[3].answer = u"Ligne 3"_qs;
        const QByteArray bytes = xmlExportBytes(q);
        QVERIFY(bytes.contains("      <QUESTION NAME=\"tour\" />\r\n"));
        QVERIFY(bytes.contains("Ligne un\r\nLigne deux"));
        QVERIFY(!bytes.contains("Seule"));
        QVERIFY(bytes.contains("\xe9t\xe9")); // code page 1252, not UTF-8
        const QStringList values = parsedValues(bytes);
        QCOMPARE(values.size(), 7);
        QCOMPARE(values[0], q.themes[0].name);
        QCOMPARE(values[1], t.rows[0].question);
        QCOMPARE(values[5], u"Rechange"_qs);
    }

    // Any text a cell may hold gives a file that a standard parser reads: control characters are
    // left out, characters without a place in code page 1252 become references.
    void anyCellGivesReadableXml_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("contrôles") << (u"a"_qs + QChar(0x01) + u'b' + QChar(0x1f) + u'c' +
                                       QChar(0x0b) + u'd' + QChar(0x7f))
                                   << (u"abcd"_qs + QChar(0x7f));
        QTest::newRow("tabulation") << u"a\tb"_qs << u"a b"_qs; // attribute values: a blank
        QTest::newRow("hors 1252") << u"Ω 東京 ☃"_qs << u"Ω 東京 ☃"_qs;
        QTest::newRow("hors plan de base") << u"drapeau 🇫🇷"_qs << u"drapeau 🇫🇷"_qs;
        QTest::newRow("demi-paire") << (u"a"_qs + QChar(0xD83D) + u"b"_qs) << u"ab"_qs;
        QTest::newRow("non-caractères")
            << (u"a"_qs + QChar(0xFFFF) + QChar(0xFFFE) + u"b"_qs) << u"ab"_qs;
        QTest::newRow("accents 1252") << u"œuvre € déjà"_qs << u"œuvre € déjà"_qs;
        QTest::newRow("trous de 1252") << (u"a"_qs + QChar(0x81) + QChar(0x9D) + u"b"_qs)
                                       << (u"a"_qs + QChar(0x81) + QChar(0x9D) + u"b"_qs);
    }
    void anyCellGivesReadableXml()
    {
        QFETCH(QString, cell);
        QFETCH(QString, readBack);
        Questionnaire q;
        q.makeBlank();
        q.themes[0].name = cell;
        q.themes[0].rowCount = 1;
        q.themes[0].rows[0].question = cell;
        q.themes[0].rows[0].answer = u"R"_qs;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"q.xml"_qs);
        QVERIFY(exportXml(q, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // No byte that a strict reader refuses: control bytes, or the five bytes windows-1252
        // leaves undefined (some readers know them, others stop there).
        for (const char c : bytes) {
            const uchar b = uchar(c);
            QVERIFY2((b >= 0x20 || b == '\t' || b == '\r' || b == '\n') && b != 0x81 && b != 0x8D &&
                         b != 0x8F && b != 0x90 && b != 0x9D,
                     qPrintable(QString::number(b, 16)));
        }
        const QStringList values = parsedValues(bytes);
        QCOMPARE(values, (QStringList{readBack, readBack, u"R"_qs}));
    }

    void unwritableFileIsReported()
    {
        Questionnaire q;
        q.makeBlank();
        QTemporaryDir dir;
        QString error;
        QVERIFY(!exportXml(q, dir.filePath(u"absent/q.xml"_qs), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(exportXml(q, dir.filePath(u"q.xml"_qs)));
    }
};

QTEST_MAIN(TestXmlExport)
#include "tst_xmlexport.moc"
