/*
 * Converts an ExchangedQuiz to Moodle's question XML and back. Writer streams the categories and
 * their questions into a byte array, attaching pictures to the text that shows them. Reader pulls
 * tokens from a single stream whose element depth it tracks; its methods start on an element just
 * opened and read through to its end, so they can call one another without losing their place. A
 * category element opens a category and the questions after it go there, which makes the order in
 * the file matter. A cheap test of the root element lets callers recognise the format before
 * reading it whole.
 */
#include "interchange/moodlexml.h"

#include "interchange/exchangedtext.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace kv::moodlexml {
namespace {

// The root element counts as 1, so a 32nd level is still read and a 33rd ends the reading.
constexpr int kDeepestElement = 32;

// Seven significant digits without padding, with a decimal point whatever the locale: 100 gives
// "100" and 100/3 gives "33.33333".
QString fractionText(double fraction)
{
    return QString::number(fraction, 'g', 7);
}

class Writer
{
public:
    // The stream writes straight into `out`, which must outlive the Writer. The line breaks and
    // indentation it adds between elements are harmless on reading, since nextChildOf passes over
    // characters.
    explicit Writer(QByteArray &out) : m_xml(&out) { m_xml.setAutoFormatting(true); }

    void write(const ExchangedQuiz &quiz)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("quiz"));
        for (const ExchangedCategory &category : quiz.categories) {
            if (category.questions.empty())
                continue; // every row stayed behind: no empty category on the platform
            // The category has to come before its questions: Moodle, like Reader below, files
            // questions under the last category it met.
            writeCategory(exchangedtext::categoryPath(quiz.title, category.name),
                          category.headingHtml);
            for (const ExchangedQuestion &question : category.questions)
                writeQuestion(question);
        }
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    void writeCategory(const QString &path, const QString &headingHtml)
    {
        m_xml.writeStartElement(QStringLiteral("question"));
        m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
        m_xml.writeStartElement(QStringLiteral("category"));
        m_xml.writeTextElement(QStringLiteral("text"), path);
        m_xml.writeEndElement();
        // The theme's heading, found again on import.
        m_xml.writeStartElement(QStringLiteral("info"));
        m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        // The body is written without writeText because a category has no list of files from which
        // pictures could be attached.
        writeTextBody(headingHtml, QStringLiteral("html"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // A text element with its format; HTML goes in CDATA, as Moodle writes it.
    void writeText(const QString &element, const QString &html, const ExchangedQuestion &question,
                   const QString &format = QStringLiteral("html"))
    {
        m_xml.writeStartElement(element);
        // Attributes must follow the start element at once; the stream writer takes none after the
        // content has begun.
        m_xml.writeAttribute(QStringLiteral("format"), format);
        writeTextBody(html, format);
        writeFiles(html, question);
        m_xml.writeEndElement();
    }

    // HTML goes out as CDATA, where the stream writer splits any "]]>" into two sections; other
    // formats go out as escaped characters. An empty HTML text takes the second way too, which
    // avoids an empty CDATA section. Both get the text after xmlSafe.
    void writeTextBody(const QString &text, const QString &format)
    {
        m_xml.writeStartElement(QStringLiteral("text"));
        const QString safe = exchangedtext::xmlSafe(text);
        if (format == u"html" && !safe.isEmpty())
            m_xml.writeCDATA(safe);
        else
            m_xml.writeCharacters(safe);
        m_xml.writeEndElement();
    }

    // The pictures a text shows, each where that text is, as Moodle keeps them.
    void writeFiles(const QString &html, const ExchangedQuestion &question)
    {
        const QStringList shown = exchangedtext::pluginFileImages(html);
        for (const ExchangedFile &file : question.files) {
            // The match is by file name. A picture shown in the question and in one answer is
            // written under both, and one that this text does not show is left to the text that
            // does.
            if (!shown.contains(file.name))
                continue;
            m_xml.writeStartElement(QStringLiteral("file"));
            m_xml.writeAttribute(QStringLiteral("name"), exchangedtext::xmlSafe(file.name));
            m_xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
            m_xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            m_xml.writeCharacters(QString::fromLatin1(file.bytes.toBase64()));
            m_xml.writeEndElement();
        }
    }

    // With `plain`, used for short answers and true or false, the answer is reduced to plain text
    // and takes no pictures. The feedback stays HTML with its pictures in both cases.
    void writeAnswer(const ExchangedAnswer &answer, const ExchangedQuestion &question, bool plain)
    {
        m_xml.writeStartElement(QStringLiteral("answer"));
        m_xml.writeAttribute(QStringLiteral("fraction"), fractionText(answer.fraction));
        const QString format =
            plain ? QStringLiteral("moodle_auto_format") : QStringLiteral("html");
        m_xml.writeAttribute(QStringLiteral("format"), format);
        writeTextBody(plain ? exchangedtext::plainFromHtml(answer.html) : answer.html, format);
        if (!plain)
            writeFiles(answer.html, question);
        writeText(QStringLiteral("feedback"), answer.feedbackHtml, question);
        m_xml.writeEndElement();
    }

    void writeQuestion(const ExchangedQuestion &question)
    {
        // Indexed by the numeric value of ExchangedKind, so the entries must stay in the order of
        // that enumeration. A kind added or moved there without a change here would give questions
        // the wrong type.
        static const char16_t *const types[] = {u"shortanswer", u"multichoice", u"truefalse",
                                                u"matching",    u"description", u""};
        // Returning before the start element leaves no trace of the question in the file, and
        // keeps the empty last entry of the table from being written as a type.
        if (question.kind == ExchangedKind::Other)
            return;
        m_xml.writeStartElement(QStringLiteral("question"));
        m_xml.writeAttribute(QStringLiteral("type"), QString::fromUtf16(types[int(question.kind)]));
        m_xml.writeStartElement(QStringLiteral("name"));
        m_xml.writeTextElement(QStringLiteral("text"), exchangedtext::xmlSafe(question.name));
        m_xml.writeEndElement();
        writeText(QStringLiteral("questiontext"), question.textHtml, question);
        writeText(QStringLiteral("generalfeedback"), question.generalFeedbackHtml, question);
        // A description asks for no answer, so it carries no grade.
        m_xml.writeTextElement(QStringLiteral("defaultgrade"),
                               question.kind == ExchangedKind::Description ? QStringLiteral("0")
                                                                           : QStringLiteral("1"));
        m_xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
        m_xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        switch (question.kind) {
        case ExchangedKind::ShortAnswer:
            m_xml.writeTextElement(QStringLiteral("usecase"), question.caseSensitive
                                                                  ? QStringLiteral("1")
                                                                  : QStringLiteral("0"));
            // Every accepted answer is an element of its own with its own fraction, so a question
            // with two right spellings gives two <answer> elements.
            for (const ExchangedAnswer &answer : question.answers)
                writeAnswer(answer, question, true);
            break;
        case ExchangedKind::MultipleChoice:
            m_xml.writeTextElement(QStringLiteral("single"), question.singleAnswer
                                                                 ? QStringLiteral("true")
                                                                 : QStringLiteral("false"));
            m_xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("true"));
            m_xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));
            for (const ExchangedAnswer &answer : question.answers)
                writeAnswer(answer, question, false);
            break;
        case ExchangedKind::TrueFalse:
            // Both answers are written and the fractions say which is right: a false statement
            // gives "true" 0 and "false" 100. The words stay English whatever the quiz's language,
            // as Moodle's format expects, and readQuestion looks for "false" in the same way.
            writeAnswer({QStringLiteral("true"), question.truth ? 100.0 : 0.0, {}}, question, true);
            writeAnswer({QStringLiteral("false"), question.truth ? 0.0 : 100.0, {}}, question,
                        true);
            break;
        case ExchangedKind::Matching:
            m_xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("true"));
            for (const ExchangedPair &pair : question.pairs) {
                m_xml.writeStartElement(QStringLiteral("subquestion"));
                m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
                writeTextBody(pair.questionHtml, QStringLiteral("html"));
                // Pictures belong to the question side of a pair; the answer side is plain text
                // and takes none.
                writeFiles(pair.questionHtml, question);
                m_xml.writeStartElement(QStringLiteral("answer"));
                // Here the format merely selects escaped characters instead of CDATA. No format
                // attribute is written on this <answer>.
                writeTextBody(pair.answer, QStringLiteral("plain_text"));
                m_xml.writeEndElement();
                m_xml.writeEndElement();
            }
            break;
        case ExchangedKind::Description:
        case ExchangedKind::Other:
            break;
        }
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

// A text as HTML, whatever format the file gave it.
QString asHtml(const QString &text, const QString &format)
{
    // A missing format counts as HTML. Any other, "moodle_auto_format" or "plain_text" for
    // example, is treated as plain text, so tags in it become visible characters rather than
    // markup.
    return format.isEmpty() || format == u"html" ? text : exchangedtext::htmlFromPlain(text);
}

// Pulls the quiz out of the token stream. A reading method is called while its start element is
// the current token, and returns once that element has ended or an error has stopped the stream.
// Questions are added to the quiz as they are read, so after a failure it may hold a part of the
// file and must not be used.
class Reader
{
public:
    Reader(QByteArrayView bytes, ExchangedQuiz &quiz) : m_xml(bytes.toByteArray()), m_quiz(quiz) {}

