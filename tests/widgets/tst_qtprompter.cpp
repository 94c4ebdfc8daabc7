#include "widgets/qtprompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace kv;

// A question that comes up while the user types takes no key typed in its first moments.
class TestQtPrompter : public QObject
{
    Q_OBJECT

private:
    // Answers the question that is about to open by typing `key`, then, if it is still open,
    // closes it with Oui.
    static void typeIntoNextQuestion(char key)
    {
        QTimer::singleShot(0, [key] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QTest::keyClick(box, key);
            // A mnemonic clicks its button on a timer of about 100 ms: the wait passes it.
            QTest::qWait(300);
            if (box->isVisible())
                box->button(QMessageBox::Yes)->click();
        });
    }

private slots:
    void keysTypedAtOnceAnswerNothing()
    {
        QtPrompter prompter;
        prompter.keyGuardMilliseconds = 60 * 60 * 1000; // longer than any test runs
        typeIntoNextQuestion('n');
        QVERIFY(prompter.askYesNo(MessageIcon::Warning, u"Kavelio"_qs, u"Choisir ?"_qs));
    }

    void keysAfterTheGuardAnswer()
    {
        QtPrompter prompter;
        prompter.keyGuardMilliseconds = 0;
        typeIntoNextQuestion('n');
        QVERIFY(!prompter.askYesNo(MessageIcon::Warning, u"Kavelio"_qs, u"Choisir ?"_qs));
    }
};

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
