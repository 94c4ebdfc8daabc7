#include "model/questionnaire.h"
#include "publish/xmlexport.h"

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
    if (reader.hasError())
        qWarning("%s", qPrintable(reader.errorString()));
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