    bool read(QString &error)
    {
        // A refusal before the root, such as a document type declaration, also makes this false.
        // The test of m_problem then skips the "not a quiz" message, the loop does not run, and
        // the check at the end gives the real reason.
        const bool quiz = nextElement() && m_xml.name() == u"quiz";
        if (!quiz && m_problem.isEmpty())
            return fail(error, QStringLiteral("ce n'est pas un fichier de questions Moodle "
                                              "(élément « quiz » attendu)"));
        // The root is at depth 1, so its children are at 2. Elements other than questions are
        // passed over with their content.
        while (quiz && nextChildOf(1)) {
            if (m_xml.name() == u"question")
                readQuestion();
            else
                skip();
        }
        // The loop ends in the same way at </quiz> and on an error, so the stream has to be asked
        // which it was. A file cut short is caught here too.
        if (m_xml.hasError() || !m_problem.isEmpty())
            return fail(error, QStringLiteral("le XML est mal formé (ligne %1, colonne %2)")
                                   .arg(m_xml.lineNumber())
                                   .arg(m_xml.columnNumber()));
        return true;
    }

private:
    // Our own reason first (a refused declaration), else `why`.
    bool fail(QString &error, const QString &why)
    {
        error = m_problem.isEmpty() ? why : m_problem;
        return false;
    }

