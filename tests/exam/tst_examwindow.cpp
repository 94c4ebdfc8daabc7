/*
 * Plays whole exams through the real widgets of ExamWindow. One button starts the exam from the
 * welcome page and then submits each answer, and the pages are numbered 0 for welcome, 1 for the
 * question and 2 for the results. Sounds and messages go to recording objects instead of the
 * pupil, but the training feedback is a real modal dialog, so a test that gives a wrong answer
 * either turns training off or prepares to close it. The outcome is checked on the widgets and in
 * the session's record or the results file.
 */
#include "exam/examsession.h"
#include "exam/resultsfile.h"
#include "exam/ui/examwindow.h"
#include "examfixture.h"
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "support/screenshots.h"
#include "widgets/specialcharacters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace kv;
using kv::test::saveScreenshot;

namespace {

} // namespace

class TestExamWindow : public QObject
{
    Q_OBJECT

private:
    // Receives the results files and the test picture, and is removed with the test object.
    QTemporaryDir m_dir;

private slots:
    void runsAnOpenAnswerExamToItsRecord()
    {
        Questionnaire q;
        fillEurope(q, 3);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        // Questions come in row order, so the answer typed at step n can be worked out from n.
        settings.randomOrder = false;
        // The third answer is wrong on purpose. In training mode it would open a modal dialog and
        // the click on the button would not return.
        settings.trainingMode = false;
        ExamWindow window(q, ExamMode::OpenAnswer, player, prompter, settings);
        // Set before the exam starts, so the record lands in the temporary folder.
        window.run().setResultsFile(m_dir.filePath(u"kv.dat"_qs), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(player.commands.contains(u"sound 131"_qs));
        saveScreenshot(&window, u"examen-accueil"_qs);
        // The field already holds the default name. The record must read "Lea" alone, so the
        // typing has to replace that text without the test clearing it.
        QTest::keyClicks(window.nameEdit(), u"Lea"_qs);
        window.nextButton()->click();
        QCOMPARE(window.windowTitle(), u"Examen - Question n°1/3"_qs);
        for (int n = 0; n < 3; ++n) {
            QTest::keyClicks(window.answerEdit(), n < 2 ? u"capitale %1"_qs.arg(n) : u"Lyon"_qs);
            if (n == 0)
                saveScreenshot(&window, u"examen-question"_qs);
            window.nextButton()->click();
        }
        QCOMPARE(window.pages()->currentIndex(), 2);
        // Two right answers out of three give 13.33 out of 20 and 66.67 percent. Both are cut down
        // to whole numbers, 13 and 66, not rounded.
        QCOMPARE(window.scoreText(), u" 13/20"_qs);
        // Nothing is left to submit on the results page, so the button is hidden there.
        QVERIFY(!window.nextButton()->isVisible());
        saveScreenshot(&window, u"examen-resultats"_qs);
        const resultsfile::Contents contents = resultsfile::read(window.run().resultsPath());
        QCOMPARE(contents.records.size(), 1);
        QCOMPARE(contents.records[0].pupilName, u"Lea"_qs);
        QCOMPARE(contents.records[0].percent, 66);
        QCOMPARE(contents.records[0].questions.size(), 3);
        QCOMPARE(contents.records[0].questions[2].given[0], u"Lyon"_qs);
        // The name typed on the welcome page is written back into the caller's settings.
        QCOMPARE(settings.pupilName, u"Lea"_qs);
        window.close();
    }

    void runsAWholeExamInEachMode_data()
    {
        QTest::addColumn<int>("mode");
        for (const ExamMode mode : kAllExamModes)
            QTest::newRow(qPrintable(exammode::toolBarKey(mode))) << int(mode);
    }
    void runsAWholeExamInEachMode()
    {
        QFETCH(int, mode);
        const ExamMode examMode = ExamMode(mode);
        Questionnaire q;
        fillEurope(q, 6);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        // Without training mode no feedback dialog can hold up the clicks.
        settings.trainingMode = false;
        ExamWindow window(q, examMode, player, prompter, settings);
        window.run().setResultsFile(m_dir.filePath(u"mode%1.dat"_qs.arg(mode)), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Leaves the welcome page; from here on the same button submits answers.
        window.nextButton()->click();
        for (int n = 0; n < 6; ++n) {
            ExamSession &session = *window.session();
            const QString expected = plainText(session.expectedCell());
            switch (examMode) {
            case ExamMode::MultipleChoice:
                // Each box is set, ticked or not, by comparing its key with the question asked.
                for (int k = 0; k < 3; ++k)
                    window.choiceBox(k)->setChecked(session.multipleChoice().keys[k] ==
                                                    plainText(session.askedCell()));
                break;
            case ExamMode::OpenAnswer:
                QTest::keyClicks(window.answerEdit(), expected);
                break;
            case ExamMode::TrueFalse:
                (session.trueFalse().isFalse ? window.falseButton() : window.trueButton())
                    ->setChecked(true);
                break;
            case ExamMode::Potpourri:
                // Selects the entry whose text is the expected answer, as the pupil would in the
                // list.
                window.potpourriBox()->setCurrentText(expected);
                break;
            // The letters are typed further down, after the screenshot, because the last one
            // already moves the exam on.
            case ExamMode::Hangman:
                break;
            case ExamMode::JumbledLetters:
                QTest::keyClicks(window.jumbledEdit(), expected);
                break;
            }
            if (n == 0)
                saveScreenshot(&window, u"examen-"_qs + exammode::toolBarKey(examMode));
            if (examMode == ExamMode::Hangman) {
                QString letters; // each letter of the answer once: the last one solves it
                for (const QChar c : expected.toLower())
                    if (c != u' ' && !letters.contains(c))
                        letters += c;
                // The keys go to the window itself, as hangman has no answer field. The last
                // letter judges the word, so the button is not clicked in this mode: a click would
                // act on the question that follows.
                QTest::keyClicks(&window, letters);
            } else
                window.nextButton()->click();
        }
        QCOMPARE(window.pages()->currentIndex(), 2);
        // Six right answers must bring up no message in any mode, including hangman, where a
        // repeated letter would cause one.
        QVERIFY(prompter.messages.isEmpty());
        const resultsfile::Contents contents = resultsfile::read(window.run().resultsPath());
        QCOMPARE(contents.records.size(), 1);
        QCOMPARE(contents.records[0].mode, mode);
        QCOMPARE(contents.records[0].questions.size(), 6);
        QCOMPARE(contents.records[0].percent, 100);
    }

    // Three rows cannot make a multiple choice exam whatever the pupil ticks, so the first click
    // shows the refusal and the window then closes by itself.
    void refusesTooSmallAPool()
    {
        Questionnaire q;
        fillEurope(q, 3);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        ExamWindow window(q, ExamMode::MultipleChoice, player, prompter, settings);
        window.show();
        window.nextButton()->click();
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].title, u"Examen"_qs);
        QVERIFY(prompter.lastText().startsWith(u"Pour lancer un QCM"_qs));
        QVERIFY(!window.isVisible());
    }

