/*
 * Sends questionnaires out as Moodle XML or GIFT and reads them, or prepared files, back into
 * blank ones. The usual path is to fill a source, export it to a file, let the importer's
 * detection choose the kind, import, then compare rows in a simplified form where media appear by
 * name. Beside the rows, the tests look at the reports and error texts, because a loss has to be
 * announced. Other slots feed in odd encodings, broken markup, oversized files and misleading
 * picture names. Files go into one temporary folder shared by the slots, while each case gets
 * fresh questionnaires.
 */
#include "model/modeltestsupport.h"

#include "core/paths.h"
#include "exam/answermatching.h"
#include "interchange/gift.h"
#include "interchange/interchangefiles.h"
#include "interchange/moodlexml.h"
#include "model/questionnairefile.h"
#include "richtext/rtfreader.h"
#include "support/examplecopy.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace kv;

namespace {

// A row as a reader of the grid sees it: media by their display name.
struct RowText
{
    QString question, answer, wrong1, wrong2, comment;
    bool operator==(const RowText &) const = default;
    // Sorting leaves the comment out although equality counts it, so rows that differ only by
    // comment have no fixed order. Clear the comments before comparing sorted lists, as
    // examplesRoundTrip does.
    bool operator<(const RowText &other) const
    {
        return std::tie(question, answer, wrong1, wrong2) <
               std::tie(other.question, other.answer, other.wrong1, other.wrong2);
    }
};

// Turns a cell into comparable text. Rich text loses its formatting and runs of white space shrink
// to one space, so "froid.\r\nVraiment" reads "froid. Vraiment".
QString shown(const Questionnaire &q, const QString &cell)
{
    if (isMediaReference(cell)) {
        // Resource numbers run from 1 to lastResource inclusive. A reference outside that range
        // shows as "[]" instead of reading past the resources.
        const int index = mediaReferenceIndex(cell);
        return u"[%1]"_qs.arg(index >= 1 && index <= q.lastResource ? q.resources[index].displayName
                                                                    : QString());
    }
    return plainText(cell).simplified();
}

// Rows keep their order in the theme, and reading stops at rowCount. The theme index is not
// checked, so callers pass one no greater than lastTheme.
QList<RowText> rowsOf(const Questionnaire &q, int theme)
{
    QList<RowText> rows;
    const Theme &t = q.themes[theme];
    for (int r = 0; r < t.rowCount; ++r) {
        const QuestionRow &row = t.rows[r];
        rows.append({shown(q, row.question), shown(q, row.answer), shown(q, row.wrongAnswer1),
                     shown(q, row.wrongAnswer2), shown(q, row.comment)});
    }
    return rows;
}

// Encodes a real 4 by 3 picture in memory, so the importer has something it can decode. The buffer
// writes straight into bytes, which therefore has to be declared first and outlive it.
QByteArray redPng()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A resource added from bytes, as the media library would add a file.
int addMedia(Questionnaire &q, const QString &name, MediaKind kind, const QByteArray &bytes)
{
    // This folder disappears when the function returns, so the questionnaire needs its own copy of
    // the file by then.
    QTemporaryDir source;
    writeFile(source.filePath(name), bytes);
    return q.addResource(source.filePath(name), kind);
}

// Looks for the text inside single lines, with case counting. A phrase spread over two report
// lines is not found.
bool reportMentions(const QStringList &report, const QString &text)
{
    return std::any_of(report.begin(), report.end(),
                       [&](const QString &line) { return line.contains(text); });
}

// A rich-text cell with a word in bold.
QString boldCell()
{
    // In RTF the first space after a control word only ends it. The two spaces after \b0 therefore
    // give one visible space, and with a single one the text would read "capitalede l'Italie".
    return u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Quelle ville est la "
           u"\\b capitale\\b0  de l'Italie ?\\par}"_qs;
}

} // namespace

// Each slot with a matching _data slot runs once per row of that table. The pairing goes by name,
// so both have to be renamed together.
class TestInterchange : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so slots and data rows share it. A fixed name such as
    // aller.xml is simply written again by the next round trip.
    QTemporaryDir m_dir;

    // Exports `source`'s themes in `format` and imports the file into a blank questionnaire.
    bool roundTrip(const Questionnaire &source, ExchangeFormat format, QuestionnaireFixture &into,
                   QStringList &exportReport, QStringList &importReport)
    {
        // The name depends on the format alone, which lets a caller open the exported file again
        // after the round trip.
        const QString path =
            m_dir.filePath(format == ExchangeFormat::Gift ? u"aller.gift"_qs : u"aller.xml"_qs);
        QString error;
        // The empty theme list exports all the themes; themesCanBeChosen passes indexes instead.
        if (exportQuestions(source, format, path, {}, exportReport, &error) !=
            ExportStatus::Written) {
            qWarning() << error;
            return false;
        }
        int rows = 0;
        // The kind is detected from the file, not derived from format, so a round trip also checks
        // that our own exports are recognised. Errors are logged here because the caller sees just
        // false.
        if (!importQuestions(into.q, path, sniffedImportKind(path), importReport, error, rows)) {
            qWarning() << error;
            return false;
        }
        return true;
    }

