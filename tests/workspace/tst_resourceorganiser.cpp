/*
 * Checks how pictures, sounds, music and videos enter a questionnaire, are replaced, put into
 * cells and played from the organiser. The tests write small source files into a folder of their
 * own, pass them to the medialibrary functions or the ResourceOrganiser, and compare the resource
 * list, the cell texts and the files on disk. Resources are numbered from 1 in the order they are
 * added, and cells refer to them by that number. No real sound is played: the fixture's player
 * records the commands it is given, and tests compare their order.
 */
#include "appfixture.h"

#include "model/questionnairefile.h"
#include "workspace/medialibrary.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/questionnairegrid.h"
#include "workspace/ui/resourceorganiser.h"
#include "workspace/ui/themetablemodel.h"

#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace kv;

class TestResourceOrganiser : public QObject
{
    Q_OBJECT

private:
    AppFixture m_fixture;
    // Shared by all tests of the object, so files written by one test are still there in the next;
    // a path meant to be missing needs a name that no test creates.
    QTemporaryDir m_media;
    Questionnaire &q() { return m_fixture.app->questionnaire(); }

    // Four arbitrary bytes are enough for sound, music and video, which are added without being
    // decoded. Pictures are decoded, so valid ones come from picture().
    QString mediaFile(const QString &name, const QByteArray &bytes = "DATA")
    {
        QFile file(m_media.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

    // One flat colour lets a single pixel tell which picture a file holds. The format follows from
    // the extension in the name, and the height of 40 is used again where a row height is checked.
    QString picture(const QString &name, QColor colour)
    {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(colour);
        image.save(m_media.filePath(name));
        return m_media.filePath(name);
    }

    MainWindow &startBlank() { return m_fixture.startBlank(); }

private slots:
    void initTestCase() { m_fixture.useOwnSettings(); }
    void init() { m_fixture.freshSettings(); }
    void cleanup() { m_fixture.endDiscarding(); }

    void acceptsFilesByTheirExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind"); // -1: refused
        // Case does not matter in an extension.
        QTest::newRow("JPG in capitals") << u"Photo.JPG"_qs << int(MediaKind::Image);
        QTest::newRow("bitmap") << u"carte.bmp"_qs << int(MediaKind::Image);
        QTest::newRow("metafile") << u"plan.wmf"_qs << int(MediaKind::Image);
        QTest::newRow("sound") << u"cri.wav"_qs << int(MediaKind::Sound);
        QTest::newRow("music") << u"hymne.mid"_qs << int(MediaKind::Music);
        QTest::newRow("video") << u"film.AVI"_qs << int(MediaKind::Video);
        QTest::newRow("mpeg refused") << u"clip.mpg"_qs << -1;
        QTest::newRow("png") << u"image.PNG"_qs << int(MediaKind::Image);
        // The extension is what counts, not the format: "jpg" is accepted but "jpeg" is not.
        QTest::newRow("jpeg refused") << u"image.jpeg"_qs << -1;
    }
    void acceptsFilesByTheirExtension()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        const std::optional<MediaKind> accepted = medialibrary::acceptedKind(name);
        // An empty optional becomes -1, so one integer column covers both accepted and refused
        // files.
        QCOMPARE(accepted ? int(*accepted) : -1, kind);
    }

    void addingRefusesDuplicatesAndOtherFiles()
    {
        startBlank();
        QCOMPARE(medialibrary::addFiles(q(), {picture(u"photo.jpg"_qs, Qt::red)}).size(), 1);
        QDir(m_media.path()).mkpath(u"autre"_qs);
        // Another folder, other capitals and another colour: only the file name is compared,
        // without regard to case.
        const QString same = picture(u"autre/Photo.JPG"_qs, Qt::blue);
        const QList<int> added = medialibrary::addFiles(
            q(), {same, mediaFile(u"clip.mpg"_qs), mediaFile(u"cri.wav"_qs)});
        // The first photo has number 1. The duplicate and the refused mpg take no number, so the
        // sound becomes 2.
        QCOMPARE(added, QList<int>{2});
        QCOMPARE(q().lastResource, 2);
        QCOMPARE(q().resources[2].kind, MediaKind::Sound);
        // Only the duplicate is named here; the file refused for its extension is not part of this
        // message.
        QCOMPARE(m_fixture.messages.lastText(),
                 u"La ou les ressource(s) Photo.JPG existe(nt) déjà dans le questionnaire !"_qs);
        QCOMPARE(m_fixture.messages.beeps, 1);
    }