    void hangmanTakesTheKeys()
    {
        Questionnaire q;
        fillEurope(q, 1);
        q.themes[0].rows[0].answer = u"Rome"_qs;
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        // The word is solved in the end, so training feedback plays no part here.
        settings.trainingMode = false;
        ExamWindow window(q, ExamMode::Hangman, player, prompter, settings);
        window.run().setResultsFile(m_dir.filePath(u"pendu.dat"_qs), {});
        window.show();
        window.nextButton()->click();
        // Small letters are accepted for capitals, and the mask shows them as the answer writes
        // them: typing r and o gives "Ro##".
        QTest::keyClicks(&window, u"ro"_qs);
        QCOMPARE(window.session()->hangman()->mask(), u"Ro##"_qs);
        // The r is already in the mask, so typing it again only brings up the message.
        QTest::keyClicks(&window, u"r"_qs);
        QVERIFY(prompter.lastText().contains(u"a déjà été essayée"_qs));
        // The m and the e fill the last two places. The question is judged on the last key,
        // without a click, and being the only one it leads to the results page.
        QTest::keyClicks(&window, u"me"_qs); // completes the word: judged at once
        QCOMPARE(window.pages()->currentIndex(), 2);
        QCOMPARE(resultsfile::read(window.run().resultsPath()).records[0].questions[0].correct, 1);
    }

