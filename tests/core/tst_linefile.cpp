#include "core/atomicfile.h"
#include "core/filebytes.h"
#include "core/linefile.h"
#include "core/safesave.h"
#include "core/writetarget.h"
#include "support/filebytes.h"
#include "support/otheruser.h"
#include "support/tinyfilesystem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;

class TestLineFile : public QObject
{
    Q_OBJECT

private slots:
    // Lines skipped in memory are counted sixteen bytes at a time: they must end where a reader
    // of the same bytes from a device ends, whatever the line ends.
    void skipsLikeAReaderOfTheDevice_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        const QByteArray long40 = QByteArray(40, 'x');
        QTest::newRow("exact") << QByteArray("a\r\nb\r\nc\r\n") << 2;
        QTest::newRow("all lines") << QByteArray("a\r\nb\r\nc\r\n") << 3;
        QTest::newRow("one too many") << QByteArray("a\r\nb\r\nc\r\n") << 4;
        QTest::newRow("last line without CR") << QByteArray("a\r\nb\r\nc") << 3;
        QTest::newRow("past the last line") << QByteArray("a\r\nb\r\nc") << 4;
        QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc\r\nd") << 2;
        QTest::newRow("long lines across blocks")
            << QByteArray(long40 + "\r\n" + long40 + "\r" + long40 + "\r\n" + long40) << 3;
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nz") << 9;
        QTest::newRow("nothing") << QByteArray() << 1;
    }
    void skipsLikeAReaderOfTheDevice()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        LineReader fromDevice(&device);
        LineReader fromMemory{QByteArrayView(bytes)};
        QCOMPARE(fromMemory.skip(count), fromDevice.skip(count));
        QCOMPARE(fromMemory.offset(), fromDevice.offset());
        QCOMPARE(fromMemory.atEnd(), fromDevice.atEnd());
        QCOMPARE(fromMemory.next(), fromDevice.next());
    }

    void splitsAtCarriageReturns_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("lone LF stays inside")
            << QByteArray("a\nb\r\nc") << QStringList{u"a\nb"_qs, u"c"_qs};
        QTest::newRow("lone CR ends a line") << QByteArray("a\rb") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("empty lines")
            << QByteArray("\r\n\r\nx\r\n") << QStringList{QString(), QString(), u"x"_qs};
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb")
                                  << QStringList{u"a"_qs, QString(), u"b"_qs};
        QTest::newRow("code page 1252")
            << QByteArray("R\xe9ponses \x80\r\n") << QStringList{u"Réponses €"_qs};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void splitsAtCarriageReturns()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(splitLines(bytes), lines);

        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        LineReader reader(&buffer);
        QStringList read;
        while (!reader.atEnd())
            read.append(reader.next());
        QCOMPARE(read, lines);
    }

    // Lines of bytes in memory are views of those bytes: the reader never copies them (a copy of
    // a 13 MB questionnaire each time a theme was first shown once took most of an open).
    void linesInMemoryAreNotCopied()
    {
        const QByteArray bytes("un\r\ndeux\r\ntrois");
        LineReader in{QByteArrayView(bytes)};
        const auto at = [](QByteArrayView line) { return static_cast<const void *>(line.data()); };
        QCOMPARE(at(in.nextBytes()), static_cast<const void *>(bytes.constData()));
        QCOMPARE(at(in.nextBytes()), static_cast<const void *>(bytes.constData() + 4));
        QCOMPARE(in.next(), u"trois"_qs);
        QVERIFY(in.atEnd());
    }

    // A whole file in memory, small or large (in memory of its own past 2 MiB), and a file
    // shorter than announced, which the caller must see.
    void readsWholeFiles_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qint64>("asked");
        QTest::newRow("small") << qsizetype(1000) << qint64(1000);
        QTest::newRow("large") << qsizetype(5 << 20) + 3 << qint64(5 << 20) + 3;
        QTest::newRow("large, shorter than asked") << qsizetype(3 << 20) << qint64(4 << 20);
        QTest::newRow("large, longer than asked") << qsizetype(3 << 20) << qint64(2 << 20) + 1;
    }
    void readsWholeFiles()
    {
        QFETCH(qsizetype, size);
        QFETCH(qint64, asked);
        QTemporaryDir dir;
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 4096);
        QVERIFY(saveFileAtomically(dir.filePath(u"gros.kvf"_qs), bytes));
        QFile file(dir.filePath(u"gros.kvf"_qs));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::shared_ptr<const FileBytes> read = FileBytes::read(file.handle(), asked);
        QVERIFY(read);
        QCOMPARE(read->bytes(), QByteArrayView(bytes).first(qMin<qint64>(size, asked)));
    }

    void readsAcrossChunkBoundaries()
    {
        // Lines longer than a chunk, and a CR LF split between two chunks.
        QByteArray bytes;
        QStringList expected;
        for (int i = 0; i < 5; ++i) {
            const QByteArray line(64 * 1024 - 1 + i, char('a' + i));
            bytes += line + "\r\n";
            expected.append(QString::fromLatin1(line));
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        LineReader reader(&buffer);
        QStringList read;
        while (!reader.atEnd())
            read.append(reader.next());
        QCOMPARE(read, expected);
    }

    void writesCrLf()
    {
        LineWriter writer;
        writer.line(u"Kavelio");
        writer.line(u"");
        writer.line(u"Réponses");
        QCOMPARE(writer.bytes(), QByteArray("Kavelio\r\n\r\nR\xe9ponses\r\n"));
    }

    // A text that must stay one line: every break is a blank, wherever it falls (in a block of
    // eight characters encoded at once, or in the tail), and nothing else changes.
    void flatLineKeepsOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray("\r\n");
        QTest::newRow("plain") << u"Quelle capitale ?"_qs << QByteArray("Quelle capitale ?\r\n");
        QTest::newRow("not in 1252") << u"élan ω €"_qs << QByteArray("\xe9lan ? \x80\r\n");
        QTest::newRow("tab kept") << u"a\tb"_qs << QByteArray("a\tb\r\n");
        QTest::newRow("CR LF in a block")
            << u"première\r\nseconde ligne"_qs << QByteArray("premi\xe8re seconde ligne\r\n");
        QTest::newRow("CR and LF") << u"un\rdeux\ntrois"_qs << QByteArray("un deux trois\r\n");
        QTest::newRow("separators in the tail")
            << u"paragraphe un"_qs + QChar(0x2029) + u"x"_qs + QChar(0x2028)
            << QByteArray("paragraphe un x \r\n");
    }
    void flatLineKeepsOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        LineWriter writer;
        writer.line(u"avant");
        writer.flatLine(text);
        QCOMPARE(writer.bytes(), "avant\r\n" + bytes);
    }

    void savesAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quiz.kvf"_qs);
        QVERIFY(saveFileAtomically(path, "first"));
        QVERIFY(saveFileAtomically(path, "second"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));

        QString error;
        QVERIFY(!saveFileAtomically(dir.filePath(u"missing/quiz.kvf"_qs), "x", &error));
        QVERIFY(!error.isEmpty());
        // Never anything but a regular file (as root, a device such as /dev/full was once
        // replaced by a file): not a pipe, not a folder.
        const QString pipe = dir.filePath(u"tube"_qs);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const QString &special : {pipe, dir.filePath(u"missing"_qs).chopped(7)}) {
            QVERIFY(!saveFileAtomically(special, "x", &error));
            QVERIFY(!QFileInfo(special).isFile());
            QVERIFY(!copyFileAtomically(path, special));
        }
    }

    // A saver killed between naming its file and renaming it leaves that name: the next save into
    // the folder removes it, and nothing else (the file of a saver still running, a user's file
    // whose name only looks alike).
    void nextSaveRemovesWhatAKilledSaverLeft()
    {
        QTemporaryDir dir;
        QProcess gone;
        gone.start(u"true"_qs);
        QVERIFY(gone.waitForStarted());
        const qint64 goneId = gone.processId();
        QVERIFY(gone.waitForFinished());
        const auto leftover = [&](qint64 pid, const QString &suffix) {
            const QString name = u".kvsave-%1-%2"_qs.arg(pid).arg(suffix);
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) ? name : QString();
        };
        const QString dead = leftover(goneId, u"a1B2c3"_qs);
        const QString running = leftover(::getppid(), u"x9Y8z7"_qs);
        const QStringList alike = {leftover(goneId, u"abc"_qs), leftover(goneId, u"a1B2c3.kvf"_qs),
                                   u"quiz.kvf.abcdef"_qs};
        QFile(dir.filePath(alike.last())).open(QIODevice::WriteOnly);
        QVERIFY(AtomicFile::isTemporaryName(dead) && !AtomicFile::isTemporaryName(alike[0]));

        QVERIFY(saveFileAtomically(dir.filePath(u"quiz.kvf"_qs), "new"));
        QStringList expected = alike + QStringList{running, u"quiz.kvf"_qs};
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }

    // The replaced file keeps its permissions; a symbolic link keeps leading to the saved file.
    void replacementKeepsModeAndLinks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quiz.kvf"_qs);
        const QString link = dir.filePath(u"lien.kvf"_qs);
        QVERIFY(saveFileAtomically(path, "first"));
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(path, link));
        QVERIFY(saveFileAtomically(link, "second"));
        QVERIFY(QFileInfo(link).isSymLink());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0640));

        // A link to nothing yet: the file is made where it leads, and the link stays.
        const QString dangling = dir.filePath(u"vers-neuf.kvf"_qs);
        QVERIFY(QFile::link(dir.filePath(u"neuf.kvf"_qs), dangling));
        QVERIFY(saveFileAtomically(dangling, "third"));
        QVERIFY(QFileInfo(dangling).isSymLink());
        QVERIFY(QFileInfo(dir.filePath(u"neuf.kvf"_qs)).isFile());
        // A loop of links leads nowhere: refused, and the links stay.
        const QString loop = dir.filePath(u"boucle1.kvf"_qs);
        QVERIFY(QFile::link(dir.filePath(u"boucle2.kvf"_qs), loop));
        QVERIFY(QFile::link(loop, dir.filePath(u"boucle2.kvf"_qs)));
        QString error;
        QVERIFY(!saveFileAtomically(loop, "fourth", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(loop).isSymLink());
    }

    // A link at the target is followed when the user made it, or when nobody else could have put
    // it there. One that another user may have planted in a shared folder ("examen.pdf" leading
    // to the teacher's own files) is refused with a message naming it, and nothing is written.
    void linksOtherUsersCouldPlantAreNotFollowed_data()
    {
        QTest::addColumn<bool>("linkOfAnother");
        QTest::addColumn<bool>("sharedFolder");
        QTest::addColumn<bool>("followed");
        QTest::newRow("own link in a shared folder") << false << true << true;
        QTest::newRow("another's link in a shared folder") << true << true << false;
        QTest::newRow("another's link where only we write") << true << false << true;
    }
    void linksOtherUsersCouldPlantAreNotFollowed()
    {
        QFETCH(bool, linkOfAnother);
        QFETCH(bool, sharedFolder);
        QFETCH(bool, followed);
        if (linkOfAnother && !test::canActAsOtherUser())
            QSKIP(test::cannotActAsOtherUser());
        QTemporaryDir mine;
        const QString victim = mine.filePath(u".bashrc"_qs);
        QVERIFY(saveFileAtomically(victim, "précieux"));
        QTemporaryDir folder;
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(),
                        sharedFolder ? 01777 : 0755) == 0);
        const QString link = folder.filePath(u"examen.pdf"_qs);
        const QByteArray from = QFile::encodeName(victim), at = QFile::encodeName(link);
        if (linkOfAnother && sharedFolder)
            QVERIFY(test::plantLinkAsOtherUser(victim, link));
        else
            QVERIFY(::symlink(from.constData(), at.constData()) == 0);
        if (linkOfAnother && !sharedFolder) // made by the administrator on another's behalf
            QVERIFY(::lchown(at.constData(), test::kOtherUser, test::kOtherGroup) == 0);

        QString error;
        QCOMPARE(saveFileAtomically(link, "nouveau", &error), followed);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(test::fileBytes(victim),
                 followed ? QByteArray("nouveau") : QByteArray("précieux"));
        if (!followed)
            QVERIFY2(error.contains(link) && error.contains(u"lien symbolique"_qs),
                     qPrintable(error));
    }

    // The same holds for the folders on the way: "Europe" made by another user in a shared
    // folder as a link to one of ours receives nothing written "into" it. Our own link does.
    void folderLinksOtherUsersCouldPlantAreNotEntered()
    {
        if (!test::canActAsOtherUser())
            QSKIP(test::cannotActAsOtherUser());
        QTemporaryDir mine, shared;
        QVERIFY(test::makeShared(shared.path()));
        QVERIFY(test::plantLinkAsOtherUser(mine.path(), shared.filePath(u"Europe"_qs)));
        QString error;
        QVERIFY(!saveFileAtomically(shared.filePath(u"Europe/quiz1.htm"_qs), "page", &error));
        QVERIFY2(error.contains(shared.filePath(u"Europe"_qs)), qPrintable(error));
        QVERIFY(QDir(mine.path()).isEmpty());
        QVERIFY(!plantedLinkOnPath(shared.filePath(u"Europe/images"_qs)).isEmpty());

        QVERIFY(QFile::remove(shared.filePath(u"Europe"_qs)));
        QVERIFY(QFile::link(mine.path(), shared.filePath(u"Europe"_qs)));
        QVERIFY(saveFileAtomically(shared.filePath(u"Europe/quiz1.htm"_qs), "page"));
        QCOMPARE(test::fileBytes(mine.filePath(u"quiz1.htm"_qs)), QByteArray("page"));
        QVERIFY(plantedLinkOnPath(shared.filePath(u"Europe/images"_qs)).isEmpty());
    }

    // A file its user may not write is left as it is, though the folder would let it be
    // replaced; the owner and the group of a file replaced by the administrator stay.
    void protectionAndOwnerAreKept()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs the administrator");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
        const QString path = dir.filePath(u"quiz.kvf"_qs);
        QVERIFY(saveFileAtomically(path, "first"));
        const QByteArray native = QFile::encodeName(path);
        constexpr uid_t kNobody = 65534;
        QCOMPARE(::chown(native.constData(), kNobody, kNobody), 0);
        QVERIFY(saveFileAtomically(path, "second"));
        struct stat info
        {
        };
        QCOMPARE(::stat(native.constData(), &info), 0);
        QCOMPARE(info.st_uid, kNobody);
        QCOMPARE(info.st_gid, gid_t(kNobody));

        // Write-protected by its owner, who then tries to save over it.
        QCOMPARE(::chmod(native.constData(), 0444), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const bool refused = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
                                 !saveFileAtomically(path, "third");
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));
    }

    // A write smaller than Qt's buffer only fails when the buffer is flushed: on a full disk the
    // save must say so and leave the old file whole.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<qint64>("bytesFree");
        QTest::newRow("nothing free") << qint64(0);
        QTest::newRow("one block free") << qint64(4096);
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(qint64, bytesFree);
        test::TinyFileSystem disk(256);
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs needs root in a sandbox that allows it");
        const QString path = disk.filePath(u"Europe.kvf"_qs);
        const QByteArray old(2500, 'a');
        QVERIFY(saveFileAtomically(path, old));
        disk.fillLeaving(bytesFree);
        QVERIFY(disk.filled());
        QString error;
        QVERIFY(!saveFileAtomically(path, QByteArray(5000, 'b'), &error));
        QVERIFY(!error.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        const QStringList left = QDir(QFileInfo(path).path()).entryList(QDir::Files);
        QCOMPARE(left, QStringList({u"Europe.kvf"_qs, u"remplissage"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestLineFile)
#include "tst_linefile.moc"
