/*
 * Decides whether two answers count as the same by reducing both to a common form and comparing
 * the results exactly. normalisedAnswer() applies the steps in a fixed order: case, articles,
 * accents, punctuation. Articles have to go before punctuation, because blanks, commas and
 * apostrophes are what separates the words. Apart from the constant lists nothing is kept between
 * calls.
 */
#include "exam/answermatching.h"

#include "core/cp1252.h"

#include <QStringList>

namespace kv {
namespace {

// The article list is searched as one text, letter case counting: a word is dropped when its
// lower-case form followed by a comma occurs anywhere in it.
const QString &articleList()
{
    // Each piece must end in a comma, or its last word would run into the next piece and no longer
    // be found.
    static const QString list =
        QStringLiteral("des,un,une,le,la,les,ma,ta,sa,mon,ton,son,mes,tes,ses,leur,notre,votre,"
                       "leurs,nos,vos,ce,cette,cet,l',d',se,s',") +
        QStringLiteral(
            "a,the,this,those,these,an,of,its,your,yours,my,their,theirs,our,ours,one,to,") +
        QStringLiteral("das,die,der,ein,eine,den,dem,einen,keine,einem,einer,keinen,mein,dein,sein,"
                       "ihr,unser,euer,Ihr,ihren,Ihre,unsere,") +
        QStringLiteral("mis,tus,sus,su,nuestro,nuestra,la,el,mi,al,de,unas,unos,los,las,estas,"
                       "estos,esta,este,del,tu,");
    return list;
}

bool isWordSeparator(QChar c)
{
    // The last two are the Spanish opening marks ¿ and ¡. A hyphen is not a separator, so a
    // hyphenated word is looked up whole.
    return c == u' ' || c == u'\'' || c == u',' || c == u'.' || c == u'!' || c == u'?' ||
           c == QChar(0xBF) || c == QChar(0xA1);
}

QString withoutArticles(const QString &text)
{
    // "l'arbre vert" is cut into "l'", "arbre" and "vert"; the first is listed and dropped,
    // leaving "arbrevert". The separators are lost on the way, so the result is fit for comparing,
    // not for display.
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (!isWordSeparator(c)) {
            word += c;
            continue;
        }
        if (c == u'\'')
            word += c; // the apostrophe stays with the word before it
        words.append(word);
        word.clear();
    }
    // The last word has no separator after it to push it in.
    words.append(word);
    QString kept;
    bool anyKept = false;
    for (const QString &w : std::as_const(words)) {
        if (w.isEmpty())
            continue;
        if (articleList().contains(w.toLower() + u','))
            continue;
        kept += w;
        anyKept = true;
    }
    // A text made only of articles comes back whole; otherwise "le" and "la" would both become
    // empty and match each other.
    return anyKept ? kept : text;
}

// The replacement of a character by its code page 1252 code; null when it is kept.
const char16_t *accentReplacement(int code)
{
    // Each range is a run of accented forms of one letter, and case is kept: 201 (É) gives "E",
    // 233 (é) gives "e". Codes between the runs, such as 215 (×), have no replacement.
    if (code >= 192 && code <= 197)
        return u"A";
    if (code >= 224 && code <= 229)
        return u"a";
    if (code >= 200 && code <= 203)
        return u"E";
    if (code >= 232 && code <= 235)
        return u"e";
    if (code >= 204 && code <= 207)
        return u"I";
    if (code >= 236 && code <= 239)
        return u"i";
    if (code >= 210 && code <= 214)
        return u"O";
    if (code >= 242 && code <= 246)
        return u"o";
    if (code >= 217 && code <= 220)
        return u"U";
    if (code >= 249 && code <= 252)
        return u"u";
    // Codes 140, 156 and 159 differ from the Unicode values of their characters, which is why
    // callers convert through cp1252 first. Ligatures give two letters, so "œuf" equals "oeuf".
    switch (code) {
    case 198:
        return u"AE";
    case 230:
        return u"ae";
    case 199:
        return u"C";
    case 231:
        return u"c";
    case 209:
        return u"N";
    case 241:
        return u"n";
    case 221:
    case 159:
        return u"Y";
    case 253:
    case 255:
        return u"y";
    case 140:
        return u"OE";
    case 156:
        return u"oe";
    case 223:
        return u"ss";
    default:
        return nullptr;
    }
}

bool isPunctuation(QChar c)
{
    // The blank is in the set, so "New York" and "NewYork" become equal; "+" and "=" are not, and
    // still count.
    static const QString set = QStringLiteral("! \"#$€£%&'(),.-/:;?[]\\_`{}‚„…‰‘’“”¡¥«´»¿");
    return set.contains(c);
}

} // namespace

QString normalisedAnswer(const QString &text, const AnswerTolerance &tolerance)
{
    // With case and accents ignored, "Élève" becomes "ÉLÈVE" here and "ELEVE" in the loop below.
    QString result = tolerance.ignoreCase ? text.toUpper() : text;
    if (tolerance.ignoreArticles)
        result = withoutArticles(result);
    if (!tolerance.ignoreAccents && !tolerance.ignorePunctuation)
        return result;
    QString out;
    out.reserve(result.size());
    for (const QChar c : std::as_const(result)) {
        if (tolerance.ignoreAccents) {
            if (const char16_t *replacement = accentReplacement(cp1252::codeOf(c))) {
                out += QString::fromUtf16(replacement);
                continue;
            }
        }
        if (tolerance.ignorePunctuation && isPunctuation(c))
            continue;
        out += c;
    }
    return out;
}

bool answersMatch(const QString &expected, const QString &given, const AnswerTolerance &tolerance)
{
    return normalisedAnswer(expected, tolerance) == normalisedAnswer(given, tolerance);
}

} // namespace kv