    void replacingKeepsReferencesAndDropsTheOldFileAtSave()
    {
        MainWindow &window = startBlank();
        medialibrary::addFiles(q(), {picture(u"a.bmp"_qs, Qt::red), picture(u"b.bmp"_qs, Qt::green),
                                     picture(u"c.bmp"_qs, Qt::blue)});
        q().themes[0].rowCount = 2;
        // Both rows refer to resource 3, in two spellings, and replacing its file must leave such
        // texts alone.
        q().themes[0].rows[0].question = u"$@%03"_qs;
        q().themes[0].rows[1].answer = u"$@%0 3"_qs;
        // The answer is queued first, because fileSaveAs asks for the path while it runs.
        m_fixture.chooser.answers = {m_fixture.dir.filePath(u"Quiz.kvf"_qs)};
        QVERIFY(window.fileSaveAs());
        // Kept now, because after the replacement resourcePath(3) leads to the new file.
        const QString oldFile = q().resourcePath(3);
        QVERIFY(QFileInfo::exists(oldFile));

        QVERIFY(medialibrary::replaceFile(q(), 3, picture(u"nouvelle.bmp"_qs, Qt::yellow)));
        QCOMPARE(q().resources[3].fileName, u"nouvelle.bmp"_qs);
        // The file name changes but the display name stays the one taken from c.bmp, so the user
        // still finds the resource.
        QCOMPARE(q().resources[3].displayName, u"c"_qs);
        QCOMPARE(q().themes[0].rows[0].question, u"$@%03"_qs);
        QCOMPARE(QImage(q().resourcePath(3)).pixelColor(0, 0), QColor(Qt::yellow));
        // The new picture is in use at once, yet the old file stays until a save, since the
        // questionnaire on disk still relies on it.
        QVERIFY(QFileInfo::exists(oldFile));
        QVERIFY(window.fileSave());
        QVERIFY(!QFileInfo::exists(oldFile));
        QCOMPARE(QImage(q().resourcePath(3)).pixelColor(0, 0), QColor(Qt::yellow));

        // a.bmp is already the name of resource 1, so it cannot become the file of resource 2.
        // Unlike when adding, the message names no file.
        QVERIFY(!medialibrary::replaceFile(q(), 2, m_media.filePath(u"a.bmp"_qs)));
        QCOMPARE(m_fixture.messages.lastText(),
                 u"La ou les ressource(s) existe(nt) déjà dans le questionnaire !"_qs);

        // A replacement that cannot be read keeps the resource and its file at the next save.
        const QString kept = q().resourcePath(2);
        QVERIFY(!medialibrary::replaceFile(q(), 2, m_media.filePath(u"absente.bmp"_qs)));
        QVERIFY(!medialibrary::replaceFile(q(), 2, mediaFile(u"texte.bmp"_qs, "pas une image")));
        QVERIFY(m_fixture.messages.lastText().contains(u"ne peut pas être lu comme une image"_qs));
        QCOMPARE(q().resources[2].fileName, u"b.bmp"_qs);
        // Saving is what drops replaced files, so this shows that a failed replacement did not
        // mark the old file for removal.
        QVERIFY(window.fileSave());
        QCOMPARE(QImage(kept).pixelColor(0, 0), QColor(Qt::green));
    }

