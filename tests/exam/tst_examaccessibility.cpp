#include "exam/examsession.h"
#include "exam/ui/examwindow.h"
#include "examfixture.h"
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "support/accessibility.h"
#include "widgets/announcer.h"
#include "widgets/examstatus.h"
#include "widgets/questionpanel.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

using namespace kv;

// The exam window as a pupil with a screen reader or a keyboard meets it: every control named,
// every label linked, the question read before its answers, the time left announced.
namespace {

// The "Europe" rows as an exam on screen, its window active, training off.
struct ExamOnScreen
{
    Questionnaire q;
    RecordingMediaPlayer player;
    RecordingPrompter prompter;
    ExamSettings settings;
    std::unique_ptr<ExamWindow> window;

    explicit ExamOnScreen(int rows)
    {
        fillEurope(q, rows);
        settings.trainingMode = false;
    }
    // Every question asks the picture `fileName`, a file of this run's work folder.
    void askPicture(const QString &folder, const QString &fileName)
    {
        if (!q.createWorkFolder())
            qFatal("cannot create a work folder");
        QImage flag(30, 20, QImage::Format_RGB32);
        flag.fill(Qt::blue);
        flag.save(folder + u'/' + fileName);
        const int index = q.addResource(folder + u'/' + fileName, MediaKind::Image);
        for (int r = 0; r < q.themes[0].rowCount; ++r)
            q.themes[0].rows[r].question = mediaReference(index);
    }
    ~ExamOnScreen()
    {
        window.reset();
        q.removeWorkFolder();
    }
    ExamWindow &open(ExamMode mode)
    {
        window = std::make_unique<ExamWindow>(q, mode, player, prompter, settings);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the exam window did not become active");
        return *window;
    }
};

} // namespace

