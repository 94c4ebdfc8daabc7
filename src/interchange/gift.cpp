/*
 * Writes a quiz as GIFT text and reads GIFT text back into the same structures. Writing goes
 * through Writer, which gathers the text question by question and encodes it at the end. Reading
 * decodes the bytes, cuts them into blocks at blank lines, takes category lines off the front of a
 * block and gives the remainder to a QuestionReader, which splits name, format, stem and answers.
 * Texts stay escaped while they are being split and are unescaped last, so that an escaped mark is
 * not mistaken for a real one. A question that cannot be read adds a line to the report and the
 * others still go through.
 */
#include "interchange/gift.h"

#include "core/usertext.h"
#include "interchange/exchangedtext.h"

#include <QRegularExpression>

namespace kv::gift {
namespace {

bool isSpecial(QChar c)
{
    // The writer escapes this set and the reader unescapes it. Both sides depend on it, so a
    // character added here changes what is written and what is accepted.
    return c == u'~' || c == u'=' || c == u'#' || c == u'{' || c == u'}' || c == u':' || c == u'\\';
}

QString escaped(const QString &text)
{
    // Besides the marks, line breaks become the two characters "\n", so that a text stays on one
    // line and cannot make the blank line that ends a question. Control characters other than the
    // tab are dropped. "a=b" gives "a\=b".
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isSpecial(c)) {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            if (at + 1 < text.size() && text[at + 1] == u'\n')
                ++at;
            out += QStringLiteral("\\n");
        } else if (c == u'\n' || c == QChar(0x2028)) {
            out += QStringLiteral("\\n");
        } else if (c.unicode() >= 0x20 || c == u'\t') {
            out += c;
        }
    }
    return out;
}

// Whether HTML is only escaped text with line breaks: then it travels as plain text. A text
// that shows "<" or "&" goes as HTML, escaped: platforms read GIFT's plain text as HTML too.
bool isPlain(const QString &html)
{
    // Only the exact form "<br>" is set aside, the one htmlFromPlain writes. A tag spelled
    // otherwise, such as "<br/>", makes the text HTML.
    QString withoutBreaks = html;
    withoutBreaks.remove(QStringLiteral("<br>"));
    return !exchangedtext::hasMarkup(withoutBreaks) &&
           !withoutBreaks.contains(QStringLiteral("&lt;")) &&
           !withoutBreaks.contains(QStringLiteral("&gt;")) &&
           !withoutBreaks.contains(QStringLiteral("&amp;"));
}

class Writer
{
public:
    QByteArray write(const ExchangedQuiz &quiz)
    {
        // The title goes out as a comment line, which read() leaves out.
        line(QStringLiteral("// ") + escapedLine(quiz.title));
        line({});
        for (const ExchangedCategory &category : quiz.categories) {
            if (category.questions.empty())
                continue; // every row stayed behind: no empty category on the platform
            line(QStringLiteral("$CATEGORY: ") +
                 escapedLine(exchangedtext::categoryPath(quiz.title, category.name)));
            line({});
            for (const ExchangedQuestion &question : category.questions)
                writeQuestion(question);
        }
        return m_out.toUtf8();
    }

private:
    static QString escapedLine(const QString &text)
    {
        QString one = text;
        // A comment or a category ends with its line, so a line break inside one would turn what
        // follows into part of a question.
        one.replace(u'\r', u' ').replace(u'\n', u' ');
        return one;
    }

    void line(const QString &text)
    {
        m_out += text;
        m_out += u'\n';
    }

    // A text of the question in the form its question is written in.
    QString text(const QString &html, bool asHtml) const
    {
        return escaped(asHtml ? html : exchangedtext::plainFromHtml(html));
    }