    // The next token, the depth of elements kept. What is refused ends the reading: a document
    // type declaration (the only way to declare entities), an entity, and nesting deeper than
    // any real file. Invalid then, as on malformed XML.
    QXmlStreamReader::TokenType next()
    {
        // Tokens must be taken through this method. A direct readNext() elsewhere in the class
        // would leave m_depth wrong and make the loops stop at the wrong element.
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            return refuse(QStringLiteral("le fichier contient une déclaration de type de "
                                         "document (DTD), que Moodle n'écrit jamais"));
        case QXmlStreamReader::EntityReference:
            return refuse(QStringLiteral("le fichier se sert d'entités, que Moodle n'écrit "
                                         "jamais"));
        case QXmlStreamReader::StartElement:
            if (++m_depth > kDeepestElement)
                return refuse(QStringLiteral("les éléments sont imbriqués trop profondément"));
            break;
        case QXmlStreamReader::EndElement:
            // Lowered before the token is handed over: on the end of an element at depth 3 the
            // caller already sees 2. The tests `m_depth < depth` rely on this.
            --m_depth;
            break;
        default:
            break;
        }
        return token;
    }

    QXmlStreamReader::TokenType refuse(const QString &why)
    {
        // Two records of one refusal: m_problem holds the message for fail(), and raiseError()
        // makes atEnd() true, so the enclosing loops stop by themselves without passing a failure
        // back up.
        m_problem = why;
        m_xml.raiseError(why);
        return QXmlStreamReader::Invalid;
    }

