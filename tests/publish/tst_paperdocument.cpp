#include "exam/randomsource.h"
#include "publish/paperdocument.h"
#include "publishfixture.h"
#include "support/filebytes.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <memory>

using namespace kv;

namespace {

// Two themes of five rows, both ticked for printing, three questions each.
void twoThemes(PublishFixture &fixture)
{
    fixture.fillTheme(0, 5, u"Capitales"_qs);
    fixture.fillTheme(1, 5, u"Fleuves"_qs);
    Questionnaire &q = fixture.q;
    q.printSelected = {};
    q.printSelected[0] = q.printSelected[1] = 1;
    q.settings.print.printQuestionsPerTheme = 3;
    q.settings.print.printAnswerKey = 1;
    q.settings.print.paperTestType = 0;
}

// Themes named `names`, of `rows` rows each, all ticked for a multiple-choice exam of every row,
// without an answer key.
void multipleChoiceThemes(PublishFixture &fixture, const QStringList &names, int rows)
{
    fixture.q.printSelected = {};
    for (int theme = 0; theme < names.size(); ++theme) {
        fixture.fillTheme(theme, rows, names[theme]);
        fixture.q.printSelected[theme] = 1;
    }
    fixture.q.settings.print.paperTestType = 0;
    fixture.q.settings.print.printQuestionsPerTheme = qint16(rows);
    fixture.q.settings.print.printAnswerKey = 0;
}

// The text of a PDF file as a reader finds it, a form feed between pages.
QString pdfText(const QString &pdftotext, const QString &pdf)
{
    QProcess reader;
    reader.start(pdftotext, {pdf, u"-"_qs});
    reader.waitForFinished(-1);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

class TestPaperDocument : public QObject
{
    Q_OBJECT

private slots:
    // Two themes of three multiple-choice questions: themes numbered 1) and 2) in both passes,
    // empty boxes, then the answer key on a new page with one ticked box per question.
    void examWithItsAnswerKey()
    {
        PublishFixture fixture;
        twoThemes(fixture);
        ClockRandomSource random;
        const QList<PaperQuestion> questions = drawPaperQuestions(fixture.q, random);
        QCOMPARE(questions.size(), 6);
        const QString html =
            paperExamHtml(fixture.q, questions, QStringLiteral(KV_SUITE_DIR), QDate(2026, 12, 13));
        QCOMPARE(html.count(u"1) Capitales"_qs), 2);
        QCOMPARE(html.count(u"2) Fleuves"_qs), 2);
        QCOMPARE(html.count(QChar(papermarks::kTickedBox)), 6);
        QCOMPARE(html.count(QChar(papermarks::kBox)), 18 + 12);
        QCOMPARE(html.count(u"page-break-before: always"_qs), 1);
        const qsizetype pageBreak = html.indexOf(u"page-break-before"_qs);
        QVERIFY(pageBreak > html.indexOf(u"2) Fleuves"_qs));
        QVERIFY(pageBreak < html.indexOf(QChar(papermarks::kTickedBox)));
        QVERIFY(html.contains(u"13/12/26"_qs));
        QCOMPARE(html.count(QChar(papermarks::kPencil)), 2);

        // As a PDF: the key makes pages of its own.
        const QString pdf = fixture.path(u"examen.pdf"_qs);
        QString error;
        QVERIFY2(printHtmlToPdf(html, pdf, u"Capitales d'Europe"_qs, &error), qPrintable(error));
        const QByteArray bytes = test::fileBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
    }

    // The text a reader finds in the PDF: every line once, even across page breaks and the parts
    // the exam is printed in, the letters as written ("fleuve", not a ligature) and the
    // questionnaire's title.
    void printedTextReadsAsWritten()
    {
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_qs);
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        PublishFixture fixture;
        multipleChoiceThemes(fixture, {u"Quel fleuve"_qs, u"Capitale"_qs}, 40);
        fixture.q.settings.print.printAnswerKey = 1; // a part that starts a page of its own
        ClockRandomSource random;
        const QList<PaperQuestion> questions = drawPaperQuestions(fixture.q, random);
        const QString html =
            paperExamHtml(fixture.q, questions, QStringLiteral(KV_SUITE_DIR), QDate(2026, 12, 13));
        QVERIFY2(html.contains(kPaperPartBreak), "the test wants the exam in several parts");
        const QString pdf = fixture.path(u"long.pdf"_qs);
        QVERIFY(printHtmlToPdf(html, pdf, u"Fleuves d'Europe"_qs));

        const QString text = pdfText(pdftotext, pdf);
        QVERIFY(text.contains(u"Quel fleuve"_qs));
        QVERIFY(!text.contains(QChar(0xFB02))); // the "fl" ligature
        for (const PaperQuestion &question : questions) {
            const QRegularExpression line(QRegularExpression::escape(question.asked) + u" :\n"_qs);
            QCOMPARE(text.count(line), 2); // the exam, then the key
        }
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        QVERIFY2(pages.size() > 3, "the test wants several page breaks");
        for (qsizetype p = 0; p + 1 < pages.size(); ++p) {
            QStringList before = pages[p].split(u'\n', Qt::SkipEmptyParts);
            QStringList after = pages[p + 1].split(u'\n', Qt::SkipEmptyParts);
            before.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
            after.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
            if (before.isEmpty() || after.isEmpty())
                continue;
            // A theme's heading never ends a page: it goes with its questions.
            static const QRegularExpression heading(u"^\\d+\\) "_qs);
            QVERIFY2(!heading.match(before.last()).hasMatch(), qPrintable(before.last()));
            // The dotted answer lines may follow each other; a question or a choice may not.
            const QString last = before.last();
            if (!last.startsWith(u'.'))
                QVERIFY2(last != after.first(), qPrintable(last));
        }

        QProcess info;
        info.start(u"pdfinfo"_qs, {pdf});
        if (info.waitForFinished(-1) && info.exitCode() == 0)
            QVERIFY(
                QString::fromUtf8(info.readAllStandardOutput()).contains(u"Fleuves d'Europe"_qs));
    }

    // "Mélange (aléatoire)" mixes the three kinds within one theme; open answers leave lines.
    void mixedQuestions()
    {
        PublishFixture fixture;
        twoThemes(fixture);
        fixture.q.settings.print.paperTestType = 3;
        fixture.q.settings.print.printQuestionsPerTheme = 5;
        fixture.q.printSelected[1] = 0;
        ScriptedRandomSource random({0.1, 0.5, 0.9, 0.3, 0.7});
        const QList<PaperQuestion> questions = drawPaperQuestions(fixture.q, random);
        QSet<ExamMode> modes;
        for (const PaperQuestion &question : questions) {
            QCOMPARE(question.entry.theme, 0);
            modes.insert(question.mode);
        }
        QVERIFY2(modes.size() >= 2, "one kind of question only");
        fixture.q.settings.print.printAnswerKey = 0;
        const QString html =
            paperExamHtml(fixture.q, questions, QStringLiteral(KV_SUITE_DIR), QDate::currentDate());
        if (modes.contains(ExamMode::OpenAnswer))
            QVERIFY(html.contains(u"Réponse : <br>"_qs) && html.contains(QString(150, u'.')));
        if (modes.contains(ExamMode::TrueFalse))
            QVERIFY(html.contains(u"C'est vrai"_qs));
    }

    // A table of the answers alone: one paragraph per row, no table; both columns side by side.
    void tables()
    {
        PublishFixture fixture;
        twoThemes(fixture);
        TableChoices answersOnly;
        answersOnly.questions = false;
        QString html = paperTableHtml(fixture.q, answersOnly, QStringLiteral(KV_SUITE_DIR));
        QCOMPARE(html.count(u"<p>Capitales réponse"_qs), 5);
        QVERIFY(!html.contains(u"question 1"_qs));
        QVERIFY(!html.contains(u"<table"_qs));
        TableChoices both;
        both.pageBreakBetweenThemes = true;
        html = paperTableHtml(fixture.q, both, QStringLiteral(KV_SUITE_DIR));
        QCOMPARE(html.count(u"<td width=\"50%\">"_qs), 20);
        QCOMPARE(html.count(u"page-break-before: always"_qs), 1);
    }

    // The logo's path comes from the file: a device, a text file or a missing file prints no logo
    // (and is never read whole); a picture is scaled to the header.
    void logoIsAPictureOrNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("shown");
        QTest::newRow("device") << u"/dev/zero"_qs << false;
        QTest::newRow("missing") << u"/nulle/part.png"_qs << false;
        QTest::newRow("picture") << u"images/france.png"_qs << true;
    }
    void logoIsAPictureOrNothing()
    {
        QFETCH(QString, path);
        QFETCH(bool, shown);
        PublishFixture fixture;
        twoThemes(fixture);
        fixture.q.settings.print.printLogo = 1;
        fixture.q.settings.print.printLogoPath = path;
        ClockRandomSource random;
        const QString html = paperExamHtml(fixture.q, drawPaperQuestions(fixture.q, random),
                                           QStringLiteral(KV_SUITE_DIR), QDate::currentDate());
        const qsizetype logo = html.indexOf(u"<td width=\"25%\"><img"_qs);
        QCOMPARE(logo >= 0, shown);
        if (shown)
            QVERIFY(html.contains(u"width=\"4\" height=\"3\""_qs)); // small: kept as it is
    }