    void writeQuestion(const ExchangedQuestion &question)
    {
        // A kind that GIFT writing does not cover leaves nothing in the output.
        if (question.kind == ExchangedKind::Other)
            return;
        // The "[html]" mark stands once, before the stem, and holds for the whole question, so one
        // text that needs HTML makes the stem, the feedback and the choices go as HTML too.
        bool plain = isPlain(question.textHtml) && isPlain(question.generalFeedbackHtml);
        if (question.kind == ExchangedKind::MultipleChoice)
            for (const ExchangedAnswer &answer : question.answers)
                plain = plain && isPlain(answer.html) && isPlain(answer.feedbackHtml);
        for (const ExchangedPair &pair : question.pairs)
            plain = plain && isPlain(pair.questionHtml);
        const bool asHtml = !plain;
        QString out = QStringLiteral("::") + escaped(question.name) + QStringLiteral("::");
        if (asHtml)
            out += QStringLiteral("[html]");
        out += text(question.textHtml, asHtml);
        // A description has no braces at all; their absence is how the reader recognises it.
        if (question.kind == ExchangedKind::Description) {
            line(out);
            line({});
            return;
        }
        out += u'{';
        switch (question.kind) {
        case ExchangedKind::TrueFalse:
            out += question.truth ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case ExchangedKind::ShortAnswer:
        case ExchangedKind::MultipleChoice:
            for (const ExchangedAnswer &answer : question.answers) {
                // The full mark is written "=" without a weight and zero is written "~" without
                // one. Other values carry theirs: 50 gives "~%50%" and -33.33333 gives
                // "~%-33.33333%".
                const bool right = answer.fraction >= 100;
                out += QStringLiteral("\n\t");
                out += right ? u'=' : u'~';
                if (!right && answer.fraction != 0)
                    out += u'%' + QString::number(answer.fraction, 'g', 7) + u'%';
                // Typed answers are words, never HTML.
                const bool answerHtml = asHtml && question.kind == ExchangedKind::MultipleChoice;
                out += text(answer.html, answerHtml);
                // The feedback counts as present only when it has visible text, so empty tags do
                // not leave a bare "#".
                if (!exchangedtext::plainFromHtml(answer.feedbackHtml).isEmpty())
                    out += u'#' + text(answer.feedbackHtml, asHtml);
            }
            break;
        case ExchangedKind::Matching:
            for (const ExchangedPair &pair : question.pairs)
                out += QStringLiteral("\n\t=") + text(pair.questionHtml, asHtml) +
                       QStringLiteral(" -> ") + escaped(pair.answer);
            break;
        case ExchangedKind::Description:
        case ExchangedKind::Other:
            break;
        }
        // The general feedback must come after the last answer, because the reader takes all that
        // follows "####" as part of it.
        if (!exchangedtext::plainFromHtml(question.generalFeedbackHtml).isEmpty())
            out += QStringLiteral("\n\t####") + text(question.generalFeedbackHtml, asHtml);
        out +=
            question.kind == ExchangedKind::TrueFalse ? QStringLiteral("}") : QStringLiteral("\n}");
        // The empty line after the question is what separates it from the next one.
        line(out);
        line({});
    }

    QString m_out;
};

// ---- reading ----------------------------------------------------------------------------------

// Where the next unescaped `c` is from `from`, or -1.
qsizetype findUnescaped(const QString &text, QChar c, qsizetype from = 0)
{
    // A backslash and the character after it are passed over together. Looking for "=" in "a\=b="
    // therefore gives 4, not 2.
    for (qsizetype at = from; at < text.size(); ++at) {
        if (text[at] == u'\\') {
            ++at;
            continue;
        }
        if (text[at] == c)
            return at;
    }
    return -1;
}

QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A backslash is removed only before "n" or a special character. Before anything else, or
        // at the very end, it is kept as text.
        if (text[at] == u'\\' && at + 1 < text.size()) {
            const QChar next = text[at + 1];
            if (next == u'n') {
                out += u'\n';
                ++at;
                continue;
            }
            if (isSpecial(next)) {
                out += next;
                ++at;
                continue;
            }
        }
        out += text[at];
    }
    return out;
}

// One answer as it stands between two markers. The weight and the feedback are cut out of the text
// in a second pass, which needs the backslashes still in place.
struct Item
{
    QChar marker;      // '=' or '~'
    double weight = 0; // percent
    bool weighted = false;
    QString text;     // still escaped
    QString feedback; // still escaped
};

// Reads one block, and serves for one only: read() sets the format from the header before any text
// is converted, and toHtml then applies it to the stem, the answers and the feedback.
class QuestionReader
{
public:
    QuestionReader(const QString &block, int number, ExchangeReport &report)
        : m_block(block), m_number(number), m_report(report)
    {
    }

