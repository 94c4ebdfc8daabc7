/*
 * Checks that questionnaires written in earlier file layouts are still read correctly. One test
 * maps version numbers to layouts; the other opens a sample file for each lettered layout and
 * compares the result, as JSON, with an expected file kept beside it. Fields that the expected
 * file leaves out must hold their defaults. The same questionnaire is then saved in the current
 * layout and opened again, so each sample also exercises the way from an old file to a new one.
 */
#include "modeltestsupport.h"

#include "core/linefile.h"
#include "core/versionnumber.h"
#include "model/filelayouts.h"
#include "model/headerfields.h"
#include "model/questionnairefile.h"
#include "model/questionnairejson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

class TestEarlierVersions : public QObject
{
    Q_OBJECT

private slots:
    void choosesTheLayoutByVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("layout");
        // The rows from 1.1.112 on stand in pairs on either side of a change: 1.1.112 is the last
        // to give A and 1.1.113 the first to give B. Moving a boundary by one build makes a row
        // fail.
        QTest::newRow("1.0.5") << u"1.0.5"_qs << u"A"_qs;
        QTest::newRow("1.1.112") << u"1.1.112"_qs << u"A"_qs;
        QTest::newRow("1.1.113") << u"1.1.113"_qs << u"B"_qs;
        QTest::newRow("1.2.170") << u"1.2.170"_qs << u"B"_qs;
        QTest::newRow("1.2.171") << u"1.2.171"_qs << u"C"_qs;
        QTest::newRow("1.3.218") << u"1.3.218"_qs << u"C"_qs;
        QTest::newRow("1.3.219") << u"1.3.219"_qs << u"D"_qs;
        QTest::newRow("1.3.221") << u"1.3.221"_qs << u"D"_qs;
        QTest::newRow("1.3.222") << u"1.3.222"_qs << u"E"_qs;
        QTest::newRow("1.3.262") << u"1.3.262"_qs << u"E"_qs;
        QTest::newRow("1.3.263") << u"1.3.263"_qs << u"F"_qs;
        QTest::newRow("1.5.286") << u"1.5.286"_qs << u"F"_qs;
        QTest::newRow("1.5.287") << u"1.5.287"_qs << u"1.5.287"_qs;
    }
    void choosesTheLayoutByVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, layout);
        QCOMPARE(layoutForVersion(versionNumber(version)).name, layout);
    }

    void readsEveryFieldInItsPlace_data()
    {
        QTest::addColumn<QString>("layout");
        for (const char *name : {"A", "B", "C", "D", "E", "F"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void readsEveryFieldInItsPlace()
    {
        QFETCH(QString, layout);
        const QString file = fixturePath(u"layouts/layout-%1.kvf"_qs.arg(layout));
        const QJsonObject expected =
            QJsonDocument::fromJson(
                readFile(fixturePath(u"layouts/layout-%1.expected.json"_qs.arg(layout))))
                .object();
        // A missing or malformed expected file parses to an empty object. Without this check, each
        // header field would then be compared with its default.
        QVERIFY(!expected.isEmpty());

        QuestionnaireFixture reset;
        // The defaults come from a questionnaire that never opens a file, so nothing read from the
        // sample can leak into them.
        reset.q.resetToDefaults();
        const QJsonObject defaults = questionnaireToJson(reset.q);

        QuestionnaireFixture f;
        // The fixture starts with a blank questionnaire; the reset gives it the same starting
        // point as the one the defaults were taken from.
        f.q.resetToDefaults();
        QCOMPARE(openQuestionnaire(f.q, file), OpenResult::Read);
        QVERIFY(f.prompter.messages.isEmpty());
        const QJsonObject read = questionnaireToJson(f.q);

        // Every header field holds the file's value, or its default when the layout lacks it.
        for (const HeaderField &field : headerFields()) {
            const QJsonValue want = expected.contains(field.name) ? expected.value(field.name)
                                                                  : defaults.value(field.name);
            QVERIFY2(
                read.value(field.name) == want,
                qPrintable(field.name + u": "_qs + read.value(field.name).toVariant().toString()));
        }

        const QJsonArray themes = expected.value(u"themes"_qs).toArray();
        const QJsonArray readThemes = read.value(u"themes"_qs).toArray();
        // Checked first because the loop below uses one index for both arrays.
        QCOMPARE(readThemes.size(), themes.size());
        for (qsizetype t = 0; t < themes.size(); ++t) {
            QJsonObject theme = themes[t].toObject();
            // The expected file keeps the two selections inside each theme, while the program's
            // JSON has them in arrays of their own, indexed by theme. take() compares each and
            // removes it, so that what remains must equal the theme read. The whole-theme
            // comparison therefore has to come last.
            QCOMPARE(read.value(u"printSelected"_qs).toArray()[t], theme.take(u"printSelected"_qs));
            QCOMPARE(read.value(u"standaloneSelected"_qs).toArray()[t],
                     theme.take(u"standaloneSelected"_qs));
            QCOMPARE(readThemes[t].toObject(), theme);
        }
        QCOMPARE(read.value(u"resources"_qs), expected.value(u"resources"_qs));

        // Saving writes the current layout, which reads back the same.
        QTemporaryDir dir;
        QVERIFY(saveQuestionnaire(f.q, dir.filePath(u"copie"_qs)));
        // Lets go of the saved file before a second questionnaire opens it.
        releaseFile(f.q);
        const QStringList lines = splitLines(readFile(dir.filePath(u"copie.kvf"_qs)));
        // The version stands on the second line. value() gives an empty string if the file is too
        // short, which fails the comparison instead of stopping the program.
        QCOMPARE(lines.value(1), u"1.5.297"_qs);
        QuestionnaireFixture g;
        QCOMPARE(openQuestionnaire(g.q, dir.filePath(u"copie.kvf"_qs)), OpenResult::Read);
        QJsonObject again = questionnaireToJson(g.q);
        // Keys are removed from copies of both sides, so all the others, themes and resources
        // included, must match exactly.
        QJsonObject before = read;
        // The default statement's line break does not survive the file, by design.
        for (const QString &key :
             {u"filePath"_qs, u"mediaFolder"_qs, u"title"_qs, u"statementText"_qs}) {
            again.remove(key);
            before.remove(key);
        }
        QCOMPARE(again, before);
    }
};

QTEST_GUILESS_MAIN(TestEarlierVersions)
#include "tst_earlierversions.moc"
