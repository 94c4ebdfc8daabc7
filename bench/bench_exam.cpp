// The exam engine on the largest questionnaire (50 themes of 499 rows, rich text in every
// question and answer), each as a ratio to a baseline measured in the same run:
//   buildPool and 400 draws      / plainText of the same cells       (target: within 1.5 times)
// and appending a 400-question record, in its two halves:
//   making the record's bytes   / encoding its texts to code page 1252 alone (target: 2 times)
//   the file work of the append / writing the same bytes and syncing them   (target: 1.5 times)

#include "benchsupport.h"
#include "core/cp1252.h"
#include "exam/questionpool.h"
#include "exam/randomsource.h"
#include "exam/resultsfile.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <unistd.h>

using namespace kv;
using namespace kv::bench;

namespace {

QString richCell(int theme, int row, const char *what)
{
    return QStringLiteral(
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
               "Arial;}}\\uc1\\pard\\f0\\fs24 %1 n\\'b0 %2 du th\\'e8me %3 \\b gras\\b0\\par }")
        .arg(QLatin1String(what))
        .arg(row)
        .arg(theme);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Questionnaire q;
    q.makeBlank();
    for (int t = 1; t < kMaxThemes; ++t)
        if (!q.addTheme(QStringLiteral("Thème %1").arg(t), {}, {}))
            return 1;
    for (int t = 0; t < kMaxThemes; ++t) {
        q.themes[t].rowCount = 499;
        for (int r = 0; r < 499; ++r) {
            q.themes[t].rows[r].question = richCell(t, r, "Question");
            q.themes[t].rows[r].answer = richCell(t, r, "Réponse");
        }
    }

    const auto nothing = [] {};
    const auto plainWork = [&] {
        qsizetype total = 0;
        for (int t = 0; t < kMaxThemes; ++t)
            for (int r = 0; r < 499; ++r)
                total += plainText(q.themes[t].rows[r].question).size() +
                         plainText(q.themes[t].rows[r].answer).size();
        if (total == 0)
            std::abort();
    };
    ClockRandomSource random;
    const auto poolWork = [&] {
        QuestionPool questions;
        questions.build(q, ExamMode::OpenAnswer, {}, QuestionPool::Direction::AsWritten,
                        QuestionPool::MediaAnswers::Refused);
        for (int n = 0; n < 400; ++n)
            if (!questions.draw(random, n, true).isValid())
                std::abort();
    };
    report("pool + draws", alternate(nothing, poolWork, plainWork), 1.5);

    ResultRecord record;
    record.pupilName = QStringLiteral("Élève");
    for (int n = 0; n < 400; ++n) {
        ResultQuestion question;
        question.examTitle = QStringLiteral("Europe");
        question.themeLabel = QStringLiteral("Quelle est la capitale de ce pays ?");
        question.questionText = QStringLiteral("Question n° %1").arg(n);
        question.expected[0] = QStringLiteral("Réponse attendue %1").arg(n);
        question.given[0] = QStringLiteral("Réponse donnée %1").arg(n);
        question.startTime = QStringLiteral("09:00:00");
        question.endTime = QStringLiteral("09:00:05");
        record.questions.append(question);
    }
    // The floor of making the record: every text of it encoded, one after the other.
    const auto encodeWork = [&] {
        QByteArray out;
        for (const ResultQuestion &question : record.questions) {
            for (const QString *text :
                 {&question.examTitle, &question.themeLabel, &question.questionText,
                  &question.startTime, &question.endTime})
                cp1252::appendEncoded(out, *text);
            for (int slot = 0; slot < 5; ++slot) {
                cp1252::appendEncoded(out, question.expected[slot]);
                cp1252::appendEncoded(out, question.given[slot]);
            }
        }
        if (out.isEmpty())
            std::abort();
    };
    const auto buildWork = [&] {
        if (resultsfile::recordBytes(record).isEmpty())
            std::abort();
    };
    report("record", alternate(nothing, buildWork, encodeWork), 2);

    // The whole append: the record made, the file locked, its end checked, written and synced.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kv.dat"));
    const QByteArray bytes = resultsfile::recordBytes(record);
    const auto fresh = [&] { QFile::remove(path); };
    // Its floor: the record's texts encoded, and those bytes written at the end of the file and
    // synced, as a finished exam must survive a power cut.
    const auto writeWork = [&] {
        encodeWork();
        QFile file(path);
        file.open(QIODevice::Append);
        file.write("1.5\r\n");
        file.write(bytes);
        file.flush();
        ::fdatasync(file.handle());
    };
    SilentPrompter prompter;
    const auto appendWork = [&] {
        QString target = path;
        if (!resultsfile::appendResult(target, record, prompter, {}))
            std::abort();
    };
    report("append", alternate(fresh, appendWork, writeWork), 1.5);
    std::printf("             (a record of %lld bytes)\n", static_cast<long long>(bytes.size()));
    return 0;
}