    // The question of the block; false, after the report, when it cannot be read.
    bool read(ExchangedQuestion &question);

private:
    // Returning false lets a caller report and give up in one statement.
    bool problem(const QString &why)
    {
        m_report.append(
            QStringLiteral("Question GIFT n°%1 (« %2 ») : ")
                .arg(m_number)
                .arg(exchangedtext::printable(exchangedtext::questionName(m_block, 50))) +
            why + QStringLiteral(" Elle n'est pas importée."));
        return false;
    }
    QString toHtml(const QString &text) const
    {
        // Text in the html format is kept as it is. Under the other formats, or with none given,
        // it is escaped as plain text, so "markdown" marks show as typed.
        const QString plain = unescaped(text).trimmed();
        return m_html ? plain : exchangedtext::htmlFromPlain(plain);
    }
    bool readAnswers(const QString &answers, ExchangedQuestion &question);

    const QString m_block;
    const int m_number;
    ExchangeReport &m_report;
    bool m_html = false;
};

bool QuestionReader::read(ExchangedQuestion &question)
{
    QString rest = m_block.trimmed();
    if (rest.startsWith(QStringLiteral("::"))) {
        // The name ends at the first "::" that no backslash escapes.
        qsizetype close = findUnescaped(rest, u':', 2);
        // A single colon does not close the name. In "::Départ à 8:30::" the search passes the
        // colon after the 8, since no second one follows it.
        while (close >= 0 && !(close + 1 < rest.size() && rest[close + 1] == u':'))
            close = findUnescaped(rest, u':', close + 1);
        if (close < 0)
            return problem(QStringLiteral("son nom n'est pas fermé par « :: »."));
        question.name = unescaped(rest.mid(2, close - 2)).simplified();
        rest = rest.mid(close + 2).trimmed();
    }
    // The mark must open what is left after the name, in lower case. Any other bracket stays in
    // the text.
    static const QRegularExpression format(QStringLiteral("^\\[(html|moodle|plain|markdown)\\]"));
    if (const QRegularExpressionMatch m = format.match(rest); m.hasMatch()) {
        m_html = m.captured(1) == u"html";
        rest = rest.mid(m.capturedLength());
    }
    const qsizetype open = findUnescaped(rest, u'{');
    if (open < 0) {
        if (findUnescaped(rest, u'}') >= 0)
            return problem(QStringLiteral("une accolade fermante n'a pas d'accolade ouvrante."));
        question.kind = ExchangedKind::Description;
        question.textHtml = toHtml(rest);
        if (question.name.isEmpty())
            question.name =
                exchangedtext::questionName(exchangedtext::plainFromHtml(question.textHtml));
        // The report is made only when the visible text is empty, and its false then becomes the
        // result.
        return !exchangedtext::plainFromHtml(question.textHtml).isEmpty() ||
               problem(QStringLiteral("elle est vide."));
    }
    const qsizetype close = findUnescaped(rest, u'}', open + 1);
    if (close < 0)
        return problem(QStringLiteral("l'accolade des réponses n'est pas fermée."));
    // Just one pair of braces can hold the answers, so a second opening one inside them, or any
    // brace after them, makes the question ambiguous.
    if (findUnescaped(rest.mid(open + 1, close - open - 1), u'{') >= 0 ||
        findUnescaped(rest, u'{', close + 1) >= 0 || findUnescaped(rest, u'}', close + 1) >= 0)
        return problem(QStringLiteral("elle a plus d'une paire d'accolades, ou une accolade "
                                      "de trop."));
    // With the stem "Le" before the braces and "dort" after them, the text becomes "Le _____
    // dort".
    QString stem = rest.left(open).trimmed();
    const QString tail = rest.mid(close + 1).trimmed();
    if (!tail.isEmpty()) // a missing word: the answers stand for the blank
        stem += QStringLiteral(" _____ ") + tail;
    question.textHtml = toHtml(stem);
    // The name falls back on the visible text of the stem, shortened to the default length.
    if (question.name.isEmpty())
        question.name =
            exchangedtext::questionName(exchangedtext::plainFromHtml(question.textHtml));
    return readAnswers(rest.mid(open + 1, close - open - 1).trimmed(), question);
}