private slots:
    void everyRowKindTravelsBothWays_data()
    {
        QTest::addColumn<ExchangeFormat>("format");
        QTest::newRow("Moodle XML") << ExchangeFormat::MoodleXml;
        QTest::newRow("GIFT") << ExchangeFormat::Gift;
    }
    // Ten rows go out in the first theme. Nine come back through Moodle XML, which loses the
    // sound, and eight through GIFT, which loses the picture as well.
    void everyRowKindTravelsBothWays()
    {
        QFETCH(ExchangeFormat, format);
        QuestionnaireFixture source;
        Questionnaire &q = source.q;
        q.title = u"Révisions"_qs;
        const int picture = addMedia(q, u"carte.png"_qs, MediaKind::Image, redPng());
        // A few bytes are enough, since the sound itself is never exported: the test only needs
        // its name to appear in the report.
        const int sound = addMedia(q, u"cri.wav"_qs, MediaKind::Sound, "RIFF....WAVE");
        Theme &theme = q.themes[0];
        theme.name = u"Géographie"_qs;
        // Gathers characters that GIFT gives a meaning to. It serves once as a question and once
        // as an answer, so escaping is checked in both places.
        const QString special = u"Clé {1} : a~b = c#d \\ fin ?"_qs;
        // The second to fourth fields are the right answer and the two wrong ones, and the sixth
        // is the comment. The fifth stays empty throughout.
        const QList<QuestionRow> rows = {
            {u"Capitale de la France ?"_qs, u"Paris"_qs, {}, {}, {}, u"Bravo"_qs},
            {u"Capitale de la France ?"_qs, u"Paris intra-muros"_qs, {}, {}, {}, {}},
            {u"2 + 2 = ?"_qs, u"4"_qs, u"3"_qs, u"5"_qs, {}, {}},
            {special, u"Vrai"_qs, {}, {}, {}, {}},
            {u"Le soleil est froid.\r\nVraiment ?"_qs, u"faux"_qs, {}, {}, {}, {}},
            {u"Lisez bien les consignes."_qs, {}, {}, {}, {}, {}},
            {boldCell(), u"Rome"_qs, {}, {}, {}, {}},
            {mediaReference(picture), u"Suède"_qs, {}, {}, {}, {}},
            {mediaReference(sound), u"Loup"_qs, {}, {}, {}, {}},
            {u"Réponse {piège} ?"_qs, special, {}, {}, {}, {}},
        };
        // The row is stored at index rowCount, which then grows by one. Rows past rowCount do not
        // exist for rowsOf, so the count has to follow each row added.
        for (const QuestionRow &row : rows)
            theme.rows[theme.rowCount++] = row;
        // A slash also separates the levels of a category path, so this name checks that the theme
        // comes back whole and not as two levels.
        QVERIFY(q.addTheme(u"Vocabulaire / mots"_qs, {}, {}));
        q.themes[1].rows[0] = {u"chat"_qs, u"cat"_qs, {}, {}, {}, {}};
        q.themes[1].rowCount = 1;

        QuestionnaireFixture into;
        QStringList exportReport, importReport;
        QVERIFY(roundTrip(q, format, into, exportReport, importReport));

        const bool gift = format == ExchangeFormat::Gift;
        // Not a plain copy of the source rows: "faux" returns as "Faux", the spelling the import
        // gives to true and false answers, and the line break in that question shows as a space.
        QList<RowText> expected = {
            {u"Capitale de la France ?"_qs, u"Paris"_qs, {}, {}, u"Bravo"_qs},
            // An alternative answer of the same question comes back as its own row, with the
            // question's feedback.
            {u"Capitale de la France ?"_qs, u"Paris intra-muros"_qs, {}, {}, u"Bravo"_qs},
            {u"2 + 2 = ?"_qs, u"4"_qs, u"3"_qs, u"5"_qs, {}},
            {special, u"Vrai"_qs, {}, {}, {}},
            {u"Le soleil est froid. Vraiment ?"_qs, u"Faux"_qs, {}, {}, {}},
            {u"Lisez bien les consignes."_qs, {}, {}, {}, {}},
            {u"Quelle ville est la capitale de l'Italie ?"_qs, u"Rome"_qs, {}, {}, {}},
        };
        // Has to be added before the last row, because the lists are compared in order and the
        // picture row comes before it in the source.
        if (!gift)
            expected.append({u"[carte]"_qs, u"Suède"_qs, {}, {}, {}});
        expected.append({u"Réponse {piège} ?"_qs, special, {}, {}, {}});
        // lastTheme is an index, so 1 means two themes. The first imported one took over the blank
        // theme already there instead of being added after it.
        QCOMPARE(into.q.lastTheme, 1);
        QCOMPARE(into.q.themes[0].name, u"Géographie"_qs);
        QCOMPARE(into.q.themes[1].name, u"Vocabulaire / mots"_qs);
        // The heading above the questions opens each platform question, and comes back once.
        QCOMPARE(into.q.themes[0].questionLabel, q.themes[0].questionLabel);
        QCOMPARE(into.q.themes[1].questionLabel, QString());
        // Both fixtures start out alike, so equal labels alone would not show that the heading
        // travelled. The exported file is searched for it too.
        QVERIFY(readFile(m_dir.filePath(gift ? u"aller.gift"_qs : u"aller.xml"_qs))
                    .contains("Tapez votre question ici"));
        QCOMPARE(rowsOf(into.q, 0), expected);
        QCOMPARE(rowsOf(into.q, 1), (QList<RowText>{{u"chat"_qs, u"cat"_qs, {}, {}, {}}}));

        // Formatting survives as rich text.
        const QString rich = into.q.themes[0].rows[6].question;
        QVERIFY(rtf::isRichText(rich));
        QVERIFY(rich.contains(u"\\b"_qs));
        // The picture arrives as a file of the media, byte for byte.
        if (!gift) {
            // The picture may have another number in the new questionnaire, so the index is read
            // from the imported cell and not taken from picture.
            const int index = mediaReferenceIndex(into.q.themes[0].rows[7].question);
            QCOMPARE(into.q.resources[index].fileName, u"carte.png"_qs);
            QCOMPARE(readFile(into.q.resourcePath(index)), readFile(q.resourcePath(picture)));
        } else {
            QVERIFY(reportMentions(exportReport, u"GIFT ne transporte pas d'images"_qs));
        }
        // What cannot travel is said, never dropped in silence.
        QVERIFY2(reportMentions(exportReport, u"le son « cri »"_qs),
                 qPrintable(exportReport.join(u'\n')));
        // This line and the next are expected for both formats: the loss concerns settings of the
        // exercises, not a kind of cell.
        QVERIFY(reportMentions(exportReport, u"ignorer les accents"_qs));
        QVERIFY(reportMentions(exportReport, u"Pendu"_qs));
        // Losses belong to the export report. Whatever was written can be read back in full, so
        // the import has nothing to add.
        QVERIFY2(importReport.isEmpty(), qPrintable(importReport.join(u'\n')));
    }

    void themesCanBeChosen()
    {
        QuestionnaireFixture source;
        source.q.themes[0].rows[0] = {u"un"_qs, u"1"_qs, {}, {}, {}, {}};
        source.q.themes[0].rowCount = 1;
        QVERIFY(source.q.addTheme(u"Deux"_qs, {}, {}));
        source.q.themes[1].rows[0] = {u"deux"_qs, u"2"_qs, {}, {}, {}, {}};
        source.q.themes[1].rowCount = 1;
        const QString path = m_dir.filePath(u"choix.xml"_qs);
        QStringList report;
        QString error;
        // The list holds theme indexes, so {1, 1} asks twice for the second theme and leaves out
        // the first.
        QCOMPARE(exportQuestions(source.q, ExchangeFormat::MoodleXml, path, {1, 1}, report, &error),
                 ExportStatus::Written);
        const QByteArray xml = readFile(path);
        QCOMPARE(xml.count("<text><![CDATA[deux]]></text>"), 1); // a theme named twice goes once
        QVERIFY(!xml.contains("<text>un</text>"));
    }

    // The examples go out and come back with every row that platforms can hold.
    void examplesRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ExchangeFormat>("format");
        // KV_SUITE_DIR has to be a quoted string defined by the build, because it is joined to the
        // next literal at compile time.
        QDirIterator it(QStringLiteral(KV_SUITE_DIR "/Exemples"), {u"*.kvf"_qs}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).completeBaseName();
            QTest::newRow(qPrintable(name + u", Moodle XML"_qs))
                << path << ExchangeFormat::MoodleXml;
            QTest::newRow(qPrintable(name + u", GIFT"_qs)) << path << ExchangeFormat::Gift;
        }
    }
    // Works out from the source which rows should survive, by its own rules, then compares them
    // with what the import produced. A change in what the exporter accepts has to be repeated in
    // these rules.
    void examplesRoundTrip()
    {
        QFETCH(QString, path);
        QFETCH(ExchangeFormat, format);
        QuestionnaireFixture source;
        QTemporaryDir copy;
        // Opens a copy in a temporary folder, so the example in the source tree is not the file
        // being worked on.
        QCOMPARE(openQuestionnaire(source.q, test::copyOfQuestionnaire(path, copy.path())),
                 OpenResult::Read);
        QuestionnaireFixture into;
        QStringList exportReport, importReport;

        // What should arrive: every row with a question whose cells platforms hold (pictures
        // only in Moodle XML), "true" and "false" answers as the import writes them.
        const auto travels = [&](const QString &cell) {
            if (!isMediaReference(cell))
                return true;
            const int index = mediaReferenceIndex(cell);
            return format == ExchangeFormat::MoodleXml && index >= 1 &&
                   index <= source.q.lastResource &&
                   source.q.resources[index].kind == MediaKind::Image;
        };
        QList<RowText> expected;
        for (int t = 0; t <= source.q.lastTheme; ++t) {
            const Theme &theme = source.q.themes[t];
            for (int r = 0; r < theme.rowCount; ++r) {
                const QuestionRow &row = theme.rows[r];
                RowText text{shown(source.q, row.question),
                             shown(source.q, row.answer),
                             shown(source.q, row.wrongAnswer1),
                             shown(source.q, row.wrongAnswer2),
                             {}};
                // Blank rows are skipped first. The comment is not looked at, so a row that holds
                // nothing else counts as blank.
                if (text.question.isEmpty() && text.answer.isEmpty() && text.wrong1.isEmpty() &&
                    text.wrong2.isEmpty())
                    continue;
                // One wrong answer makes the row a multiple choice, which changes what is allowed.
                // A picture may then be the answer, but the answer may not be empty. Without wrong
                // answers a picture answer is dropped, while an empty answer is fine: the row is a
                // plain instruction.
                const bool hasWrong = !text.wrong1.isEmpty() || !text.wrong2.isEmpty();
                if (text.question.isEmpty() || !travels(row.question) || !travels(row.answer) ||
                    !travels(row.wrongAnswer1) || !travels(row.wrongAnswer2) ||
                    (!hasWrong && isMediaReference(row.answer)) ||
                    (hasWrong && text.answer.isEmpty()))
                    continue;
                // Case is folded to capitals before comparing, so "true" becomes TRUE and is
                // expected back as "Vrai". With wrong answers beside it, the same word is an
                // ordinary choice and keeps its spelling.
                const QString word = normalisedAnswer(text.answer, {true, true, false, false});
                if (!hasWrong && (word == u"VRAI" || word == u"TRUE"))
                    text.answer = u"Vrai"_qs;
                else if (!hasWrong && (word == u"FAUX" || word == u"FALSE"))
                    text.answer = u"Faux"_qs;
                // Wrong answers come back packed from the first column: an empty one followed by
                // "5" returns as "5" followed by an empty one.
                if (text.wrong1.isEmpty() && !text.wrong2.isEmpty())
                    std::swap(text.wrong1, text.wrong2);
                expected.append(text);
            }
        }
        if (expected.isEmpty()) {
            // Nothing can travel (a questionnaire of sounds): nothing is written, and that is said.
            QString error;
            // Returns before the round trip, which would count NothingToExport as a failure. The
            // name rien.xml is used for both formats and must not exist afterwards.
            QCOMPARE(exportQuestions(source.q, format, m_dir.filePath(u"rien.xml"_qs), {},
                                     exportReport, &error),
                     ExportStatus::NothingToExport);
            QVERIFY(error.contains(u"aucune question"_qs));
            QVERIFY(!QFileInfo::exists(m_dir.filePath(u"rien.xml"_qs)));
            return;
        }
        QVERIFY(roundTrip(source.q, format, into, exportReport, importReport));
        // Each theme's heading comes back with it.
        for (int t = 0; t <= into.q.lastTheme; ++t)
            for (int s = 0; s <= source.q.lastTheme; ++s)
                if (source.q.themes[s].name == into.q.themes[t].name &&
                    into.q.themes[t].rowCount > 1)
                    QCOMPARE(plainText(into.q.themes[t].questionLabel).simplified(),
                             plainText(source.q.themes[s].questionLabel).simplified());
        QList<RowText> arrived;
        for (int t = 0; t <= into.q.lastTheme; ++t)
            for (RowText row : rowsOf(into.q, t)) {
                // Alternatives of one question all receive its feedback, so comments can differ
                // from the source. The expected rows leave them empty too.
                row.comment.clear();
                arrived.append(row);
            }
        // Alternatives of one question come back side by side: the order within a theme may
        // change, the rows may not.
        std::sort(expected.begin(), expected.end());
        std::sort(arrived.begin(), arrived.end());
        QCOMPARE(arrived, expected);
        QVERIFY2(importReport.isEmpty(), qPrintable(importReport.join(u'\n')));
    }

    // A file written by hand from Moodle's documentation: each kind arrives as rows, or is said.
    void readsMoodleDocumentationFile()
    {
        QuestionnaireFixture into;
        QStringList report;
        QString error;
        int rows = 0;
        const QString path = fixturePath(u"interchange/moodle-kinds.xml"_qs);
        // Detection is checked apart from the import, which is then given its kind explicitly.
        QCOMPARE(sniffedImportKind(path), ImportKind::MoodleXml);
        QVERIFY2(importQuestions(into.q, path, ImportKind::MoodleXml, report, error, rows),
                 qPrintable(error));
        QCOMPARE(into.q.lastTheme, 1);
        QCOMPARE(into.q.themes[0].name, u"Géographie"_qs);
        QCOMPARE(into.q.themes[1].name, u"Langues/Mots"_qs);
        const QString question = u"Quelle est la capitale de la France ?"_qs;
        const QString feedback = u"Paris est aussi la plus grande ville."_qs;
        // The second accepted answer becomes a row of its own that repeats the question and its
        // feedback.
        QCOMPARE(rowsOf(into.q, 0),
                 (QList<RowText>{
                     {question, u"Paris"_qs, {}, {}, feedback},
                     {question, u"Lutèce"_qs, {}, {}, feedback},
                     {u"Quel fleuve traverse Lyon ?"_qs,
                      u"Le Rhône"_qs,
                      u"La Loire"_qs,
                      u"La Seine"_qs,
                      {}},
                     {u"Le mont Blanc est plus haut que l'Everest."_qs, u"Faux"_qs, {}, {}, {}},
                 }));
        QVERIFY(rtf::isRichText(into.q.themes[0].rows[0].question)); // "France" in bold
        // The two word pairs come from one question, so each carries the same instruction as its
        // comment.
        QCOMPARE(rowsOf(into.q, 1), (QList<RowText>{
                                        {u"chat"_qs, u"cat"_qs, {}, {}, u"Associez les mots."_qs},
                                        {u"chien"_qs, u"dog"_qs, {}, {}, u"Associez les mots."_qs},
                                        {u"Lisez chaque question deux fois."_qs, {}, {}, {}, {}},
                                        {u"[drapeau rouge]"_qs, u"rouge"_qs, {}, {}, {}},
                                    }));
        const int picture = mediaReferenceIndex(into.q.themes[1].rows[3].question);
        QCOMPARE(into.q.resources[picture].fileName, u"drapeau rouge.png"_qs);
        // Loading the stored file proves that it was decoded into a usable picture and not just
        // named in the cell.
        QVERIFY(!QImage(into.q.resourcePath(picture)).isNull());
        // Four rows in each of the two themes.
        QCOMPARE(rows, 8);
        // Each phrase has to turn up in some report line. On failure the missing phrase is printed
        // with the whole report.
        for (const QString &said : {u"Île-de-France"_qs, u"réponses fausses non importées : 1"_qs,
                                    u"composition"_qs, u"numérique"_qs, u"calculée"_qs,
                                    u"plusieurs bonnes réponses"_qs, u"cloze"_qs, u"majuscules"_qs})
            QVERIFY2(reportMentions(report, said),
                     qPrintable(said + u"\n"_qs + report.join(u'\n')));
    }

    void readsGiftFromOtherEditors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<RowText>>("rows");
        // Three encodings of the same question share this result, so the reader has to remove
        // differences of bytes and line ends.
        const QList<RowText> ete = {{u"Qu'est-ce qu'un été ?"_qs, u"une saison"_qs, {}, {}, {}}};
        QTest::newRow("UTF-8 with BOM, CR LF")
            << QByteArray("\xEF\xBB\xBF// essai\r\n::E::Qu'est-ce qu'un \xC3\xA9t\xC3\xA9 "
                          "?{=une saison}\r\n")
            << ete;
        // Byte E9 followed by "t" is not valid UTF-8, which is how the text can be told from the
        // case above. In such literals a hex escape swallows any hex digit after it, so a
        // following letter from a to f would need a split string.
        QTest::newRow("Latin-1") << QByteArray("::E::Qu'est-ce qu'un \xE9t\xE9 ?{=une saison}\n")
                                 << ete;
        // Bare carriage returns also stand before the brace and around the answer, and none may
        // remain in the cells.
        QTest::newRow("Mac line ends") << QByteArray("::E::Qu'est-ce qu'un \xE9t\xE9 ?\r{\r=une "
                                                     "saison\r}\r")
                                       << ete;
        // The blank line ends question A although its brace is still open. B is then read
        // normally, and C fails on a closing brace that nothing opened.
        QTest::newRow("unbalanced braces: the next question still comes")
            << QByteArray("::A::Ouverte {=jamais fermée\n\n::B::Deux et deux ?{=quatre}\n\n"
                          "::C::Fermée } sans ouvrir\n")
            << QList<RowText>{{u"Deux et deux ?"_qs, u"quatre"_qs, {}, {}, {}}};
        // Text after the braces turns them into a gap shown as five underscores. The wrong answers
        // keep their file order around the right one. "Bien" belongs to one choice and is not
        // kept, while "Oui" after four # signs is feedback for the whole question and becomes the
        // comment.
        QTest::newRow("missing word, weights, feedback")
            << QByteArray("Le {~rouge =vert#Bien ~%0%bleu} est une couleur.\n\n"
                          "::V::Vrai ? {TRUE####Oui}\n")
            << QList<RowText>{
                   {u"Le _____ est une couleur."_qs, u"vert"_qs, u"rouge"_qs, u"bleu"_qs, {}},
                   {u"Vrai ?"_qs, u"Vrai"_qs, {}, {}, u"Oui"_qs}};
    }
    void readsGiftFromOtherEditors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<RowText>, rows);
        // The .txt ending says nothing about the format, so detection has to rely on the content.
        const QString path = m_dir.filePath(u"autre.txt"_qs);
        writeFile(path, bytes);
        QCOMPARE(sniffedImportKind(path), ImportKind::Gift);
        QuestionnaireFixture into;
        QStringList report;
        QString error;
        int added = 0;
        QVERIFY2(importQuestions(into.q, path, ImportKind::Gift, report, error, added),
                 qPrintable(error));
        QCOMPARE(rowsOf(into.q, 0), rows);
        // A question that could not be read is said.
        if (QTest::currentDataTag() ==
            QByteArrayLiteral("unbalanced braces: the next question still comes"))
            QCOMPARE(report.size(), 2);
    }

    // Text files are named freely: what they hold decides how they are read.
    void importKindFollowsTheContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ImportKind>("kind");
        const QByteArray moodle = "<?xml version=\"1.0\"?>\n<quiz></quiz>\n";
        // A tab between two cells and no braces: this is the plain list that must not be taken for
        // GIFT.
        QTest::newRow("pairs in .txt")
            << u"liste.txt"_qs << QByteArray("Capitale de la France\tParis\nDeux\t2\n")
            << ImportKind::Text;
        QTest::newRow("GIFT in .txt")
            << u"q.txt"_qs << QByteArray("::A::Deux ?{=2}\n") << ImportKind::Gift;
        QTest::newRow("Moodle XML in .txt") << u"m.txt"_qs << moodle << ImportKind::MoodleXml;
        // The content wins over an ending that names another format.
        QTest::newRow("Moodle XML in .gift") << u"m.gift"_qs << moodle << ImportKind::MoodleXml;
        // The ending is in capitals and the question has no title between colons, yet it still has
        // to be recognised.
        QTest::newRow("GIFT in .gift")
            << u"g.GIFT"_qs << QByteArray("Deux ?{=2}\n") << ImportKind::Gift;
    }
    void importKindFollowsTheContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(ImportKind, kind);
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        QCOMPARE(sniffedImportKind(path), kind);
    }

    // Hostile or damaged files are refused with a reason, and nothing is added.
    void refusesHostileFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY a \"ha\">\n";
        // Each entity holds the previous one twice, from b up to j. That makes j 2^9 = 512 times
        // "ha", or 1024 characters. The expected reason is the DTD itself, not the size of the
        // expanded text.
        for (int i = 1; i < 10; ++i)
            laughs += QByteArray("<!ENTITY ") + char('a' + i) + " \"" + QByteArray("&") +
                      char('a' + i - 1) + ";" + QByteArray("&") + char('a' + i - 1) + ";" + "\">\n";
        laughs += "]>\n<quiz><question type=\"description\"><questiontext><text>&j;</text>"
                  "</questiontext></question></quiz>";
        QTest::newRow("billion laughs") << u"rires.xml"_qs << laughs << u"DTD"_qs;
        // Refused for its DTD as well, so the reference in the question is never a matter of what
        // the file holds.
        QTest::newRow("external entity")
            << u"externe.xml"_qs
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY x SYSTEM "
                          "\"file:///etc/passwd\">]><quiz><question type=\"description\">"
                          "<questiontext><text>&x;</text></questiontext></question></quiz>")
            << u"DTD"_qs;
        // Without a DTD the entity has no definition, which makes the document malformed.
        QTest::newRow("undeclared entity")
            << u"entite.xml"_qs
            << QByteArray("<quiz><question type=\"description\"><questiontext><text>&x;</text>"
                          "</questiontext></question></quiz>")
            << u"mal formé"_qs;
        // All 100000 tags are closed again, so the XML is well formed and depth is the one thing
        // left to refuse.
        QTest::newRow("deep nesting")
            << u"profond.xml"_qs
            << QByteArray("<quiz><question type=\"description\">") +
                   QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) +
                   QByteArray("</question></quiz>")
            << u"imbriqués"_qs;
        // This case and the next expect the reason to mention the quiz element, whether the
        // content is no XML at all or XML of another sort.
        QTest::newRow("not XML") << u"texte.xml"_qs << QByteArray("Bonjour, ceci n'est pas du XML")
                                 << u"quiz"_qs;
        QTest::newRow("another XML")
            << u"autre.xml"_qs << QByteArray("<KV><THEME/></KV>") << u"quiz"_qs;
        QTest::newRow("cut short")
            << u"coupe.xml"_qs
            << QByteArray("<quiz><question type=\"shortanswer\"><name><text>A</text>")
            << u"mal formé"_qs;
        // A comment and blank lines raise no syntax error, so the refusal has to come from finding
        // no question.
        QTest::newRow("empty GIFT")
            << u"vide.gift"_qs << QByteArray("// rien\n\n") << u"aucune question"_qs;
    }
    void refusesHostileFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        QuestionnaireFixture into;
        QStringList report;
        QString error;
        int rows = 0;
        QVERIFY(!importQuestions(into.q, path, sniffedImportKind(path), report, error, rows));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Checks that the questionnaire is untouched: no row counted, none stored and no resource
        // added, even for a file that begins well and breaks off later.
        QCOMPARE(rows, 0);
        QCOMPARE(into.q.themes[0].rowCount, 0);
        QCOMPARE(into.q.lastResource, 0);
    }

    void refusesHugeFilesBeforeReading()
    {
        for (const QString &name : {u"enorme.xml"_qs, u"enorme.gift"_qs}) {
            QFile file(m_dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 100 * 1024 * 1024 makes 104857600 bytes, all zero. The error has to speak of the
            // size, not of the meaningless content.
            QVERIFY(file.resize(qint64(100) * 1024 * 1024)); // sparse: no disk used
            file.close();
            QuestionnaireFixture into;
            QStringList report;
            QString error;
            int rows = 0;
            QVERIFY(!importQuestions(into.q, file.fileName(), sniffedImportKind(file.fileName()),
                                     report, error, rows));
            QVERIFY2(error.contains(u"dépasse"_qs), qPrintable(error));
            // Frees the name in the shared folder. A failed check above returns early, and the
            // file then goes with the folder.
            file.remove();
        }
    }

    // Names from a file are file names: a path in one never reaches outside the media folder,
    // and a file that is no picture is not taken for one.
    void picturesFromFilesAreCheckedAndRenamed()
    {
        const QByteArray png = redPng().toBase64();
        // Builds one question whose picture is embedded as base64. The three-argument arg() fills
        // all the places in one pass, so inserted text is not searched again for place markers.
        const auto question = [&](const QString &shownName, const QString &fileName,
                                  const QByteArray &content) {
            return (u"<question type=\"shortanswer\"><name><text>Q</text></name><questiontext "
                    u"format=\"html\"><text><![CDATA[<img src=\"@@PLUGINFILE@@/%1\">]]></text>"
                    u"<file name=\"%2\" path=\"/\" encoding=\"base64\">%3</file></questiontext>"
                    u"<answer fraction=\"100\"><text>R</text></answer></question>"_qs)
                .arg(shownName, fileName, QString::fromLatin1(content))
                .toUtf8();
        };
        QByteArray xml = "<quiz>";
        // Only the last part of the name may be kept, which gives evil.png.
        xml += question(u"../../evil.png"_qs, u"../../evil.png"_qs, png);
        xml += question(u"evil.png"_qs, u"evil.png"_qs, png); // same name: numbered
        // The ending promises a picture but the bytes are plain text, so the decision has to
        // follow the content.
        xml += question(u"faux.png"_qs, u"faux.png"_qs, QByteArray("pas une image").toBase64());
        xml += question(u"script.svg"_qs, u"script.svg"_qs, QByteArray("<svg/>").toBase64());
        xml += "</quiz>";
        const QString path = m_dir.filePath(u"images.xml"_qs);
        writeFile(path, xml);
        QTemporaryDir outside;
        QuestionnaireFixture into;
        QStringList report;
        QString error;
        int rows = 0;
        QVERIFY(importQuestions(into.q, path, ImportKind::MoodleXml, report, error, rows));
        QCOMPARE(into.q.lastResource, 2);
        QCOMPARE(into.q.resources[1].fileName, u"evil.png"_qs);
        QCOMPARE(into.q.resources[2].fileName, u"evil_2.png"_qs);
        // Both pictures have to be stored in the images folder. workFolder ends with a slash, as
        // these joined paths need.
        for (int i = 1; i <= 2; ++i)
            QVERIFY(into.q.resourcePath(i).startsWith(into.q.workFolder + u"images/"_qs));
        // This is where "../../evil.png" would lead when followed from the images folder.
        QVERIFY(!QFileInfo::exists(into.q.workFolder + u"../evil.png"_qs));
        QVERIFY(reportMentions(report, u"faux.png"_qs));
        QVERIFY(reportMentions(report, u"script.svg"_qs));
        // The two questions without their picture have nothing to ask.
        QCOMPARE(rows, 2);
    }

    // More questions than a questionnaire holds: themes continue, then the rest is said.
    void manyQuestionsFillThemesThenSaySo()
    {
        QByteArray gift = "$CATEGORY: $course$/Grand\n\n";
        // The number has to exceed what all themes hold together. At 499 rows each, 30000 fills at
        // most 60 themes, so a kMaxThemes above that needs a larger count here.
        for (int i = 0; i < 30000; ++i)
            gift += "::Q" + QByteArray::number(i) + "::Question " + QByteArray::number(i) +
                    "{=" + QByteArray::number(i) + "}\n\n";
        const QString path = m_dir.filePath(u"grand.gift"_qs);
        writeFile(path, gift);
        QuestionnaireFixture into;
        QStringList report;
        QString error;
        int rows = 0;
        QVERIFY(importQuestions(into.q, path, ImportKind::Gift, report, error, rows));
        QCOMPARE(into.q.lastTheme, kMaxThemes - 1);
        QCOMPARE(into.q.themes[0].name, u"Grand"_qs);
        // Later themes repeat the category name with a number, which keeps the names distinct.
        QCOMPARE(into.q.themes[1].name, u"Grand (2)"_qs);
        QCOMPARE(rows, kMaxThemes * 499);
        // The report has to give the exact number of rows left out, here what remains of 30000
        // after the import.
        QVERIFY(reportMentions(report, u"%1 ligne(s)"_qs.arg(30000 - rows)));
        QVERIFY(into.prompter.messages.isEmpty()); // no message box per theme
    }

    // What other GIFT readers expect: every special character escaped, categories, names.
    void writesEscapedGift()
    {
        // The quiz is built by hand and passed straight to the writer, so the exact bytes can be
        // compared without a questionnaire.
        ExchangedQuiz quiz;
        quiz.title = u"Titre"_qs;
        ExchangedQuestion question;
        question.kind = ExchangedKind::ShortAnswer;
        question.name = u"a::b"_qs;
        // Puts a lone backslash right before a line break: the first must be doubled, while the
        // break becomes a backslash and an n that stay single.
        question.textHtml = u"x = {y} ~ #z : w \\<br>ligne"_qs;
        question.answers.push_back({u"=égal"_qs, 100, {}});
        quiz.categories.push_back({u"Thème"_qs, {question}});
        // The title appears as a comment and as the first level of the category path. The answer
        // worth 100 gets a bare = without a weight, and its own leading = is escaped, giving
        // "=\=égal" in UTF-8.
        QCOMPARE(gift::write(quiz),
                 QByteArray("// Titre\n\n$CATEGORY: $course$/Titre/Th\xC3\xA8me\n\n"
                            "::a\\:\\:b::x \\= \\{y\\} \\~ \\#z \\: w \\\\\\nligne{\n"
                            "\t=\\=\xC3\xA9gal\n}\n\n"));
    }
};

QTEST_MAIN(TestInterchange)
#include "tst_interchange.moc"
