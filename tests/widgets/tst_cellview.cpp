/*
 * Checks how a CellView turns a cell into widgets and player commands. A media reference gives
 * play and stop buttons, plus a full-screen one for a video, while plain or rich text appears in a
 * QTextBrowser. Each test builds the questionnaire and the player before the view, so both outlive
 * it. What the view asks of the player is read from its recorded commands, and the full-screen
 * test uses a player that puts a real widget in the video area.
 */
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "widgets/cellview.h"

#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

using namespace kv;

// A stand-in for the video screen: a widget that can be told to fill the display.
class FakeScreen : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool fullScreen READ fillsTheDisplay WRITE setFillsTheDisplay)

public:
    using QWidget::QWidget;
    // This property hides QWidget's read-only one of the same name, so property("fullScreen")
    // returns the flag and not the window state.
    bool fillsTheDisplay() const { return m_full; }
    void setFillsTheDisplay(bool full) { m_full = full; }

private:
    bool m_full = false;
};

// Shows the stand-in screen in the video area, as the real player shows its video widget.
class ScreenShowingPlayer : public RecordingMediaPlayer
{
public:
    FakeScreen *screen = nullptr;
    void playVideo(const QString &path, QObject *area) override
    {
        // The base call keeps the commands recorded: escapeLeavesFullScreen counts them.
        RecordingMediaPlayer::playVideo(path, area);
        // The area becomes the parent and deletes the screen with itself; the member only points
        // at it.
        screen = new FakeScreen(qobject_cast<QWidget *>(area));
        screen->show();
    }
};

class TestCellView : public QObject
{
    Q_OBJECT

private:
    // Searches the whole widget tree below the view, so the comparison covers the order of the
    // buttons as well as their labels.
    static QStringList buttonTexts(const CellView &view)
    {
        QStringList texts;
        for (const QPushButton *button : view.findChildren<QPushButton *>())
            texts << button->text();
        return texts;
    }

private slots:
    void mediaCellsGetTheirButtons_data()
    {
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("sound") << MediaKind::Sound
                               << QStringList{u"Joue le fichier son"_qs,
                                              u"Arrête la lecture du fichier son"_qs};
        QTest::newRow("video") << MediaKind::Video
                               << QStringList{u"Lire la vidéo"_qs, u"Arrête la lecture"_qs,
                                              u"Plein écran"_qs};
    }

    void mediaCellsGetTheirButtons()
    {
        QFETCH(MediaKind, kind);
        QFETCH(QStringList, buttons);
        Questionnaire q;
        q.mediaFolder = QStringLiteral(KV_FIXTURES_DIR "/");
        // Both rows use the same file name, so only the kind can decide which buttons appear.
        q.resources[1] = MediaResource{u"clip.bin"_qs, u"clip"_qs, kind, false};
        q.lastResource = 1;
        RecordingMediaPlayer player;
        CellView view(q, player);
        view.setCell(mediaReference(1), false);
        QCOMPARE(buttonTexts(view), buttons);
        // With false as second argument the cell only gets its buttons; nothing may reach the
        // player before a click.
        QVERIFY(player.commands.isEmpty());
    }

    // Plain text in the questionnaire's font and rich text with its own sizes both grow.
    void textGrowsWithTheScale_data()
    {
        QTest::addColumn<QString>("cell");
        // 0 means that the starting size is not checked.
        QTest::addColumn<qreal>("points");
        QTest::newRow("plain") << u"Paris"_qs << 0.0;
        // RTF counts \fs in half-points, so \fs40 is 20 points at scale 1.
        QTest::newRow("rich") << uR"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs40 Paris\par})"_qs << 20.0;
    }

    void textGrowsWithTheScale()
    {
        QFETCH(QString, cell);
        QFETCH(qreal, points);
        Questionnaire q;
        RecordingMediaPlayer player;
        CellView view(q, player);
        view.setCell(cell, false);
        // charFormat() describes the character before the cursor, hence the step past the first
        // letter. The browser is looked up at each call, so a view that rebuilds it is still
        // measured correctly.
        const auto shownSize = [&view] {
            const QTextBrowser *browser = view.findChild<QTextBrowser *>();
            QTextCursor cursor(browser->document());
            cursor.movePosition(QTextCursor::NextCharacter);
            return cursor.charFormat().font().pointSizeF();
        };
        const qreal before = shownSize();
        if (points > 0)
            QCOMPARE(before, points);
        view.setTextScale(2.0);
        QCOMPARE(shownSize(), before * 2);
        QCOMPARE(view.findChild<QTextBrowser *>()->toPlainText(), u"Paris"_qs);
        // The scale applies to the original size, not to the one shown: 20 points become 40 at 2.0
        // and must be 20 again at 1.0.
        view.setTextScale(1.0);
        QCOMPARE(shownSize(), before);
    }

    // Full screen starts a video that is not playing yet (a recording player shows no screen,
    // so nothing can fill the display here).
    void fullScreenStartsTheVideo()
    {
        Questionnaire q;
        q.mediaFolder = QStringLiteral(KV_FIXTURES_DIR "/");
        q.resources[1] = MediaResource{u"clip.avi"_qs, u"clip"_qs, MediaKind::Video, false};
        q.lastResource = 1;
        RecordingMediaPlayer player;
        CellView view(q, player);
        view.setCell(mediaReference(1), false);
        QPushButton *fullScreen = nullptr;
        for (QPushButton *button : view.findChildren<QPushButton *>())
            if (button->text() == u"Plein écran"_qs)
                fullScreen = button;
        QVERIFY(fullScreen);
        fullScreen->click();
        // value() gives an empty string past the end of the list, so a missing command fails the
        // comparison instead of stopping the program.
        QCOMPARE(player.commands.value(0),
                 u"open " KV_FIXTURES_DIR "/videos/clip.avi Type avivideo Alias video1"_qs);
        QCOMPARE(player.commands.value(2), u"play video1 from 0"_qs);
    }

    // The screen fills the display, and Escape brings it back into its box.
    void escapeLeavesFullScreen()
    {
        Questionnaire q;
        q.mediaFolder = QStringLiteral(KV_FIXTURES_DIR "/");
        q.resources[1] = MediaResource{u"clip.avi"_qs, u"clip"_qs, MediaKind::Video, false};
        q.lastResource = 1;
        ScreenShowingPlayer player;
        CellView view(q, player);
        // With true the video starts as the cell is set, so the screen exists before any button is
        // clicked.
        view.setCell(mediaReference(1), true);
        view.show();
        QVERIFY(player.screen);
        for (QPushButton *button : view.findChildren<QPushButton *>())
            if (button->text() == u"Plein écran"_qs)
                button->click();
        QCOMPARE(player.commands.count(u"play video1 from 0"_qs), 1); // not started again
        QVERIFY(player.screen->property("fullScreen").toBool());
        QTest::keyClick(player.screen, Qt::Key_Escape);
        QVERIFY(!player.screen->property("fullScreen").toBool());
    }
};

QTEST_MAIN(TestCellView)
#include "tst_cellview.moc"
