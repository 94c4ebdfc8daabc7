/*
 * Reads back what the ZIP writer and the SCORM export produce and checks it from the outside. A
 * small reader follows the archive's central directory and turns it into a map from file name to
 * content; an archive it cannot follow gives an empty map, so later lookups fail. That reader
 * borrows the program's own CRC function, which is why the first test pins the function to a known
 * value. The export tests work on a copy of an example questionnaire inside one temporary folder
 * shared by the whole test object.
 */
#include "model/modeltestsupport.h"

#include "core/zipwriter.h"
#include "exam/randomsource.h"
#include "model/questionnairefile.h"
#include "publish/scormpackage.h"
#include "support/examplecopy.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace kv;

namespace {

// ZIP numbers are little-endian: the bytes 50 4B 05 06 give 0x06054B50. The casts to quint8 keep
// bytes above 0x7F from being sign-extended, and the top byte is widened to quint32 before its
// shift so that it cannot land in the sign bit of an int. The caller must make sure that four
// bytes are there.
quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8 | quint8(bytes[at + 2]) << 16 |
           quint32(quint8(bytes[at + 3])) << 24;
}

quint16 read16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// The files of a stored ZIP archive, read through its central directory as unzip does; empty
// when the archive does not hold together.
std::map<QString, QByteArray> unzipStored(const QByteArray &zip)
{
    std::map<QString, QByteArray> files;
    // The end record is 22 bytes long when it carries no comment, so it is looked for at exactly
    // that distance from the end. An archive with a trailing comment is therefore refused. The
    // size test comes first because the offset would otherwise be negative.
    if (zip.size() < 22 || read32(zip, zip.size() - 22) != 0x06054B50)
        return {};
    const qsizetype count = read16(zip, zip.size() - 22 + 10);
    qsizetype at = read32(zip, zip.size() - 22 + 16);
    for (qsizetype i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of a directory entry. The method at offset 10 must be 0,
        // stored, since the content is taken as it stands and nothing here can inflate it.
        if (at + 46 > zip.size() || read32(zip, at) != 0x02014B50 || read16(zip, at + 10) != 0)
            return {};
        const quint32 crc = read32(zip, at + 16);
        const quint32 size = read32(zip, at + 24);
        const quint16 nameLength = read16(zip, at + 28);
        const qsizetype local = read32(zip, at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        if (read32(zip, local) != 0x04034B50)
            return {};
        // The lengths of the name and the extra field are read again from the local header,
        // because its extra field may differ from the directory's. With the name a.txt and no
        // extra field, the data starts at local + 30 + 5.
        const qsizetype data = local + 30 + read16(zip, local + 26) + read16(zip, local + 28);
        const QByteArray content = zip.mid(data, size);
        if (ZipWriter::crc32(content) != crc)
            return {};
        // A repeated name replaces the earlier entry, so a count of the map also shows up
        // duplicates.
        files[name] = content;
        // The next entry follows the name, the extra field and the comment: 46 + 5 = 51 bytes
        // further on for a.txt with neither of the last two.
        at += 46 + nameLength + read16(zip, at + 30) + read16(zip, at + 32);
    }
    return files;
}

} // namespace

class TestScormPackage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A copy of the Europe example: opening holds a questionnaire, and tests run side by side.
    OpenResult openEurope(QuestionnaireFixture &fixture)
    {
        return openQuestionnaire(
            fixture.q,
            test::copyOfQuestionnaire(QStringLiteral(KV_SUITE_DIR "/Exemples/Europe/Europe.kvf"),
                                      m_dir.path()));
    }

