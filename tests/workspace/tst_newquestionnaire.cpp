/*
 * Checks how createNewQuestionnaire turns a set of choices into themes, settings and folders,
 * without opening a window. The cases that create work in a temporary folder and give the
 * questionnaire a RecordingPrompter, whose queued answers stand in for the user and whose recorded
 * texts, captions and beeps are compared afterwards. The prompter is attached before the
 * questionnaire is made blank and the choices are applied. Refusals are recognised by the false
 * return value and by the message, and where the first theme is checked it still has its earlier
 * name.
 */
#include "model/questionnaire.h"
#include "platform/filehold.h"
#include "platform/prompter.h"
#include "workspace/newquestionnaire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

class TestNewQuestionnaire : public QObject
{
    Q_OBJECT

private slots:
    void cleansNames()
    {
        // The separator is dropped, not replaced, so the letters around it close up.
        QCOMPARE(cleanQuestionnaireName(u"a\\b"_qs), u"ab"_qs);
        QCOMPARE(cleanQuestionnaireName(u"Géo/graphie"_qs), u"Géographie"_qs);
    }

    void createsThemesFontAndFolders()
    {
        QTemporaryDir dir;
        RecordingPrompter prompter;
        Questionnaire q;
        q.context.prompter = &prompter;
        // This case makes a work folder, so it also removes it at the end.
        QVERIFY(q.createWorkFolder());
        q.makeBlank();
        NewQuestionnaireChoices choices;
        choices.name = u"Europe"_qs;
        // Neither Cours nor Europe exists in the fresh temporary folder, so creation has to make
        // both levels.
        choices.location = dir.filePath(u"Cours/Europe"_qs);
        choices.themeCount = 3;
        choices.fontName = u"Verdana"_qs;
        choices.fontSize = 14;
        choices.bold = true;
        choices.colour = 255;
        choices.wrongAnswer1 = true;
        QVERIFY(createNewQuestionnaire(q, choices));
        // lastTheme is an index, not a count: three themes give 2. The names count from 1, so
        // themes[2] is "Europe 3".
        QCOMPARE(q.lastTheme, 2);
        QCOMPARE(q.themes[0].name, u"Europe 1"_qs);
        QCOMPARE(q.themes[2].name, u"Europe 3"_qs);
        QCOMPARE(q.themes[1].questionLabel, u"Entrez votre question ici"_qs);
        QCOMPARE(q.themes[1].inverseQuestionLabel, u"Entrez la question inverse ici"_qs);
        QCOMPARE(q.title, u"Europe"_qs);
        // The stored folder ends with a slash, which lets the next check append a name directly.
        QCOMPARE(q.mediaFolder, dir.filePath(u"Cours/Europe/"_qs));
        QVERIFY(QFileInfo(q.mediaFolder + u"videos"_qs).isDir());
        QCOMPARE(q.settings.fontName, u"Verdana"_qs);
        // QCOMPARE wants both sides of one type, hence the casts; the switches are stored as 0 or
        // 1.
        QCOMPARE(q.settings.fontSize, quint8(14));
        QCOMPARE(q.settings.fontBold, quint8(1));
        QCOMPARE(q.settings.fontColour, 255);
        QCOMPARE(q.settings.showWrongAnswer1, qint16(1));
        QCOMPARE(q.settings.showComments, qint16(0));
        // Filling themes and settings must not count as a change by the user.
        QVERIFY(!q.modified);
        QCOMPARE(prompter.captions.last(), u"Kavelio - Europe"_qs);
        q.removeWorkFolder();
    }

    // A new questionnaire of an existing name replaces the old file at its first save: only when
    // the user agrees, and never while another Kavelio has it open.
    void asksBeforeReplacingAnExistingQuestionnaire()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(u"Europe/Europe.kvf"_qs);
        QVERIFY(QDir().mkpath(dir.filePath(u"Europe"_qs)));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("500 questions");
        file.close();
        NewQuestionnaireChoices choices;
        choices.name = u"Europe"_qs;
        choices.location = dir.filePath(u"Europe"_qs);

        RecordingPrompter prompter;
        Questionnaire q;
        q.context.prompter = &prompter;
        q.makeBlank();
        QVERIFY(!createNewQuestionnaire(q, choices)); // No is the default answer
        QCOMPARE(prompter.lastText(), u"Le questionnaire "_qs + existing +
                                          u" existe déjà. Voulez-vous le remplacer ?"_qs);
        // The refusal has to come before the themes are filled, or this name would be built from
        // "Europe".
        QCOMPARE(q.themes[0].name, u"Examen"_qs);

        prompter.answers = {true};
        QVERIFY(createNewQuestionnaire(q, choices));
        // Held until the first save, so that another Kavelio cannot open it meanwhile.
        FileHold other;
        QCOMPARE(other.acquire(existing), FileHold::Result::Held);

        RecordingPrompter secondPrompter;
        Questionnaire second;
        second.context.prompter = &secondPrompter;
        second.makeBlank();
        // The user agrees here, so only the hold kept by the first questionnaire can cause the
        // refusal.
        secondPrompter.answers = {true};
        QVERIFY(!createNewQuestionnaire(second, choices));
        QVERIFY(secondPrompter.lastText().contains(u"ouvert dans une autre session"_qs));
        q.resetToDefaults();
    }

    void refusesAFolderThatCannotBeMade()
    {
        QTemporaryDir dir;
        // An ordinary file stands where the path needs a folder, so nothing can be made below it.
        QFile file(dir.filePath(u"fichier"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        RecordingPrompter prompter;
        Questionnaire q;
        q.context.prompter = &prompter;
        q.makeBlank();
        q.themes[0].name = u"Reste"_qs;
        NewQuestionnaireChoices choices;
        choices.name = u"Europe"_qs;
        choices.location = dir.filePath(u"fichier/sous/Europe"_qs);
        choices.themeCount = 0;
        QVERIFY(!createNewQuestionnaire(q, choices));
        // The count is corrected from 0 to 1 in the caller's own choices, even though creation
        // then fails.
        QCOMPARE(choices.themeCount, 1);
        QCOMPARE(prompter.messages[0].title, u"Nouveau questionnaire"_qs);
        QCOMPARE(prompter.lastText(),
                 u"Le chemin "_qs + choices.location +
                     u" n'existe pas !\rVeuillez choisir un chemin existant."_qs);
        QCOMPARE(prompter.beeps, 1);
        QCOMPARE(q.themes[0].name, u"Reste"_qs);
    }
};

QTEST_GUILESS_MAIN(TestNewQuestionnaire)
#include "tst_newquestionnaire.moc"