bool QuestionReader::readAnswers(const QString &answers, ExchangedQuestion &question)
{
    // This cut comes before the answers are split; otherwise the last answer's feedback would take
    // in the general one.
    QString body = answers;
    // The general feedback closes the answers: "####" not escaped.
    for (qsizetype at = findUnescaped(body, u'#'); at >= 0; at = findUnescaped(body, u'#', at + 1))
        if (body.mid(at, 4) == u"####") {
            question.generalFeedbackHtml = toHtml(body.mid(at + 4));
            body = body.left(at).trimmed();
            break;
        }
    // Nothing between the braces is an open question. It counts as read, with its kind named in
    // otherKind, so the caller gets it rather than a line in the report.
    if (body.isEmpty()) {
        question.kind = ExchangedKind::Other;
        question.otherKind = QStringLiteral("essay");
        return true;
    }
    if (body.startsWith(u'#')) {
        question.kind = ExchangedKind::Other;
        question.otherKind = QStringLiteral("numerical");
        return true;
    }
    // The whole body has to match, so an answer such as "=TRUE" is not taken for a true or false
    // question. The dot covers line breaks because the part after "#" may run over several lines.
    static const QRegularExpression truth(QStringLiteral("^(T|F|TRUE|FALSE)\\s*(#.*)?$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = truth.match(body); m.hasMatch()) {
        question.kind = ExchangedKind::TrueFalse;
        question.truth = m.captured(1).startsWith(u'T');
        return true;
    }
    std::vector<Item> items;
    for (qsizetype at = 0; at < body.size(); ++at) {
        // The escape is copied with its backslash, and its second character is not examined, so
        // "\=" does not start an answer.
        if (body[at] == u'\\') {
            if (!items.empty())
                items.back().text += body.mid(at, 2);
            ++at;
            continue;
        }
        if (body[at] == u'=' || body[at] == u'~') {
            // Each unescaped "=" or "~" opens a new answer, even in the middle of a word or of an
            // HTML attribute. That is why the writer escapes them everywhere in a text.
            items.push_back({body[at], 0, false, {}, {}});
            continue;
        }
        if (items.empty()) {
            // Blanks and line breaks may stand before the first marker, other text may not.
            if (!body[at].isSpace())
                return problem(QStringLiteral("ses réponses ne commencent ni par « = » ni par "
                                              "« ~ »."));
            continue;
        }
        items.back().text += body[at];
    }
    bool matching = false;
    for (Item &item : items) {
        // The weight is looked for at the front of the answer only, and a decimal comma is
        // accepted: "%33,5%chat" gives 33.5 and leaves "chat".
        static const QRegularExpression weight(QStringLiteral("^\\s*%(-?[0-9]+(?:[.,][0-9]+)?)%"));
        if (const QRegularExpressionMatch m = weight.match(item.text); m.hasMatch()) {
            item.weighted = true;
            item.weight = m.captured(1).replace(u',', u'.').toDouble();
            item.text = item.text.mid(m.capturedLength());
        }
        // The first unescaped "#" separates the answer from its feedback. It is cut off before the
        // test for "->", so an arrow in a feedback does not make a pair.
        const qsizetype hash = findUnescaped(item.text, u'#');
        if (hash >= 0) {
            item.feedback = item.text.mid(hash + 1);
            item.text = item.text.left(hash);
        }
        // One "=" answer with an arrow is enough to read the whole question as matching.
        matching = matching || (item.marker == u'=' && findUnescaped(item.text, u'-') >= 0 &&
                                item.text.contains(QStringLiteral("->")));
    }
    if (matching) {
        question.kind = ExchangedKind::Matching;
        for (const Item &item : items) {
            // From here each item must be a pair, so a "~" or a missing arrow refuses the
            // question. "=chien -> niche" gives "chien" and "niche".
            const qsizetype arrow = item.text.indexOf(QStringLiteral("->"));
            if (item.marker != u'=' || arrow < 0)
                return problem(QStringLiteral("une paire n'a pas de « -> »."));
            question.pairs.push_back(
                {toHtml(item.text.left(arrow)), unescaped(item.text.mid(arrow + 2)).trimmed()});
        }
        return true;
    }
    bool anyWrong = false;
    int right = 0;
    for (const Item &item : items) {
        anyWrong = anyWrong || item.marker == u'~';
        // A written weight wins over the marker; without one, "=" is worth 100 and "~" is worth 0.
        const double weight = item.marker == u'=' ? (item.weighted ? item.weight : 100.0)
                                                  : (item.weighted ? item.weight : 0.0);
        right += weight >= 100 ? 1 : 0;
        question.answers.push_back({toHtml(item.text), weight, toHtml(item.feedback)});
    }
    // Without any "~" there is nothing wrong to choose from, so the answers are accepted
    // spellings: "{=clé =clef}" is a short answer with two of them.
    if (!anyWrong) {
        question.kind = ExchangedKind::ShortAnswer;
        return true;
    }
    question.kind = ExchangedKind::MultipleChoice;
    bool partial = false;
    for (const ExchangedAnswer &answer : question.answers)
        partial = partial || (answer.fraction > 0 && answer.fraction < 100);
    // "{=a ~b}" has one full answer and no partial one, so one box is ticked. "{~%50%a ~%50%b ~c}"
    // has no full answer and two partial ones, so several are.
    question.singleAnswer = right == 1 && !partial;
    return true;
}

// The blocks of a GIFT text: questions separated by blank lines, comment lines left out.
QStringList blocksOf(const QString &text)
{
    QStringList blocks;
    QString block;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        // A comment line is skipped without ending the block, so a comment in the middle of a
        // question does not cut it in two.
        if (trimmed.startsWith(QStringLiteral("//")))
            continue;
        if (trimmed.isEmpty()) {
            // Several blank lines in a row, or blank lines at the start, add no empty block.
            if (!block.trimmed().isEmpty())
                blocks.append(block);
            block.clear();
            continue;
        }
        block += line;
        block += u'\n';
    }
    // The last block may have no blank line after it and is added here.
    if (!block.trimmed().isEmpty())
        blocks.append(block);
    return blocks;
}