    // The next start element of the document, or false at its end or on an error.
    bool nextElement()
    {
        // Used for the root alone. Comments, blanks and processing instructions in front of it are
        // passed over.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Invalid)
                return false;
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    // The next child element of the element open at `depth`; false when that element ends.
    bool nextChildOf(int depth)
    {
        // The depth test covers the case where the element at `depth` has already been closed by
        // the time of the call; reading on would take its siblings for its children.
        while (!m_xml.atEnd() && m_depth >= depth) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Invalid)
                return false;
            // Starts deeper than a direct child are ignored. For a question at depth 2, <name> at
            // 3 is returned, but a <text> at 4 that nobody read is passed over.
            if (token == QXmlStreamReader::StartElement && m_depth == depth + 1)
                return true;
            // The end of a child brings the depth back to `depth` and the loop goes on; falling
            // below it means that the element itself has ended.
            if (token == QXmlStreamReader::EndElement && m_depth < depth)
                return false;
        }
        return false;
    }

    // Passes over the element just started, its children included.
    void skip()
    {
        // The loop does nothing with the children it is given: asking for the next one already
        // reads past the previous one's content.
        const int depth = m_depth;
        while (nextChildOf(depth))
            ;
    }

    // The text of the element just started, with the texts of its children.
    QString elementText()
    {
        QString text;
        const int depth = m_depth;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Invalid ||
                (token == QXmlStreamReader::EndElement && m_depth < depth))
                break;
            // A text can arrive in several pieces, CDATA sections among them, so they are joined.
            // Blanks are kept; callers that want none trim the result.
            if (token == QXmlStreamReader::Characters)
                text += m_xml.text();
        }
        return text;
    }

    // A text element (<questiontext>, <feedback>, <answer>...): its text and format. Its <file>
    // children join the question's files; `other` reads the other children it knows (an
    // answer's feedback) and says false for those to pass over.
    struct TextParts
    {
        // Kept as the file gave it. Callers choose between html(), which heeds the format, and the
        // bare text, which readAnswer and readSubquestion need for plain answers.
        QString text;
        QString format;
        QString html() const { return asHtml(text, format); }
    };
    // `other` is called with the child just opened. If it returns true it must have read the child
    // to its end; if it returns false it must have read nothing, because skip() then runs on that
    // same child.
    TextParts readTextParts(ExchangedQuestion &question,
                            const std::function<bool(QStringView)> &other = {})
    {
        // The attributes belong to the current start element and are gone once the next token is
        // read, so they are taken first.
        TextParts parts{{}, m_xml.attributes().value(QStringLiteral("format")).toString()};
        const int depth = m_depth;
        while (nextChildOf(depth)) {
            // Copied, because the view that name() returns does not outlast the next token and
            // `other` may still need the name.
            const QString name = m_xml.name().toString();
            if (name == u"text")
                parts.text = elementText();
            else if (name == u"file")
                readFile(question);
            else if (!other || !other(name))
                skip();
        }
        return parts;
    }

    QString readText(ExchangedQuestion &question) { return readTextParts(question).html(); }

    void readFile(ExchangedQuestion &question)
    {
        const QString name = m_xml.attributes().value(QStringLiteral("name")).toString();
        const bool base64 = m_xml.attributes().value(QStringLiteral("encoding")) == u"base64";
        // Read even when the encoding is not base64: the content has to be consumed in any case,
        // and the file is then dropped.
        const QString content = elementText();
        if (base64)
            question.files.push_back({name, QByteArray::fromBase64(content.toLatin1())});
    }

    void readAnswer(ExchangedQuestion &question)
    {
        ExchangedAnswer answer;
        // A missing or unreadable fraction gives 0, an answer that earns nothing.
        answer.fraction = m_xml.attributes().value(QStringLiteral("fraction")).toDouble();
        // The feedback's pictures join the same question's files as those of the answer, since a
        // question keeps a single list.
        const TextParts parts = readTextParts(question, [&](QStringView name) {
            if (name != u"feedback")
                return false;
            answer.feedbackHtml = readText(question);
            return true;
        });
        // Short answers and true or false keep plain words whatever the format says.
        answer.html = question.kind == ExchangedKind::MultipleChoice
                          ? parts.html()
                          : exchangedtext::htmlFromPlain(parts.text.trimmed());
        question.answers.push_back(answer);
    }

    void readSubquestion(ExchangedQuestion &question)
    {
        ExchangedPair pair;
        // The <answer> sits inside the subquestion, so it is read by the callback while the pair's
        // own text is being gathered. Its text is reduced to plain words whatever format it
        // declares.
        pair.questionHtml = readTextParts(question, [&](QStringView name) {
                                if (name != u"answer")
                                    return false;
                                pair.answer =
                                    exchangedtext::plainFromHtml(readTextParts(question).text);
                                return true;
                            }).html();
        // Moodle's extra wrong answers are pairs without a question.
        if (!exchangedtext::plainFromHtml(pair.questionHtml).isEmpty() ||
            !exchangedtext::pluginFileImages(pair.questionHtml).isEmpty())
            question.pairs.push_back(pair);
    }

    void readQuestion()
    {
        // The kind comes from an attribute, so it is known before any child is read. readAnswer
        // depends on that to decide how an answer's text is taken.
        const QString type = m_xml.attributes().value(QStringLiteral("type")).toString();
        ExchangedQuestion question;
        if (type == u"shortanswer")
            question.kind = ExchangedKind::ShortAnswer;
        else if (type == u"multichoice")
            question.kind = ExchangedKind::MultipleChoice;
        else if (type == u"truefalse")
            question.kind = ExchangedKind::TrueFalse;
        else if (type == u"matching")
            question.kind = ExchangedKind::Matching;
        else if (type == u"description")
            question.kind = ExchangedKind::Description;
        else
            question.kind = ExchangedKind::Other;
        // Set for known kinds as well; for Other it is what lets a caller name the kind that could
        // not be read.
        question.otherKind = type;
        QString categoryPath;
        QString categoryInfo;
        const int depth = m_depth;
        while (nextChildOf(depth)) {
            // This view is good until the next token, so the name is compared in full before a
            // branch reads on.
            const QStringView name = m_xml.name();
            if (name == u"category") {
                const int categoryDepth = m_depth;
                while (nextChildOf(categoryDepth)) {
                    if (m_xml.name() == u"text")
                        categoryPath = elementText();
                    else
                        skip();
                }
            } else if (name == u"name") {
                const int nameDepth = m_depth;
                while (nextChildOf(nameDepth)) {
                    if (m_xml.name() == u"text")
                        question.name = elementText().simplified();
                    else
                        skip();
                }
            } else if (name == u"info") {
                // readText needs a question to put files in. A category keeps none, so those of
                // its heading go with this one.
                ExchangedQuestion unused;
                categoryInfo = readText(unused);
            } else if (name == u"questiontext") {
                question.textHtml = readText(question);
            } else if (name == u"generalfeedback") {
                question.generalFeedbackHtml = readText(question);
            } else if (name == u"answer") {
                readAnswer(question);
            } else if (name == u"subquestion") {
                readSubquestion(question);
            } else if (name == u"single") {
                const QString single = elementText().trimmed().toLower();
                // Moodle writes "true" or "false", but "1" is taken as well; any other word means
                // several answers.
                question.singleAnswer = single == u"true" || single == u"1";
            } else if (name == u"usecase") {
                question.caseSensitive = elementText().trimmed() == u"1";
            } else {
                skip();
            }
        }
        // A category arrives as a question of its own type. It opens a new entry with no questions
        // yet and returns before it could be stored as a question itself.
        if (type == u"category") {
            m_quiz.categories.push_back(
                {exchangedtext::categoryName(categoryPath), {}, categoryInfo.trimmed()});
            return;
        }
        if (question.kind == ExchangedKind::TrueFalse) {
            // True unless an answer reading "false" has the full fraction. With "true" at 0 and
            // "false" at 100 the truth becomes false; a file that gives neither full marks counts
            // as true.
            question.truth = true;
            for (const ExchangedAnswer &answer : question.answers)
                if (answer.fraction >= 100 && exchangedtext::plainFromHtml(answer.html)
                                                      .compare(u"false", Qt::CaseInsensitive) == 0)
                    question.truth = false;
            // `truth` now says everything, so the two answers would be a second record of the same
            // fact.
            question.answers.clear();
        }
        // Questions that come before any category element go into one without a name, so back()
        // below has something to return.
        if (m_quiz.categories.empty())
            m_quiz.categories.push_back({});
        m_quiz.categories.back().questions.push_back(std::move(question));
    }

    QXmlStreamReader m_xml;
    ExchangedQuiz &m_quiz;
    // The number of elements open now: 0 outside the root, 1 in <quiz>, 2 in a <question>, 3 in
    // its children.
    int m_depth = 0;
    // Empty unless refuse() ended the reading; errors found by the stream itself are not copied
    // here.
    QString m_problem;
};

} // namespace

