/*
 * Builds a small but complete questionnaire on disk for tests that publish or play it. The
 * constructor writes the media files, registers them as resources 1 to 4, then adds themes and
 * rows that refer to them by those numbers, so resource numbers and references must be changed
 * together. The members are public: a test adjusts the questionnaire, for instance with fillTheme,
 * before building from it. Everything lies in a temporary folder that goes away with the fixture.
 */
#pragma once

#include "model/questionnaire.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// A questionnaire of three themes in a folder of its own, with its media: a PNG picture, a GIF
// picture, a WAV sound and a picture that only the third theme uses.
class PublishFixture
{
public:
    QTemporaryDir dir;
    kv::RecordingPrompter prompter;
    kv::Questionnaire q;

    PublishFixture()
    {
        // The questionnaire keeps a pointer to the prompter beside it. The prompter is declared
        // first and is therefore destroyed last.
        q.context.prompter = &prompter;
        q.context.editorMode = false;
        if (!q.createWorkFolder())
            qFatal("no work folder");
        // Comes before the title, resources and themes are set, so that blanking cannot undo them.
        q.makeBlank();
        q.title = QStringLiteral("Europe");
        q.mediaFolder = dir.path() + u'/';
        QDir(dir.path()).mkpath(QStringLiteral("images"));
        QDir(dir.path()).mkpath(QStringLiteral("sons"));
        writePicture(QStringLiteral("france.png"));
        writeFile(QStringLiteral("images/drapeau.gif"), gifBytes());
        writeFile(QStringLiteral("sons/cloche.wav"), QByteArray(3000, 'w'));
        writePicture(QStringLiteral("seul.png"));
        addResource(1, QStringLiteral("france.png"), kv::MediaKind::Image);
        addResource(2, QStringLiteral("drapeau.gif"), kv::MediaKind::Image);
        addResource(3, QStringLiteral("cloche.wav"), kv::MediaKind::Sound);
        addResource(4, QStringLiteral("seul.png"), kv::MediaKind::Image);

        q.themes[0].name = QStringLiteral("Capitales");
        q.themes[0].questionLabel = QStringLiteral("Quelle est la capitale ?");
        q.themes[0].inverseQuestionLabel = QStringLiteral("De quel pays ?");
        QVERIFY(
            q.addTheme(QStringLiteral("Drapeaux"), QStringLiteral("À qui est ce drapeau ?"), {}));
        QVERIFY(q.addTheme(QStringLiteral("Hors examen"), {}, {}));
        setRow(0, 0, kv::mediaReference(1), QStringLiteral("France"));
        setRow(0, 1, QStringLiteral("Italie"), QStringLiteral("Rome"));
        q.themes[0].rows[1].comment = QStringLiteral("Ligne 1\r\nLigne 2");
        setRow(1, 0, kv::mediaReference(2), QStringLiteral("Allemagne"));
        setRow(1, 1, kv::mediaReference(1), QStringLiteral("France"));
        // The sound is used only here, as a wrong answer, so a build that looked at questions and
        // right answers alone would leave it out.
        q.themes[1].rows[1].wrongAnswer1 = kv::mediaReference(3);
        setRow(2, 0, kv::mediaReference(4), QStringLiteral("Seul"));
        q.standaloneSelected = {};
        // The third theme stays unselected: with it, "seul.png" has no place in a built program.
        q.standaloneSelected[0] = q.standaloneSelected[1] = 1;
        q.settings.exe.exeTitle = QStringLiteral("Capitales d'Europe é");
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Gives theme `theme` (added when missing) `rows` rows of distinct texts, named `prefix`.
    void fillTheme(int theme, int rows, const QString &prefix)
    {
        // lastTheme is an index. After the constructor it is 2, so asking for theme 4 adds 3 and
        // 4, both named `prefix`. If a theme cannot be added, QVERIFY leaves the method and the
        // loop with it.
        while (q.lastTheme < theme)
            QVERIFY(q.addTheme(prefix, QStringLiteral("Question ?"), {}));
        kv::Theme &t = q.themes[theme];
        t.name = prefix;
        t.questionLabel = QStringLiteral("Question ?");
        for (int r = 0; r < rows; ++r) {
            // Starts from an empty row, so old comments and wrong answers do not survive.
            t.rows[r] = kv::QuestionRow();
            t.rows[r].question = prefix + QStringLiteral(" question %1").arg(r + 1);
            t.rows[r].answer = prefix + QStringLiteral(" réponse %1").arg(r + 1);
        }
        t.rowCount = qint16(rows);
    }

    static QByteArray gifBytes()
    {
        return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c0000"
                                   "0000010001000002024401003b");
    }

private:
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
    }
    void writePicture(const QString &name)
    {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The picture format follows from the suffix of the name.
        picture.save(dir.filePath(QStringLiteral("images/") + name));
    }
    void addResource(int index, const QString &fileName, kv::MediaKind kind)
    {
        q.resources[index] = {fileName, kv::displayNameOf(fileName), kind, false};
        // Takes the latest index, not the highest, so resources are to be added in rising order.
        q.lastResource = qint16(index);
    }
    void setRow(int theme, int row, const QString &question, const QString &answer)
    {
        kv::Theme &t = q.themes[theme];
        t.rows[row].question = question;
        t.rows[row].answer = answer;
        // The count only grows: setting row 1 makes it 2, and setting row 0 again leaves it at 2.
        // The theme must exist already.
        t.rowCount = qMax<qint16>(t.rowCount, qint16(row + 1));
    }
};