    void specialCharactersGoToTheAnswer()
    {
        Questionnaire q;
        fillEurope(q, 1);
        // Letters a pupil may not have on the keyboard, which is what the palette is for.
        q.themes[0].rows[0].answer = u"αβ"_qs;
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        settings.trainingMode = false;
        ExamWindow window(q, ExamMode::Hangman, player, prompter, settings);
        window.show();
        window.nextButton()->click();
        auto *special = window.findChild<QPushButton *>();
        // The button is recognised by its caption, in which the ampersand marks the shortcut
        // letter.
        for (QPushButton *button : window.findChildren<QPushButton *>())
            if (button->text() == u"Caractères spéciau&x..."_qs)
                special = button;
        QVERIFY(special->isVisible());
        special->click();
        // The palette belongs to the window and is looked up only after the click that opens it.
        auto *palette = window.findChild<SpecialCharacters *>();
        QVERIFY(palette);
        emit palette->characterChosen(u"α"_qs); // as "Insérer" does
        // In hangman a character chosen in the palette counts as a guess, just like a typed key: α
        // fills the first of the two places.
        QCOMPARE(window.session()->hangman()->mask(), u"α#"_qs);
    }

    void trainingShowsTheRightAnswer()
    {
        Questionnaire q;
        fillEurope(q, 2);
        // The comment of the row must appear in the feedback beside the right answer.
        q.themes[0].rows[0].comment = u"Une capitale au bord de la Seine."_qs;
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        // Row 0, the one with the comment, has to come first.
        settings.randomOrder = false;
        settings.trainingMode = true;
        ExamWindow window(q, ExamMode::OpenAnswer, player, prompter, settings);
        window.show();
        window.nextButton()->click();
        QTest::keyClicks(window.answerEdit(), u"Lyon"_qs);
        QStringList shown;
        // The wrong answer opens a modal dialog that keeps the click below from returning. The
        // timer is therefore set before the click; it fires inside the dialog's own event loop,
        // collects the labels and closes the dialog. Without it the test would hang.
        QTimer::singleShot(0, &window, [&shown] {
            QWidget *feedback = QApplication::activeModalWidget();
            QVERIFY(feedback);
            for (QLabel *label : feedback->findChildren<QLabel *>())
                shown.append(label->text());
            saveScreenshot(feedback, u"examen-reponse-fausse"_qs);
            feedback->close();
        });
        window.nextButton()->click();
        // The labels were copied while the dialog was open, so they can be checked after it has
        // gone.
        QVERIFY(shown.contains(u"La réponse était :"_qs));
        QVERIFY(shown.contains(u"Commentaires :"_qs));
        QVERIFY(player.commands.contains(u"sound 129"_qs));
        // Closing the feedback is what brings up the second question.
        QCOMPARE(window.windowTitle(), u"Examen - Question n°2/2"_qs);
        window.answerEdit()->setPlainText(u"capitale 1"_qs);
        window.nextButton()->click();
        QVERIFY(player.commands.contains(u"sound 130"_qs));
        // The second answer is right and also the last, so the sound for a right answer and the
        // one for the end of the exam are both expected.
        QVERIFY(player.commands.contains(u"sound 127"_qs));
    }

    void timeUpDiscardsTheAnswer()
    {
        Questionnaire q;
        fillEurope(q, 2);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        settings.randomOrder = false;
        settings.trainingMode = false;
        settings.timeLimited = true;
        settings.secondsPerQuestion = 30;
        ExamWindow window(q, ExamMode::OpenAnswer, player, prompter, settings);
        window.show();
        window.nextButton()->click();
        // The text is right, so a verdict of wrong can only come from the time running out.
        QTest::keyClicks(window.answerEdit(), u"capitale 0"_qs);
        if (QTest::qWaitForWindowExposed(&window))
            saveScreenshot(&window, u"examen-compte-a-rebours"_qs);
        // Called directly, so the test need not wait thirty seconds.
        window.run().timeUp();
        QVERIFY(player.commands.contains(u"sound 128"_qs));
        const ResultQuestion &first = window.session()->record().questions[0];
        QCOMPARE(first.correct, 0);
        // The typed text is dropped, not just judged wrong: the record shows an empty answer.
        QCOMPARE(first.given[0], QString());
        QCOMPARE(window.windowTitle(), u"Examen - Question n°2/2"_qs);
    }