QByteArray write(const ExchangedQuiz &quiz)
{
    QByteArray out;
    Writer(out).write(quiz);
    return out;
}

bool read(QByteArrayView bytes, ExchangedQuiz &quiz, QString &error)
{
    // Cleared first, so nothing from an earlier reading is left, even when the size is refused.
    quiz = {};
    // Checked before Reader is built, since its constructor copies the bytes. A file of exactly
    // the limit is accepted.
    if (bytes.size() > kLargestFile) {
        error = QStringLiteral("le fichier dépasse %1 Mo").arg(kLargestFile / (1024 * 1024));
        return false;
    }
    return Reader(bytes, quiz).read(error);
}

bool looksLikeMoodleXml(QByteArrayView bytes)
{
    // The root normally stands near the start, so 4096 bytes are parsed and no more. The cut
    // leaves the XML unfinished, which does no harm because the stream complains only on reaching
    // it, after the root. A root that starts further on is not recognised.
    QXmlStreamReader xml(bytes.first(std::min<qsizetype>(bytes.size(), 4096)).toByteArray());
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The first element decides, whatever comes after it. This is no promise that read() will
        // accept the file, as it applies its own refusals.
        if (token == QXmlStreamReader::StartElement)
            return xml.name() == u"quiz";
        if (token == QXmlStreamReader::Invalid)
            return false;
    }
    return false;
}

} // namespace kv::moodlexml