class TestExamAccessibility : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void everyPageNamesItsControls_data()
    {
        QTest::addColumn<int>("mode");
        for (const ExamMode mode : kAllExamModes)
            QTest::newRow(qPrintable(exammode::toolBarKey(mode))) << int(mode);
    }
    void everyPageNamesItsControls()
    {
        QFETCH(int, mode);
        ExamOnScreen exam(6);
        ExamWindow &window = exam.open(ExamMode(mode));
        window.run().setResultsFile(m_dir.filePath(u"a11y%1.dat"_qs.arg(mode)), {});
        // The welcome page, with its options open.
        for (QPushButton *more : window.findChildren<QPushButton *>())
            if (more->text() == u"&Plus d'options"_qs)
                more->click();
        test::AccessibilityFindings welcome = test::accessibilityFindings(&window);
        QVERIFY2(welcome.isEmpty(), qPrintable(welcome.text()));

        window.nextButton()->click();
        QCOMPARE(window.pages()->currentIndex(), 1);
        test::AccessibilityFindings question = test::accessibilityFindings(&window);
        QVERIFY2(question.isEmpty(), qPrintable(question.text()));
        if (ExamMode(mode) == ExamMode::MultipleChoice)
            for (int k = 0; k < 3; ++k) {
                const QString name = window.choiceBox(k)->accessibleName();
                QVERIFY2(name.startsWith(u"Réponse %1 : Capitale "_qs.arg(k + 1)),
                         qPrintable(name));
                QVERIFY(window.choiceBox(k)->accessibleDescription().contains(u"Pays "_qs));
            }

        // Tab goes through this mode's answer before the window's buttons, and comes back to
        // the question after them.
        const QStringList stops = test::tabStops(8);
        const qsizetype next = stops.indexOf(u"Suivant >"_qs);
        QVERIFY2(next > 0 && !stops[0].isEmpty(), qPrintable(stops.join(u" | ")));
        QVERIFY2(stops.mid(next).contains(stops[0]) ||
                     stops.mid(next).join(u'|').contains(u"Question"_qs),
                 qPrintable(stops.join(u" | ")));

        window.run().timeUp(); // every question judged: the results page
        while (window.pages()->currentIndex() == 1)
            window.run().timeUp();
        test::AccessibilityFindings results = test::accessibilityFindings(&window);
        QVERIFY2(results.isEmpty(), qPrintable(results.text()));
        // The results page: its buttons in reading order, then Quitter.
        const QStringList resultStops = test::tabStops(4);
        QVERIFY2(resultStops.indexOf(u"Recommencer"_qs) < resultStops.indexOf(u"Page d'accueil"_qs),
                 qPrintable(resultStops.join(u" | ")));
    }

    // Tab reads the question first, then each answer in turn, then the window's buttons: the
    // answers made afresh for each question do not drift behind "Quitter".
    void tabGoesQuestionThenAnswersThenButtons()
    {
        ExamOnScreen exam(6);
        ExamWindow &window = exam.open(ExamMode::MultipleChoice);
        window.nextButton()->click();
        for (int round = 0; round < 2; ++round) { // the second question too
            QCOMPARE(QApplication::focusWidget(), window.choiceBox(0));
            const QStringList stops = test::tabStops(8);
            QVERIFY2(stops[0].startsWith(u"Réponse 1 : "_qs), qPrintable(stops.join(u" | ")));
            QVERIFY(stops[1].startsWith(u"Réponse 2 : "_qs));
            QVERIFY(stops[2].startsWith(u"Réponse 3 : "_qs));
            QCOMPARE(stops[3], u"Suivant >"_qs);
            QCOMPARE(stops[4], u"Quitter"_qs);
            QCOMPARE(stops[5], u"Effets sonores"_qs);
            // The question's text, read before the answers.
            QVERIFY2(stops[6].startsWith(u"Question : Pays "_qs), qPrintable(stops[6]));
            QVERIFY(stops[7].startsWith(u"Réponse 1 : "_qs));
            window.choiceBox(0)->setFocus();
            window.nextButton()->click();
        }
    }

    // A new question is described on the control that has the focus, so that the reader says it
    // when the focus lands (the focus event itself needs a running bridge, tried on a display).
    void aNewQuestionIsDescribedWhereTheFocusIs()
    {
        ExamOnScreen exam(6);
        ExamWindow &window = exam.open(ExamMode::OpenAnswer);
        window.nextButton()->click();
        QTest::keyClicks(window.answerEdit(), u"Capitale"_qs);
        window.nextButton()->click();
        QCOMPARE(QApplication::focusWidget(), window.answerEdit());
        QVERIFY(window.answerEdit()->accessibleDescription().contains(
            plainText(window.session()->askedCell())));
    }

    // A picture question: the picture is named after its title, Tab reaches it, and Enter opens
    // it large.
    void picturesAreNamedAndOpenWithTheKeyboard()
    {
        ExamOnScreen exam(4);
        exam.askPicture(m_dir.path(), u"drapeau.png"_qs);
        ExamWindow &window = exam.open(ExamMode::OpenAnswer);
        window.nextButton()->click();
        QLabel *picture = nullptr;
        for (QLabel *label : window.findChildren<QLabel *>())
            if (label->accessibleName() == u"Image : drapeau"_qs)
                picture = label;
        QVERIFY(picture);
        QVERIFY(picture->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(window.answerEdit(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), picture);
        QTest::keyClick(picture, Qt::Key_Return);
        QWidget *preview = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == u"Aperçu de l'image"_qs)
                preview = top;
        QVERIFY(preview);
        // The large view goes with its question.
        QTest::keyClicks(window.answerEdit(), u"Capitale"_qs);
        window.nextButton()->click();
        QTRY_VERIFY(!preview->isVisible());
    }

    // A picture whose title is its answer (a flag in "italie.png") is not named by it: the
    // screen reader would give the answer away.
    void aTitleThatTellsTheAnswerIsNotSaid()
    {
        ExamOnScreen exam(4);
        exam.askPicture(m_dir.path(), u"italie.png"_qs);
        for (int r = 0; r < 4; ++r)
            exam.q.themes[0].rows[r].answer = u"L'Italie"_qs;
        ExamWindow &window = exam.open(ExamMode::OpenAnswer);
        window.nextButton()->click();
        QStringList names;
        for (QLabel *label : window.findChildren<QLabel *>())
            if (label->accessibleName().startsWith(u"Image"_qs))
                names.append(label->accessibleName());
        QCOMPARE(names, QStringList{u"Image"_qs});
        QVERIFY(!window.answerEdit()->accessibleDescription().contains(u"italie"_qs,
                                                                       Qt::CaseInsensitive));
    }

    // In training, the wrong-answer window is said from its button, which has the focus: the
    // right answer among it.
    void theWrongAnswerWindowIsSaidFromItsButton()
    {
        ExamOnScreen exam(4);
        exam.settings.trainingMode = true;
        exam.settings.randomOrder = false;
        ExamWindow &window = exam.open(ExamMode::OpenAnswer);
        window.nextButton()->click();
        QString said;
        std::function<void()> readAndClose;
        readAndClose = [&said, &readAndClose] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(10, readAndClose);
                return;
            }
            for (QPushButton *button : modal->findChildren<QPushButton *>())
                if (button->text() == u"&Continuer"_qs) {
                    said = button->accessibleDescription();
                    button->click();
                }
        };
        QTimer::singleShot(0, readAndClose);
        QTest::keyClicks(window.answerEdit(), u"faux"_qs);
        window.nextButton()->click();
        QVERIFY2(said.contains(u"Capitale 0"_qs), qPrintable(said));
        QVERIFY2(said.startsWith(u"La réponse était :"_qs), qPrintable(said));
    }

    // The hangman says how each letter went, without the focus leaving the game.
    void theHangmanSaysHowALetterWent()
    {
        ExamOnScreen exam(4);
        exam.settings.randomOrder = false;
        ExamWindow &window = exam.open(ExamMode::Hangman);
        window.nextButton()->click();
        const QLabel *alert = window.findChild<QuestionPanel *>()->findChild<Announcer *>();
        QVERIFY(alert);
        window.run().guess(u'z');
        QVERIFY2(alert->accessibleName().startsWith(u"Lettre absente."_qs),
                 qPrintable(alert->accessibleName()));
        window.run().guess(u'a');
        QVERIFY2(alert->accessibleName().startsWith(u"Bonne lettre. Réponse : blanc a blanc"_qs),
                 qPrintable(alert->accessibleName()));
    }

    // The time left is said at half time, at 10 and at 5 seconds and at the end, not each second.
    void theCountdownIsAnnouncedAtAFewSteps()
    {
        ExamOnScreen exam(4);
        exam.settings.timeLimited = true;
        exam.settings.secondsPerQuestion = 30;
        ExamWindow &window = exam.open(ExamMode::OpenAnswer);
        window.nextButton()->click();
        // What appears as an alert, which a screen reader speaks without the focus moving.
        const QLabel *alert = window.findChild<ExamStatus *>()->findChild<Announcer *>();
        QVERIFY(alert);
        QStringList said;
        for (int second = 0; second < 30; ++second) {
            const QString before = alert->accessibleName();
            window.run().tick();
            if (alert->accessibleName() != before)
                said.append(alert->accessibleName());
        }
        QCOMPARE(said, (QStringList{u"Il reste 15 secondes."_qs, u"Il reste 10 secondes."_qs,
                                    u"Il reste 5 secondes."_qs, u"Temps écoulé !"_qs}));
    }
};

QTEST_MAIN(TestExamAccessibility)
#include "tst_examaccessibility.moc"