    // "Recommencer" brings the same questions back with everything needed to answer them.
    void replayingRestoresTheQuestionPage()
    {
        Questionnaire q;
        fillEurope(q, 2);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        settings.randomOrder = false;
        settings.trainingMode = false;
        ExamWindow window(q, ExamMode::OpenAnswer, player, prompter, settings);
        window.run().setResultsFile(m_dir.filePath(u"rejouer.dat"_qs), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.nextButton()->click();
        // Both answers are given so that the results page, where the replay button is, comes up.
        for (int n = 0; n < 2; ++n) {
            QTest::keyClicks(window.answerEdit(), u"capitale %1"_qs.arg(n));
            window.nextButton()->click();
        }
        QCOMPARE(window.pages()->currentIndex(), 2);
        QVERIFY(!window.nextButton()->isVisible());
        // Clicks the buttons that carry the given caption, which must include the ampersand of its
        // shortcut.
        const auto press = [&window](const QString &caption) {
            for (QPushButton *button : window.findChildren<QPushButton *>())
                if (button->text() == caption)
                    button->click();
        };
        press(u"&Recommencer"_qs);
        QCOMPARE(window.pages()->currentIndex(), 1);
        // The results page had hidden this button. A replay that did not show it again would leave
        // the pupil unable to submit an answer.
        QVERIFY(window.nextButton()->isVisible());
        // The numbering starts again at the first question.
        QCOMPARE(window.windowTitle(), u"Examen - Question n°1/2"_qs);
        QTest::keyClicks(window.answerEdit(), u"capitale 0"_qs);
        window.nextButton()->click();
        QCOMPARE(window.windowTitle(), u"Examen - Question n°2/2"_qs);
        // Leaving the replayed exam asks first.
        prompter.answers = {false};
        // The reply is no, so the close request is turned down and the window stays with its
        // question.
        window.close();
        QVERIFY(window.isVisible());
        QVERIFY(prompter.lastText().startsWith(u"L'examen n'est pas encore terminé."_qs));
        // "Page d'accueil" gives the name field the keyboard.
        QTest::keyClicks(window.answerEdit(), u"capitale 1"_qs);
        window.nextButton()->click();
        // The second answer has ended the replay, and this button on the results page leads back
        // to the welcome page.
        press(u"&Page d'accueil"_qs);
        QCOMPARE(window.pages()->currentIndex(), 0);
        // The cast gives null when the focus is on anything but a line edit, so the check covers
        // both a lost focus and a wrong widget.
        auto *name = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(name);
        QCOMPARE(name->text(), settings.pupilName);
    }

    // Enter answers a typed question, Shift+Enter keeps a line break, and the blanks around the
    // answer do not count.
    void enterAnswersTheTypedQuestion()
    {
        Questionnaire q;
        fillEurope(q, 2);
        // An answer with a line break can only be typed if Enter alone submits and Shift+Enter
        // does not.
        q.themes[0].rows[1].answer = u"Capitale\nun"_qs; // an answer of two lines
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        settings.randomOrder = false;
        settings.trainingMode = false;
        ExamWindow window(q, ExamMode::OpenAnswer, player, prompter, settings);
        window.run().setResultsFile(m_dir.filePath(u"entree.dat"_qs), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.nextButton()->click();
        // The trailing blank must not spoil the answer.
        QTest::keyClicks(window.answerEdit(), u"capitale 0 "_qs);
        QTest::keyClick(window.answerEdit(), Qt::Key_Return);
        QCOMPARE(window.windowTitle(), u"Examen - Question n°2/2"_qs);
        QTest::keyClicks(window.answerEdit(), u"Capitale"_qs);
        // The line break goes into the field and the question stays, so the title does not change.
        QTest::keyClick(window.answerEdit(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(window.windowTitle(), u"Examen - Question n°2/2"_qs); // still on it
        QTest::keyClicks(window.answerEdit(), u"un"_qs);
        // The Enter key of the numeric pad submits just like the main Return key tried above.
        QTest::keyClick(window.answerEdit(), Qt::Key_Enter);
        QCOMPARE(window.pages()->currentIndex(), 2);
        const ResultRecord &record = window.session()->record();
        QCOMPARE(record.questions[0].correct, 1);
        QCOMPARE(record.questions[1].correct, 1);
    }

    // The number of questions is read with the welcome page's rule, not a spin box's.
    void welcomeNumbersFollowTheReadingRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        // Anything above 500 is brought down to 500.
        QTest::newRow("capped") << u"600"_qs << 500;
        // A half goes to the even neighbour: 7.5 lies between 7 and 8 and becomes 8.
        QTest::newRow("half to even") << u"7.5"_qs << 8;
        // Reading stops at the first character that does not belong to the number.
        QTest::newRow("leading number") << u"12 questions"_qs << 12;
        // Text without a number gives the lowest count, 1, and does not block the exam.
        QTest::newRow("nothing") << u"abc"_qs << 1;
    }
    void welcomeNumbersFollowTheReadingRule()
    {
        QFETCH(QString, typed);
        QFETCH(int, count);
        Questionnaire q;
        fillEurope(q, 3);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        ExamWindow window(q, ExamMode::OpenAnswer, player, prompter, settings);
        QCOMPARE(window.nameEdit()->text(), u"Anonyme"_qs);
        window.questionCountEdit()->setText(typed);
        window.nextButton()->click();
        // The settings keep the number as read from the field. It may exceed the three questions
        // available, since the session lowers its own count and not this one.
        QCOMPARE(int(settings.questionCount), count);
    }

    // The enlarged picture is a window of the exam: Escape closes it, and so does the exam.
    void picturePreviewBelongsToTheExam()
    {
        Questionnaire q;
        fillEurope(q, 1);
        // The work folder has to exist before a resource is added to the questionnaire.
        QVERIFY(q.createWorkFolder());
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(m_dir.filePath(u"carte.png"_qs)));
        // The first resource receives number 1, and the question cell set below refers to it by
        // that number.
        QCOMPARE(q.addResource(m_dir.filePath(u"carte.png"_qs), MediaKind::Image), 1);
        q.themes[0].rows[0].question = u"$@%0 1"_qs;
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        // Held by pointer so that the test can destroy the window while the preview is still open.
        auto window =
            std::make_unique<ExamWindow>(q, ExamMode::OpenAnswer, player, prompter, settings);
        window->show();
        window->nextButton()->click();
        QLabel *picture = nullptr;
        // Other labels may carry the same tooltip on a page that is not showing, so the label must
        // also be visible.
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->toolTip() == u"Cliquez pour agrandir l'image"_qs && label->isVisible())
                picture = label;
        QVERIFY(picture);
        QTest::mouseClick(picture, Qt::LeftButton);
        auto previews = window->findChildren<QDialog *>();
        QCOMPARE(previews.size(), 1);
        // This pointer turns null by itself when the dialog is deleted, which is how the test sees
        // that it has gone.
        QPointer<QDialog> preview = previews.first();
        QCOMPARE(preview->windowTitle(), u"Aperçu de l'image"_qs);
        QTest::keyClick(preview, Qt::Key_Escape);
        // Closing does not have to delete the dialog at once, so the check is repeated while
        // events are processed.
        QTRY_VERIFY(!preview);
        QTest::mouseClick(picture, Qt::LeftButton);
        preview = window->findChildren<QDialog *>().value(0);
        QVERIFY(preview);
        window.reset(); // the exam goes, and its preview with it
        // No waiting is needed here: Qt deletes child objects within the destruction of their
        // parent, so the pointer is null as soon as reset returns.
        QVERIFY(!preview);
        q.removeWorkFolder();
    }

    // A hostile cell of millions of characters would keep the text layout busy for minutes:
    // what the exam shows of it is bounded.
    void hugeCellsAreShownInPart()
    {
        Questionnaire q;
        fillEurope(q, 1);
        // Five million characters, far more than the view is allowed to receive.
        q.themes[0].rows[0].question = QString(5'000'000, u'x');
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        ExamWindow window(q, ExamMode::OpenAnswer, player, prompter, settings);
        window.show();
        window.nextButton()->click();
        // The test does not know which view holds the question, so it takes the longest text among
        // them.
        qsizetype longest = 0;
        for (QTextBrowser *shown : window.findChildren<QTextBrowser *>())
            longest = qMax(longest, shown->toPlainText().size());
        // The lower limit shows that the cell really is on screen; without it an empty view would
        // pass the upper limit.
        QVERIFY(longest > 1000);
        QVERIFY(longest <= 20001);
    }

    // An exam under way may be left only with the pupil's agreement. The first attempt is answered
    // with no and the window stays; the second is answered with yes and it closes.
    void quittingEarlyAsks()
    {
        Questionnaire q;
        fillEurope(q, 3);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        ExamWindow window(q, ExamMode::OpenAnswer, player, prompter, settings);
        window.show();
        window.nextButton()->click();
        prompter.answers = {false};
        window.close();
        QVERIFY(window.isVisible());
        QVERIFY(prompter.lastText().startsWith(u"L'examen n'est pas encore terminé."_qs));
        // The reply is set again before the second attempt, because each one asks anew.
        prompter.answers = {true};
        window.close();
        QVERIFY(!window.isVisible());
    }
};

// Widgets need a full QApplication, unlike the session and run tests, which do without a graphical
// application.
QTEST_MAIN(TestExamWindow)
#include "tst_examwindow.moc"