    // Where a part of the exam begins near the foot of a page, its first question goes whole to
    // the next page: with many parts, every question is printed once, never cut in two (a cut
    // line's halves both reach the PDF's text).
    void partsJoinWithoutCuttingALine()
    {
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_qs);
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        PublishFixture fixture;
        multipleChoiceThemes(fixture, {u"Thème 1"_qs, u"Thème 2"_qs, u"Thème 3"_qs}, 500);
        ClockRandomSource random;
        const QList<PaperQuestion> questions = drawPaperQuestions(fixture.q, random);
        const QString html =
            paperExamHtml(fixture.q, questions, QStringLiteral(KV_SUITE_DIR), QDate(2026, 12, 13));
        QVERIFY2(html.count(kPaperPartBreak) >= 20, "the test wants many parts");
        const QString pdf = fixture.path(u"parts.pdf"_qs);
        QVERIFY(printHtmlToPdf(html, pdf, u"Parties"_qs));
        const QString text = pdfText(pdftotext, pdf);
        for (const PaperQuestion &question : questions)
            QCOMPARE(text.count(question.asked + u" :\n"_qs), 1);
        // Every page but the first begins with a question, never inside one.
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        for (qsizetype p = 1; p < pages.size(); ++p) {
            const QString first = pages[p].trimmed().section(u'\n', 0, 0);
            QVERIFY2(first.startsWith(QChar(papermarks::kQuestion)) ||
                         first.contains(QRegularExpression(u"^\\d+\\) "_qs)),
                     qPrintable(u"page %1 begins with « %2 »"_qs.arg(p + 1).arg(first)));
        }
    }

    // Told part by part, the printing stops when asked and writes nothing; in a thread of its
    // own, as the print dialog runs it, it prints the pictures too.
    void progressCancelAndThread()
    {
        PublishFixture fixture;
        fixture.fillTheme(0, 200, u"Capitale"_qs);
        fixture.q.printSelected = {};
        fixture.q.printSelected[0] = 1;
        fixture.q.settings.print.paperTestType = 1;
        fixture.q.settings.print.printQuestionsPerTheme = 200;
        fixture.q.settings.print.printLogo = 1;
        fixture.q.settings.print.printLogoPath = u"images/france.png"_qs;
        ClockRandomSource random;
        const QString html = paperExamHtml(fixture.q, drawPaperQuestions(fixture.q, random),
                                           QStringLiteral(KV_SUITE_DIR), QDate::currentDate());

        const QString stopped = fixture.path(u"arrete.pdf"_qs);
        QList<int> told;
        QString error;
        QVERIFY(!printHtmlToPdf(html, stopped, u"Capitales"_qs, &error, [&](int done, int) {
            told.append(done);
            return done < 1;
        }));
        QCOMPARE(told, QList<int>({0, 1}));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(stopped));

        const QString pdf = fixture.path(u"capitales.pdf"_qs);
        bool printed = false;
        int last = -1;
        int total = 0;
        const std::unique_ptr<QThread> thread(QThread::create([&] {
            printed = printHtmlToPdf(html, pdf, u"Capitales"_qs, nullptr, [&](int done, int all) {
                last = done;
                total = all;
                return true;
            });
        }));
        thread->start();
        QVERIFY(thread->wait());
        QVERIFY(printed);
        QVERIFY2(total >= 4, "the test wants the exam in several parts");
        QCOMPARE(last, total);
        QVERIFY(test::fileBytes(pdf).contains("/Subtype /Image"));
    }

    void nothingToDraw()
    {
        PublishFixture fixture;
        twoThemes(fixture);
        fixture.q.printSelected = {};
        ClockRandomSource random;
        QVERIFY(drawPaperQuestions(fixture.q, random).isEmpty());
    }
};

QTEST_MAIN(TestPaperDocument)
#include "tst_paperdocument.moc"
