/*
 * Shows the exam window, the new questionnaire dialog and the special characters window on a small
 * simulated screen and checks that each fits with its push buttons inside. main() is written out
 * because the screen and the scale factor must be set before QApplication exists. initTestCase()
 * then confirms the resulting size, on which the other tests rely.
 */
#include "exam/ui/examwindow.h"
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "support/screenshots.h"
#include "widgets/specialcharacters.h"
#include "workspace/newquestionnaire.h"
#include "workspace/ui/newquestionnairedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

// Large text: a scale factor of 2 on a screen of 1600 × 1000 pixels leaves 800 × 500 to the
// windows. Each one fits, and every button of it is inside it: the content scrolls instead.
class TestLargeText : public QObject
{
    Q_OBJECT

private:
    // A failed check returns from this helper only; the test that called it goes on with its next
    // statement.
    static void checkFits(QWidget &window, const char *name)
    {
        window.show();
        // Sizes and button positions are final only once the window has been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::saveScreenshot(&window, u"grand-texte-"_qs + QString::fromLatin1(name));
        const QRect room = window.screen()->availableGeometry();
        QVERIFY2(window.width() <= room.width() && window.height() <= room.height(),
                 qPrintable(u"%1: %2 × %3 on %4 × %5"_qs.arg(QString::fromLatin1(name))
                                .arg(window.width())
                                .arg(window.height())
                                .arg(room.width())
                                .arg(room.height())));
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
            // Hidden buttons have no meaningful place, and buttons of other kinds, such as tool
            // buttons, are left out.
            if (!button->isVisible() || !qobject_cast<QPushButton *>(button))
                continue;
            // Buttons may be nested several widgets deep, so their corner is translated to window
            // coordinates first. The whole rectangle has to lie inside, not just the corner.
            const QRect at(button->mapTo(&window, QPoint(0, 0)), button->size());
            QVERIFY2(window.rect().contains(at),
                     qPrintable(QString::fromLatin1(name) + u": "_qs + button->text()));
        }
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QApplication::primaryScreen()->availableGeometry().size(), QSize(800, 500));
    }

    void examWindowFits()
    {
        Questionnaire q;
        q.makeBlank();
        q.title = u"Europe"_qs;
        Theme &theme = q.themes[0];
        theme.rowCount = 6;
        for (int r = 0; r < 6; ++r) {
            theme.rows[r].question = u"Quelle est la capitale du pays numéro %1 ?"_qs.arg(r);
            theme.rows[r].answer = u"Capitale %1"_qs.arg(r);
        }
        // Declared before the window that uses them, so that they are destroyed after it.
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        ExamWindow window(q, ExamMode::MultipleChoice, player, prompter, settings);
        // The extra options are opened first, so that the window is measured with its fullest
        // content.
        for (QPushButton *more : window.findChildren<QPushButton *>())
            if (more->text() == u"&Plus d'options"_qs)
                more->click();
        checkFits(window, "examen-accueil");
        // Leads from the opening page to a question in the same window, which is measured again.
        window.nextButton()->click();
        checkFits(window, "examen-question");
    }

    void newQuestionnaireDialogFitsOpened()
    {
        QTemporaryDir dir;
        NewQuestionnaireDialog dialog(NewQuestionnaireChoices{}, dir.path(), nullptr);
        for (QPushButton *more : dialog.findChildren<QPushButton *>())
            if (more->text().startsWith(u"Plus d'option"_qs))
                more->click();
        checkFits(dialog, "nouveau");
    }

    void specialCharactersFit()
    {
        SpecialCharacters characters;
        checkFits(characters, "caracteres-speciaux");
    }
};

int main(int argc, char *argv[])
{
    // The screen is the test's own: 1600 × 1000 pixels, shown at twice the size.
    QTemporaryDir dir;
    QFile config(dir.filePath(u"ecran.json"_qs));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    // The line break inside the raw string becomes part of the text, which JSON accepts as white
    // space between members.
    config.write(R"({"screens": [{"name": "grand", "x": 0, "y": 0, "width": 1600,
                    "height": 1000, "logicalDpi": 96, "dpr": 1}]})");
    config.close();
    // Qt reads both variables while QApplication is being built; set any later, they would have no
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestLargeText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_largetext.moc"