    void insertingIntoACellStopsTheMediaAndGrowsTheTheme()
    {
        MainWindow &window = startBlank();
        medialibrary::addFiles(q(), {picture(u"drapeau.bmp"_qs, Qt::red), mediaFile(u"cri.wav"_qs),
                                     mediaFile(u"hymne.mid"_qs), mediaFile(u"film.avi"_qs)});
        q().themes[0].rowCount = 4;
        QuestionnaireGrid &grid = window.grid();
        // Row index 11 lies beyond the four rows in use, and column 1 is the answer.
        grid.setCurrentIndex(grid.themeModel().index(11, 1));
        // Has to be prepared before organiseResources, which does not return until the modal
        // dialog is closed.
        onNextModal([this](QWidget *modal) {
            auto *organiser = qobject_cast<ResourceOrganiser *>(modal);
            QVERIFY(organiser);
            // One branch for each of the four kinds, here with videos last.
            QCOMPARE(organiser->tree()->topLevelItemCount(), 4);
            QCOMPARE(organiser->tree()->topLevelItem(3)->text(0), u"Vidéos"_qs);
            // 0 means that nothing is selected, because the current cell holds no reference.
            QCOMPARE(organiser->selectedResource(), 0);
            organiser->selectResource(2);
            QCOMPARE(organiser->tree()->currentItem()->text(0), u"cri"_qs);
            saveScreenshot(organiser, u"organiser-ressources-son"_qs);
            organiser->selectResource(4);
            saveScreenshot(organiser, u"organiser-ressources-video"_qs);
            // Selected last, so resource 1 is the one inserted.
            organiser->selectResource(1);
            saveScreenshot(organiser, u"organiser-ressources-image"_qs);
            organiser->insertResource();
        });
        window.organiseResources();
        QCOMPARE(q().themes[0].rows[11].answer, u"$@%0 1"_qs);
        // Filling row index 11 stretches the theme from 4 rows to 12.
        QCOMPARE(q().themes[0].rowCount, 12);
        QCOMPARE(window.command(Command::Undo)->text(), u"&Annuler Insérer ressource"_qs);
        // Inserting stops every sound, music and video first.
        const QStringList stopAll = {u"sound stop"_qs, u"stop finch"_qs, u"close finch"_qs,
                                     u"close all"_qs};
        // Joining both lists turns the check into a search for an unbroken run: the four commands
        // must follow each other in this order, with others allowed before and after.
        QVERIFY2(m_fixture.player.commands.join(u'|').contains(stopAll.join(u'|')),
                 qPrintable(m_fixture.player.commands.join(u'|')));
        QVERIFY(!m_fixture.player.commands.contains(u"play finch"_qs));
        // A picture 40 high gives a row of 46; the factor 15 / 15 leaves the value unchanged.
        QCOMPARE(grid.rowHeight(11), (40 + 6 + 0) * 15 / 15); // the picture's height

        // The organiser preselects the resource of the current cell; a second insertion modifies.
        onNextModal([](QWidget *modal) {
            auto *organiser = qobject_cast<ResourceOrganiser *>(modal);
            QCOMPARE(organiser->selectedResource(), 1);
            organiser->selectResource(3);
            organiser->insertResource();
        });
        window.organiseResources();
        QCOMPARE(q().themes[0].rows[11].answer, u"$@%0 3"_qs);
        QCOMPARE(window.command(Command::Undo)->text(), u"&Annuler Modifier ressource"_qs);
        window.show();
        if (QTest::qWaitForWindowExposed(&window)) {
            // Only for the screenshot: the texts are written straight into the questionnaire, so
            // the grid must be refreshed to show them.
            q().themes[0].rows[10].question = u"$@%0 2"_qs;
            q().themes[0].rows[9].question = u"$@%0 4"_qs;
            grid.refresh();
            grid.scrollTo(grid.themeModel().index(11, 0));
            saveScreenshot(&window, u"grille-medias"_qs);
        }
    }

    void playsAndStopsFromThePreview()
    {
        startBlank();
        medialibrary::addFiles(q(), {mediaFile(u"cri.wav"_qs), mediaFile(u"hymne.mid"_qs)});
        // A picture that is not one is refused with a message...
        const QString damaged = mediaFile(u"abime.jpg"_qs, "not a picture");
        QVERIFY(medialibrary::addFiles(q(), {damaged}).isEmpty());
        QCOMPARE(m_fixture.messages.messages.size(), 1);
        QVERIFY(m_fixture.messages.lastText().contains(u"ne peut pas être lu comme une image"_qs));
        // Emptied so that the last check of this test sees only messages caused by the organiser.
        m_fixture.messages.messages.clear();
        // ...but a questionnaire may still bring one (damaged since it was added).
        q().addResource(damaged, MediaKind::Image);
        // Adding the picture directly avoids the decoding check of addFiles and makes it resource
        // 3. The organiser opens on resource 2, the music file, and is not modal, so its buttons
        // can be clicked from here.
        ResourceOrganiser organiser(q(), m_fixture.player, m_fixture.messages, m_fixture.chooser,
                                    m_fixture.app->settings(), 2, nullptr);
        const auto click = [&organiser](const QString &text) {
            for (QPushButton *button : organiser.findChildren<QPushButton *>())
                if (button->text() == text && button->isVisibleTo(&organiser))
                    button->click();
        };
        m_fixture.player.commands.clear();
        click(u"&Lire"_qs);
        click(u"Arrê&ter"_qs);
        // Playing closes the alias before opening it, since an alias still in use could not be
        // opened again; the stop button then sends the last three commands.
        QCOMPARE(
            m_fixture.player.commands,
            (QStringList{u"close finch"_qs,
                         u"open \""_qs + q().resourcePath(2) + u"\" type sequencer alias finch"_qs,
                         u"play finch"_qs, u"sound stop"_qs, u"stop finch"_qs, u"close finch"_qs}));
        // A damaged picture previews nothing and cannot be enlarged.
        organiser.selectResource(3);
        organiser.show();
        for (QPushButton *button : organiser.findChildren<QPushButton *>())
            if (button->text() == u"A&grandir"_qs)
                QVERIFY(!button->isEnabled());
        // Selecting and showing the damaged picture must stay silent, unlike adding it.
        QVERIFY(m_fixture.messages.messages.isEmpty());
    }
};

QTEST_MAIN(TestResourceOrganiser)
#include "tst_resourceorganiser.moc"