private slots:
    void zipHoldsItsFiles()
    {
        // This is the standard check value of CRC-32. Without it, a wrong checksum would go
        // unseen, as writer and reader share the function.
        QCOMPARE(ZipWriter::crc32("123456789"), 0xCBF43926u);
        QByteArray zip;
        QBuffer buffer(&zip);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        ZipWriter writer(buffer);
        QVERIFY(writer.addFile(u"a.txt"_qs, "premier"));
        // 70000 does not fit in 16 bits, so a size cut short would show, and the accents check
        // that names are stored as UTF-8.
        QVERIFY(writer.addFile(u"images/été.png"_qs, QByteArray(70000, 'x')));
        QVERIFY(writer.addFile(u"vide"_qs, {}));
        QVERIFY(writer.finish());
        const std::map<QString, QByteArray> files = unzipStored(zip);
        QCOMPARE(files.size(), std::size_t(3));
        QCOMPARE(files.at(u"a.txt"_qs), QByteArray("premier"));
        QCOMPARE(files.at(u"images/été.png"_qs), QByteArray(70000, 'x'));
        QCOMPARE(files.at(u"vide"_qs), QByteArray());
    }

    void packageLaunchesItsPagesWithTheRuntime_data()
    {
        QTest::addColumn<int>("mastery");
        QTest::newRow("the platform's mastery score") << -1;
        QTest::newRow("a mastery score of 80") << 80;
    }
    void packageLaunchesItsPagesWithTheRuntime()
    {
        QFETCH(int, mastery);
        QuestionnaireFixture fixture;
        QCOMPARE(openEurope(fixture), OpenResult::Read);
        ClockRandomSource random;
        const QString zipPath = m_dir.filePath(u"europe.zip"_qs);
        const ScormExport result =
            exportScormPackage(fixture.q, zipPath, QStringLiteral(KV_SUITE_DIR), random, mastery);
        QVERIFY2(result.status == ScormExport::Status::Written, qPrintable(result.error));
        // A file that cannot be read gives no bytes, hence an empty map, and the next check fails.
        const std::map<QString, QByteArray> files = unzipStored(readFile(zipPath));
        QVERIFY(files.count(u"imsmanifest.xml"_qs));
        QVERIFY(files.count(kScormScriptName.toString()));
        const QByteArray manifest = files.at(u"imsmanifest.xml"_qs);
        QVERIFY(manifest.contains("<schemaversion>1.2</schemaversion>"));
        QVERIFY(manifest.contains("adlcp:scormtype=\"sco\""));
        // Compares both ways: the element must be there for 80 and absent for -1.
        QCOMPARE(manifest.contains("<adlcp:masteryscore>80</adlcp:masteryscore>"), mastery == 80);
        // The launch page is in the package, and so is every file the manifest lists.
        const qsizetype href = manifest.indexOf("href=\"") + 6;
        const QString launch =
            QString::fromUtf8(manifest.mid(href, manifest.indexOf('"', href) - href));
        QVERIFY2(files.count(launch), qPrintable(launch));
        int pages = 0;
        // This loop goes from the archive to the manifest: each packed file except the manifest
        // itself needs its own file entry there.
        for (const auto &[name, content] : files) {
            if (name != u"imsmanifest.xml"_qs)
                QVERIFY2(manifest.contains(QString(u"<file href=\""_qs + name + u'"').toUtf8()),
                         qPrintable(name));
            if (!name.endsWith(u".htm"_qs))
                continue;
            ++pages;
            // The runtime loads before the page's own script, so its end is heard.
            const qsizetype runtime = content.indexOf("src=\"kavelio-scorm.js\"");
            // indexOf gives -1 for a missing text, so a page without the runtime fails the first
            // half and a page without a script of its own fails the second.
            QVERIFY2(runtime > 0 && runtime < content.indexOf("<script type=\"text/javascript\">"),
                     qPrintable(name));
        }
        // Keeps the loop from passing merely because it met no pages.
        QVERIFY(pages >= 3);
    }

    void unwritableTargetIsSaidAndLeavesNothing()
    {
        QuestionnaireFixture fixture;
        QCOMPARE(openEurope(fixture), OpenResult::Read);
        ClockRandomSource random;
        const ScormExport result =
            exportScormPackage(fixture.q, m_dir.filePath(u"absent/paquet.zip"_qs),
                               QStringLiteral(KV_SUITE_DIR), random);
        QCOMPARE(result.status, ScormExport::Status::CannotWrite);
        QVERIFY(!result.error.isEmpty());
        // The export must not create the missing parent folder on its way to failing.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"absent"_qs)));
    }
};

QTEST_GUILESS_MAIN(TestScormPackage)
#include "tst_scormpackage.moc"