QString normalisedText(QByteArrayView bytes)
{
    QString text = decodeUserText(bytes);
    // The pair is replaced before the lone carriage return. In the other order each Windows line
    // end would become two line feeds, and the blank line between them would cut every question
    // apart.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text;
}

} // namespace

QByteArray write(const ExchangedQuiz &quiz)
{
    return Writer().write(quiz);
}

bool read(QByteArrayView bytes, ExchangedQuiz &quiz, ExchangeReport &report, QString &error)
{
    // The quiz is emptied even when reading fails, while the report is added to. False comes back
    // only for a file that is too large; refused questions still give true.
    quiz = {};
    if (bytes.size() > kLargestFile) {
        error = QStringLiteral("le fichier dépasse %1 Mo").arg(kLargestFile / (1024 * 1024));
        return false;
    }
    int number = 0;
    for (QString block : blocksOf(normalisedText(bytes))) {
        // A category line may share its block with the question after it.
        while (block.trimmed().startsWith(QStringLiteral("$CATEGORY:"))) {
            const QString trimmed = block.trimmed();
            const qsizetype end = trimmed.indexOf(u'\n');
            // The mark "$CATEGORY:" is 10 characters long. The path is what stands between it and
            // the end of the line, or all the rest when there is no other line.
            const QString path = trimmed.mid(10, end < 0 ? -1 : end - 10).trimmed();
            quiz.categories.push_back({exchangedtext::categoryName(unescaped(path)), {}, {}});
            block = end < 0 ? QString() : trimmed.mid(end + 1);
        }
        if (block.trimmed().isEmpty())
            continue;
        ExchangedQuestion question;
        // The number counts the blocks read as questions, refused ones included and category lines
        // left out, so it gives the question's place in the source.
        if (!QuestionReader(block, ++number, report).read(question))
            continue;
        // Questions placed before any category line go into a category without a name.
        if (quiz.categories.empty())
            quiz.categories.push_back({});
        quiz.categories.back().questions.push_back(std::move(question));
    }
    return true;
}

bool looksLikeGift(QByteArrayView bytes)
{
    // The first 64 KB are enough for a guess, and a large file is not decoded whole.
    const QString text = normalisedText(bytes.first(std::min<qsizetype>(bytes.size(), 65536)));
    // Either a category line or a closed "::name::" at the start of a line is enough, or an
    // unescaped "{" followed by an answer marker, a true or false value, or its closing brace.
    static const QRegularExpression marks(
        QStringLiteral("(^|\\n)\\s*(\\$CATEGORY:|::[^\\n]*::)|(^|[^\\\\])\\{\\s*([=~#]|T\\s*\\}|"
                       "F\\s*\\}|TRUE\\s*\\}|FALSE\\s*\\}|\\})"));
    return text.contains(marks);
}

} // namespace kv::gift
