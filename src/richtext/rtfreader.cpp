/*
 * Turns RTF source into plain text or into paragraphs of formatted runs. The parser walks the
 * input once, keeping a current formatting state that is saved at "{" and restored at "}", while
 * the font and colour tables it meets on the way stay valid for the whole document. Characters,
 * line breaks and paragraph ends go to a sink together with that state, and the sink decides what
 * to build from them. The sink that builds formatted runs asks the parser for font names and
 * colours as text arrives, so the tables have to come before the text that uses them.
 */
#include "richtext/rtfreader.h"

#include "core/cp1252.h"
#include "core/readerlimits.h"

#include <QHash>

#include <array>

#include <vector>

namespace kv::rtf {
namespace {

// Limits that keep hostile input from exhausting the stack, memory or time.
constexpr int kMaxDepth = limits::rtf::kGroupDepth;
// Letters beyond this are still consumed with the word but take no part in the lookup.
constexpr int kMaxWordLength = limits::rtf::kControlWordLength;
// Digits beyond this are consumed but not added, so the value stops growing and none of them leaks
// into the text.
constexpr int kMaxParameterDigits = limits::rtf::kParameterDigits;

// Stands for a line break inside a run, so that the break does not end the paragraph; plainText()
// turns it into CR LF.
constexpr QChar kLineSeparator = QChar(0x2028);

// Indents beyond a page's width (22 inches) are damage: they are cut down to it.
constexpr int kLargestIndent = limits::rtf::kIndentTwips;

// Where the characters of the current group go. A nested group starts with its parent's
// destination: that is how "{\f0 Arial;}" inside "{\fonttbl" is read as a font name, and why
// groups inside a skipped group are skipped too.
enum class Destination : unsigned char { Text, Skip, FontTable, ColourTable };

// The part of the reading state that a group saves and restores.
struct GroupState
{
    Destination destination = Destination::Text;
    int font = -1; // index into the font table, -1 for the default font
    // Twice the point size: 24 is 12 point, the size that \plain returns to.
    int halfPoints = 24;
    int colour = 0; // index into the colour table, 0 for the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Alignment alignment = Alignment::Left;
    int leftIndent = 0; // twips
    // Twips, counted from the left indent; negative for a hanging first line.
    int firstLineIndent = 0;
    int unicodeSkip = 1; // \ucN: characters that stand for each \uN
};

struct ColourEntry
{
    // Stays true until a \red, \green or \blue is read, so the empty entry that usually opens a
    // colour table means the automatic colour.
    bool automatic = true;
    // 0xRRGGBB
    unsigned rgb = 0;
};

// What the parser hands its text to.
class Sink
{
public:
    virtual ~Sink() = default;
    // `state` refers to the parser's live state, which changes as reading goes on: a sink copies
    // what it wants to keep.
    virtual void character(QChar c, const GroupState &state) = 0;
    virtual void lineBreak(const GroupState &state) = 0;
    virtual void paragraphEnd(const GroupState &state) = 0;
};

// Keeps two kinds of state: m_state follows the groups, while the tables, the default font and the
// counters do not. A parser reads its input once, since m_pos never goes back; fontName() and
// colour() answer from the tables as far as they have been read.
class Parser
{
public:
    // Neither the text nor the sink is copied: both must outlive the parser.
    Parser(QStringView input, Sink &sink) : m_in(input), m_sink(sink) {}

    void run();

    // The text of a symbol font is read as the Unicode characters it showed, which the symbol
    // fonts of this system do not all draw: such text takes the default font instead.
    QString fontName(int index) const
    {
        // Text before the first \fN, or after \plain, has no index of its own.
        if (index < 0)
            index = m_defaultFont;
        // When the default font is a symbol font as well, the name stays empty and the user of the
        // run picks a font.
        if (m_symbolFonts.value(index))
            return m_symbolFonts.value(m_defaultFont) ? QString() : m_fonts.value(m_defaultFont);
        // An index that the font table never defined gives an empty name.
        return m_fonts.value(index);
    }

    ColourEntry colour(int index) const
    {
        // An index from a damaged file, negative or past the end of the table, gives the automatic
        // colour.
        return index >= 0 && index < qsizetype(m_colours.size()) ? m_colours[index] : ColourEntry{};
    }

private:
    void openGroup();
    void closeGroup();
    void controlWord(QStringView word, bool hasParameter, long long parameter);
    void controlSymbol(QChar symbol);
    void text(QChar c);
    void put(QChar c);
    void hexByte();
    bool consumeSkip();

    QStringView m_in;
    qsizetype m_pos = 0;
    Sink &m_sink;

    GroupState m_state;
    // One saved state for each open group, up to kMaxDepth.
    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0; // groups opened beyond kMaxDepth; they share the deepest state
    bool m_nextGroupIgnorable = false; // a "\*" was just read
    bool m_groupStart = false;         // nothing but "\*" read since the last "{"
    int m_pendingSkip = 0;             // characters still to drop after a \uN

    QHash<int, QString> m_fonts;
    QHash<int, bool> m_symbolFonts; // fonts of the symbol character set
    // Not part of GroupState: a \deffN keeps its effect after the group it was read in.
    int m_defaultFont = 0;
    int m_tableFont = 0; // the font being defined in the font table
    // Not saved with the group either, so a nested group in the middle of a font entry does not
    // lose the part of the name already read.
    QString m_fontNameBuffer;

    std::vector<ColourEntry> m_colours;
    ColourEntry m_colourBuffer;
};

// The characters of the Symbol font by their codes; 0 where the font has no character of its own.
char16_t symbolCharacter(int code)
{
    // Built once, on first use. The steps overwrite one another and must keep their order: ASCII
    // first, then the Greek letters over the Latin ones, then the single exceptions, which turn
    // 0x22 from a quotation mark into ∀, for example.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int c = 0x20; c < 0x7F; ++c)
            t[c] = char16_t(c);
        // The position in the string is the letter's distance from "A": "G" is 0x47 - 0x41 = 6,
        // and capitals[6] is Γ. Both strings need 26 characters of one UTF-16 unit each, or the
        // loop reads the wrong letters.
        const char16_t *capitals = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
        const char16_t *smalls = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
        for (int i = 0; i < 26; ++i) {
            t[0x41 + i] = capitals[i];
            t[0x61 + i] = smalls[i];
        }
        const std::pair<int, char16_t> others[] = {
            {0x22, u'∀'}, {0x24, u'∃'}, {0x27, u'∋'}, {0x2A, u'∗'},  {0x2D, u'−'},  {0x40, u'≅'},
            {0x5C, u'∴'}, {0x5E, u'⊥'}, {0x7E, u'∼'}, {0xA1, u'ϒ'},  {0xA2, u'′'},  {0xA3, u'≤'},
            {0xA4, u'⁄'}, {0xA5, u'∞'}, {0xA6, u'ƒ'}, {0xA7, u'♣'},  {0xA8, u'♦'},  {0xA9, u'♥'},
            {0xAA, u'♠'}, {0xAB, u'↔'}, {0xAC, u'←'}, {0xAD, u'↑'},  {0xAE, u'→'},  {0xAF, u'↓'},
            {0xB0, u'°'}, {0xB1, u'±'}, {0xB2, u'″'}, {0xB3, u'≥'},  {0xB4, u'×'},  {0xB5, u'∝'},
            {0xB6, u'∂'}, {0xB7, u'•'}, {0xB8, u'÷'}, {0xB9, u'≠'},  {0xBA, u'≡'},  {0xBB, u'≈'},
            {0xBC, u'…'}, {0xC0, u'ℵ'}, {0xC1, u'ℑ'}, {0xC2, u'ℜ'},  {0xC3, u'℘'},  {0xC4, u'⊗'},
            {0xC5, u'⊕'}, {0xC6, u'∅'}, {0xC7, u'∩'}, {0xC8, u'∪'},  {0xC9, u'⊃'},  {0xCA, u'⊇'},
            {0xCB, u'⊄'}, {0xCC, u'⊂'}, {0xCD, u'⊆'}, {0xCE, u'∈'},  {0xCF, u'∉'},  {0xD0, u'∠'},
            {0xD1, u'∇'}, {0xD2, u'®'}, {0xD3, u'©'}, {0xD4, u'™'},  {0xD5, u'∏'},  {0xD6, u'√'},
            {0xD7, u'⋅'}, {0xD8, u'¬'}, {0xD9, u'∧'}, {0xDA, u'∨'},  {0xDB, u'⇔'},  {0xDC, u'⇐'},
            {0xDD, u'⇑'}, {0xDE, u'⇒'}, {0xDF, u'⇓'}, {0xE0, u'◊'},  {0xE1, u'〈'}, {0xE2, u'®'},
            {0xE3, u'©'}, {0xE4, u'™'}, {0xE5, u'∑'}, {0xF1, u'〉'}, {0xF2, u'∫'},
        };
        for (const auto &[c, u] : others)
            t[c] = u;
        return t;
    }();
    return code >= 0 && code < 256 ? table[code] : 0;
}

bool isLetter(QChar c)
{
    // ASCII only, as in RTF control words. QChar::isLetter() would also accept "é" and pull text
    // that follows a control word into its name.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // Tells the caller that the character is no hex digit; 0 is a valid digit and could not say
    // so.
    return -1;
}

// The control words the reader acts on; everything else changes nothing the suite shows.
enum class Word {
    Unknown,
    Bin,
    Unicode,
    Paragraph,
    Line,
    Tab,
    Red,
    Green,
    Blue,
    Font,
    FontCharset,
    FontTable,
    ColourTable,
    Plain,
    ParagraphDefaults,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    StrikeOut,
    FontSize,
    Colour,
    AlignLeft,
    AlignCentre,
    AlignRight,
    Justify,
    LeftIndent,
    FirstLineIndent,
    DefaultFont,
    UnicodeSkip,
    EmDash,
    EnDash,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    Space,
    SkippedDestination, // a destination whose content is never shown
};

Word wordOf(QStringView word)
{
    // The keys are views of string literals, which live as long as the program, so the table owns
    // no strings and a lookup copies nothing. Letter case counts: "mmathPr" is found, "mmathpr" is
    // not.
    static const QHash<QStringView, Word> words = [] {
        QHash<QStringView, Word> table;
        const std::pair<const char16_t *, Word> entries[] = {
            {u"bin", Word::Bin},
            {u"u", Word::Unicode},
            {u"par", Word::Paragraph},
            {u"sect", Word::Paragraph},
            {u"page", Word::Paragraph},
            {u"row", Word::Paragraph},
            {u"line", Word::Line},
            {u"tab", Word::Tab},
            {u"cell", Word::Tab},
            {u"red", Word::Red},
            {u"green", Word::Green},
            {u"blue", Word::Blue},
            {u"f", Word::Font},
            {u"fcharset", Word::FontCharset},
            {u"fonttbl", Word::FontTable},
            {u"colortbl", Word::ColourTable},
            {u"plain", Word::Plain},
            {u"pard", Word::ParagraphDefaults},
            {u"b", Word::Bold},
            {u"i", Word::Italic},
            {u"ul", Word::Underline},
            {u"uld", Word::Underline},
            {u"uldb", Word::Underline},
            {u"ulw", Word::Underline},
            {u"uldash", Word::Underline},
            {u"ulth", Word::Underline},
            {u"ulwave", Word::Underline},
            {u"ulnone", Word::UnderlineNone},
            {u"strike", Word::StrikeOut},
            {u"striked", Word::StrikeOut},
            {u"fs", Word::FontSize},
            {u"cf", Word::Colour},
            {u"ql", Word::AlignLeft},
            {u"qc", Word::AlignCentre},
            {u"qr", Word::AlignRight},
            {u"qj", Word::Justify},
            {u"li", Word::LeftIndent},
            {u"fi", Word::FirstLineIndent},
            {u"deff", Word::DefaultFont},
            {u"uc", Word::UnicodeSkip},
            {u"emdash", Word::EmDash},
            {u"endash", Word::EnDash},
            {u"bullet", Word::Bullet},
            {u"lquote", Word::LeftQuote},
            {u"rquote", Word::RightQuote},
            {u"ldblquote", Word::LeftDoubleQuote},
            {u"rdblquote", Word::RightDoubleQuote},
            {u"emspace", Word::Space},
            {u"enspace", Word::Space},
            {u"qmspace", Word::Space},
            {u"stylesheet", Word::SkippedDestination},
            {u"info", Word::SkippedDestination},
            {u"pict", Word::SkippedDestination},
            {u"object", Word::SkippedDestination},
            {u"fldinst", Word::SkippedDestination},
            {u"header", Word::SkippedDestination},
            {u"headerl", Word::SkippedDestination},
            {u"headerr", Word::SkippedDestination},
            {u"headerf", Word::SkippedDestination},
            {u"footer", Word::SkippedDestination},
            {u"footerl", Word::SkippedDestination},
            {u"footerr", Word::SkippedDestination},
            {u"footerf", Word::SkippedDestination},
            {u"footnote", Word::SkippedDestination},
            {u"listtable", Word::SkippedDestination},
            {u"listoverridetable", Word::SkippedDestination},
            {u"revtbl", Word::SkippedDestination},
            {u"rsidtbl", Word::SkippedDestination},
            {u"generator", Word::SkippedDestination},
            {u"themedata", Word::SkippedDestination},
            {u"colorschememapping", Word::SkippedDestination},
            {u"latentstyles", Word::SkippedDestination},
            {u"datastore", Word::SkippedDestination},
            {u"xmlnstbl", Word::SkippedDestination},
            {u"pn", Word::SkippedDestination},
            {u"filetbl", Word::SkippedDestination},
            {u"bkmkstart", Word::SkippedDestination},
            {u"bkmkend", Word::SkippedDestination},
            {u"template", Word::SkippedDestination},
            {u"mmathPr", Word::SkippedDestination},
            {u"pgdsctbl", Word::SkippedDestination},
            {u"nonshppict", Word::SkippedDestination},
        };
        for (const auto &[name, word] : entries)
            table.insert(QStringView(name), word);
        return table;
    }();
    return words.value(word, Word::Unknown);
}

// Splits the input into braces, text, control symbols and control words. A control word is a run
// of letters, an optional signed number and an optional blank: "\fi-360 x" gives the word "fi"
// with -360, and the text goes on at "x".
void Parser::run()
{
    m_stack.reserve(64);
    while (m_pos < m_in.size()) {
        const QChar c = m_in[m_pos++];
        switch (c.unicode()) {
        case u'{':
            openGroup();
            continue;
        case u'}':
            closeGroup();
            continue;
        case u'\r':
        case u'\n':
            continue; // line breaks of the RTF source are not text
        case u'\\':
            break;
        default:
            text(c);
            continue;
        }
        if (m_pos >= m_in.size())
            return; // a lone backslash at the end
        const QChar next = m_in[m_pos];
        if (!isLetter(next)) {
            ++m_pos;
            controlSymbol(next);
            continue;
        }
        const qsizetype wordStart = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
            ++m_pos;
        // m_pos is already behind the last letter, so cutting an overlong word here does not leave
        // its tail to be read as text.
        const QStringView word =
            m_in.mid(wordStart, qMin<qsizetype>(m_pos - wordStart, kMaxWordLength));
        bool negative = false;
        bool hasParameter = false;
        long long parameter = 0;
        // A "-" belongs to the number only when a digit follows; in "\b-" it stays in the input
        // and is read as text.
        if (m_pos < m_in.size() && m_in[m_pos] == u'-' && m_pos + 1 < m_in.size() &&
            m_in[m_pos + 1].isDigit()) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_in.size() && m_in[m_pos] >= u'0' && m_in[m_pos] <= u'9') {
            if (digits++ < kMaxParameterDigits)
                parameter = parameter * 10 + (m_in[m_pos].unicode() - u'0');
            hasParameter = true;
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        if (m_pos < m_in.size() && m_in[m_pos] == u' ')
            ++m_pos; // the delimiting blank belongs to the control word
        controlWord(word, hasParameter, parameter);
    }
}

void Parser::openGroup()
{
    m_pendingSkip = 0;
    // Beyond the limit the groups are only counted, so that their "}" can be matched later without
    // a saved state.
    if (m_stack.size() >= size_t(kMaxDepth)) {
        ++m_overflowDepth;
    } else {
        m_stack.push_back(m_state);
    }
    m_groupStart = true;
    m_nextGroupIgnorable = false;
}

void Parser::closeGroup()
{
    m_pendingSkip = 0;
    m_groupStart = false;
    // Surplus groups are closed first, so each saved state stays paired with its own "{". With two
    // groups beyond the limit, the first two "}" only count down and the third restores a state.
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.empty())
        return; // an unbalanced "}" is ignored
    // Has to happen before the saved state comes back, since that can replace the destination that
    // tells a font name from other text.
    if (m_state.destination == Destination::FontTable && !m_fontNameBuffer.isEmpty()) {
        // A font entry without its closing ";".
        m_fonts.insert(m_tableFont, cleanFontName(m_fontNameBuffer));
        m_fontNameBuffer.clear();
    }
    m_state = m_stack.back();
    m_stack.pop_back();
}

bool Parser::consumeSkip()
{
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return true;
    }
    return false;
}

// The way in for literal characters: they count against a pending skip, whereas put() delivers
// without looking at it. Code that has dealt with the skip already calls put() directly, so that
// nothing is counted twice.
void Parser::text(QChar c)
{
    m_groupStart = false;
    if (consumeSkip())
        return;
    put(c);
}

// Sends one character to wherever the current destination wants it. The symbol font mapping
// happens here, ahead of the sink, so plain text and formatted runs get the same characters.
void Parser::put(QChar c)
{
    switch (m_state.destination) {
    case Destination::Text:
        // A line end written as a character (\u13, \'0a) breaks the line, as \line does: a run
        // holds no CR or LF of its own.
        if (c == u'\r' || c == u'\n') {
            m_sink.lineBreak(m_state);
            break;
        }
        if (m_symbolFonts.value(m_state.font < 0 ? m_defaultFont : m_state.font)) {
            // A symbol font draws other shapes on the same codes: give the characters it showed.
            const int code = cp1252::codeOf(c);
            // A code without an entry keeps its character. With a symbol font in force "a" (0x61)
            // becomes "α", while a tab lies below 0x20 and passes unchanged.
            if (code >= 0x20 && code <= 0xFF && symbolCharacter(code) != 0)
                c = QChar(symbolCharacter(code));
        }
        m_sink.character(c, m_state);
        break;
    case Destination::FontTable:
        if (c == u';') {
            m_fonts.insert(m_tableFont, cleanFontName(m_fontNameBuffer));
            m_fontNameBuffer.clear();
        } else if (m_fontNameBuffer.size() < 256) {
            // Bounds the name when a damaged table never closes an entry with ";"; further
            // characters are dropped.
            m_fontNameBuffer += c;
        }
        break;
    case Destination::ColourTable:
        // The ";" completes an entry even if no component was given, which keeps the indexes of
        // the later entries right. Other characters in the table mean nothing.
        if (c == u';') {
            m_colours.push_back(m_colourBuffer);
            m_colourBuffer = {};
        }
        break;
    case Destination::Skip:
        break;
    }
}

// Reads the two digits after \'. For \'e9 the value is 14 * 16 + 9 = 233, which is "é". If the
// second character is no hex digit, the first is already consumed, and the second stays in the
// input for run() to read as usual.
void Parser::hexByte()
{
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        const int digit = m_pos < m_in.size() ? hexValue(m_in[m_pos]) : -1;
        if (digit < 0)
            return; // a truncated escape gives nothing
        value = value * 16 + digit;
        ++m_pos;
    }
    m_groupStart = false;
    if (consumeSkip())
        return;
    // The suite writes code page 1252; other code pages are read through it as the nearest match.
    put(cp1252::toUnicode(static_cast<unsigned char>(value)));
}

void Parser::controlSymbol(QChar symbol)
{
    switch (symbol.unicode()) {
    case u'\\':
    case u'{':
    case u'}':
        text(symbol);
        return;
    case u'*':
        // "\*" counts only as the first thing in a group, and the whole group is then skipped,
        // even when its control word is one the reader knows. m_groupStart stays set, as "\*" is
        // not content.
        m_nextGroupIgnorable = m_groupStart;
        if (m_nextGroupIgnorable)
            m_state.destination = Destination::Skip;
        return;
    case u'\'':
        hexByte();
        return;
    case u'~':
        text(QChar(0x00A0));
        return;
    case u'_':
        text(QChar(0x2011));
        return;
    case u'\r':
    case u'\n':
        // A backslash before a line end means \par. With CR LF the CR gives the paragraph end
        // here, and the LF is then dropped by run() as an ordinary line break of the source.
        if (!consumeSkip() && m_state.destination == Destination::Text)
            m_sink.paragraphEnd(m_state);
        return;
    case u'\t':
        text(u'\t');
        return;
    default:
        consumeSkip(); // \- (optional hyphen), \:, \| and unknown symbols show nothing
        return;
    }
}

void Parser::controlWord(QStringView name, bool hasParameter, long long parameter)
{
    const bool groupStart = m_groupStart;
    m_groupStart = false;
    const Word word = wordOf(name);
    // \bin is exempt because its raw bytes must be jumped over in any case; dropped as a fallback,
    // it would leave them to be parsed as RTF.
    if (m_pendingSkip > 0 && word != Word::Bin) {
        --m_pendingSkip;
        return;
    }
    // Clamped, not cut to 32 bits, so a huge number stays huge and keeps its sign instead of
    // wrapping round to some ordinary value.
    const int value = int(qBound<long long>(-2147483647LL, parameter, 2147483647LL));
    // A switch without a number turns on: \b and \b1 are bold, \b0 is not.
    const bool on = !hasParameter || value != 0;
    GroupState &s = m_state;

    if (word == Word::Bin) {
        // Raw bytes follow; never trust the length beyond what is there.
        const qsizetype count = qBound<qsizetype>(0, qsizetype(parameter), m_in.size() - m_pos);
        m_pos += count;
        return;
    }
    if (word == Word::Unicode) {
        int code = value;
        if (code < 0)
            code += 65536;
        if (code >= 0 && code <= 0xFFFF)
            put(QChar(char16_t(code)));
        // Set even when the code was out of range and gave no character, since its fallback
        // characters follow all the same.
        m_pendingSkip = qMax(0, s.unicodeSkip);
        return;
    }
    if (s.destination == Destination::Skip)
        return;
    if (s.destination == Destination::ColourTable) {
        // Each component replaces its own byte and leaves the other two: \red255\green128\blue0
        // builds 0xFF0000, then 0xFF8000, and leaves it so.
        const unsigned component = unsigned(value & 0xFF);
        if (word == Word::Red)
            m_colourBuffer.rgb = (m_colourBuffer.rgb & 0x00FFFF) | (component << 16);
        else if (word == Word::Green)
            m_colourBuffer.rgb = (m_colourBuffer.rgb & 0xFF00FF) | (component << 8);
        else if (word == Word::Blue)
            m_colourBuffer.rgb = (m_colourBuffer.rgb & 0xFFFF00) | component;
        else
            return;
        m_colourBuffer.automatic = false;
        return;
    }
    if (s.destination == Destination::FontTable) {
        // Here \fN names the entry being defined; in the text it selects a font. It has to come
        // before \fcharsetN, which marks the entry named last. Character set 2 is the symbol set.
        if (word == Word::Font)
            m_tableFont = value;
        else if (word == Word::FontCharset)
            m_symbolFonts.insert(m_tableFont, value == 2);
        return;
    }
    switch (word) {
    case Word::Paragraph:
        m_sink.paragraphEnd(s);
        break;
    case Word::Line:
        m_sink.lineBreak(s);
        break;
    case Word::Tab:
        put(u'\t');
        break;
    case Word::SkippedDestination:
        // Only the first word of a group can make it a destination. Without the check, such a word
        // in the middle of a group would hide the rest of that group's text.
        if (groupStart)
            s.destination = Destination::Skip;
        break;
    case Word::FontTable:
        s.destination = Destination::FontTable;
        break;
    case Word::ColourTable:
        s.destination = Destination::ColourTable;
        // A later colour table replaces the earlier one instead of adding to it, so indexes count
        // from its own first entry.
        m_colours.clear();
        break;
    case Word::Plain:
        s.font = -1;
        s.halfPoints = 24;
        s.colour = 0;
        s.bold = s.italic = s.underline = s.strikeOut = false;
        break;
    case Word::ParagraphDefaults:
        // \pard resets the indents and falls through to left alignment; the character format is
        // kept.
        s.leftIndent = s.firstLineIndent = 0;
        [[fallthrough]];
    case Word::AlignLeft:
        s.alignment = Alignment::Left;
        break;
    case Word::AlignCentre:
        s.alignment = Alignment::Centre;
        break;
    case Word::AlignRight:
        s.alignment = Alignment::Right;
        break;
    case Word::Justify:
        s.alignment = Alignment::Justify;
        break;
    case Word::LeftIndent:
        // The bound applies to both signs, since a negative indent is legal.
        s.leftIndent = qBound(-kLargestIndent, value, kLargestIndent);
        break;
    case Word::FirstLineIndent:
        s.firstLineIndent = qBound(-kLargestIndent, value, kLargestIndent);
        break;
    case Word::Bold:
        s.bold = on;
        break;
    case Word::Italic:
        s.italic = on;
        break;
    case Word::Underline:
        s.underline = on;
        break;
    case Word::UnderlineNone:
        s.underline = false;
        break;
    case Word::StrikeOut:
        s.strikeOut = on;
        break;
    case Word::Font:
        s.font = value;
        break;
    case Word::FontSize:
        // Zero, a negative or an oversized number, or a missing one (read as 0), gives the default
        // of 12 point.
        s.halfPoints = value > 0 && value <= 3276 ? value : 24;
        break;
    case Word::Colour:
        s.colour = value;
        break;
    case Word::DefaultFont:
        m_defaultFont = value;
        break;
    case Word::UnicodeSkip:
        s.unicodeSkip = qBound(0, value, 16);
        break;
    case Word::EmDash:
        put(QChar(0x2014));
        break;
    case Word::EnDash:
        put(QChar(0x2013));
        break;
    case Word::Bullet:
        put(QChar(0x2022));
        break;
    case Word::LeftQuote:
        put(QChar(0x2018));
        break;
    case Word::RightQuote:
        put(QChar(0x2019));
        break;
    case Word::LeftDoubleQuote:
        put(QChar(0x201C));
        break;
    case Word::RightDoubleQuote:
        put(QChar(0x201D));
        break;
    case Word::Space:
        put(u' ');
        break;
    default:
        break;
    }
}

// Collects the text only.
class PlainTextSink : public Sink
{
public:
    void character(QChar c, const GroupState &) override
    {
        // The paragraph mark read earlier is written now that something follows it.
        flushParagraph();
        m_text += c;
    }
    void lineBreak(const GroupState &) override
    {
        flushParagraph();
        m_text += QStringLiteral("\r\n");
    }
    void paragraphEnd(const GroupState &) override
    {
        // Written only when something follows: the last paragraph mark is not text.
        flushParagraph();
        m_pendingParagraph = true;
    }
    // Moves the text out: call it once, after run().
    QString take() { return std::move(m_text); }

private:
    void flushParagraph()
    {
        if (m_pendingParagraph)
            m_text += QStringLiteral("\r\n");
        m_pendingParagraph = false;
    }
    QString m_text;
    bool m_pendingParagraph = false;
};

// Builds paragraphs of formatted runs.
class DocumentSink : public Sink
{
public:
    // The parser needs its sink when it is built, so the link back is set afterwards. It must be
    // set before run(), because formatOf() uses the pointer without a check.
    void setParser(const Parser *parser) { m_parser = parser; }

    void character(QChar c, const GroupState &state) override
    {
        flushParagraph();
        append(c, state);
    }
    void lineBreak(const GroupState &state) override
    {
        flushParagraph();
        append(kLineSeparator, state);
    }
    void paragraphEnd(const GroupState &state) override
    {
        // Stores the paragraph that an earlier mark ended; two marks in a row thus give an empty
        // paragraph between them.
        flushParagraph();
        // A paragraph takes the properties in force at its mark, not those at its first character.
        m_current.alignment = state.alignment;
        m_current.leftIndent = state.leftIndent;
        m_current.firstLineIndent = state.firstLineIndent;
        m_pendingParagraph = true;
    }
    Document take()
    {
        // The paragraph under way is the last one, whether or not its mark was read; the empty
        // paragraph after a final mark is never started.
        m_document.paragraphs.append(std::move(m_current));
        return std::move(m_document);
    }

private:
    void flushParagraph()
    {
        if (!m_pendingParagraph)
            return;
        m_document.paragraphs.append(std::move(m_current));
        m_current = Paragraph{};
        m_pendingParagraph = false;
    }

    void append(QChar c, const GroupState &state)
    {
        // Set for each character as well, so a last paragraph that has no mark still gets its
        // alignment.
        m_current.alignment = state.alignment;
        CharFormat format = formatOf(state);
        // Formats are compared by their resolved values, so a repeated \b or a group that changes
        // nothing does not split a run.
        if (m_current.runs.isEmpty() || !(m_current.runs.last().format == format))
            m_current.runs.append(Run{QString(), std::move(format)});
        m_current.runs.last().text += c;
    }

    CharFormat formatOf(const GroupState &state) const
    {
        CharFormat format;
        // Resolves the name and the colour now: a run holds values, not indexes, and does not
        // depend on the parser afterwards.
        format.fontName = m_parser->fontName(state.font);
        format.halfPoints = state.halfPoints;
        format.bold = state.bold;
        format.italic = state.italic;
        format.underline = state.underline;
        format.strikeOut = state.strikeOut;
        const ColourEntry colour = m_parser->colour(state.colour);
        format.hasColour = !colour.automatic;
        format.colour = colour.rgb;
        return format;
    }

    const Parser *m_parser = nullptr;
    Document m_document;
    Paragraph m_current;
    bool m_pendingParagraph = false;
};

} // namespace

// Makes a name fit for one font table entry: ";" would end the entry early, and control characters
// or line separators would be written as control words. The reader and the writer both use it, so
// "Arial;" and " Arial" come out as the same name.
QString cleanFontName(QStringView name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        if (c == u';')
            continue;
        clean += c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029) ? QChar(u' ') : c;
    }
    return clean.trimmed();
}

bool isRichText(QStringView text)
{
    return text.startsWith(u"{\\rtf", Qt::CaseInsensitive);
}

// Does not ask for the "{\rtf" at the start: input without it is read as document text in the
// default format. Damaged input shows no error, only a shorter result.
Document read(QStringView rtf)
{
    DocumentSink sink;
    Parser parser(rtf, sink);
    sink.setParser(&parser);
    parser.run();
    return sink.take();
}

QString plainText(QStringView rtf)
{
    // This sink needs no link to the parser, as it looks up neither fonts nor colours.
    PlainTextSink sink;
    Parser parser(rtf, sink);
    parser.run();
    return sink.take();
}

QString plainText(const Document &document)
{
    QString text;
    for (qsizetype p = 0; p < document.paragraphs.size(); ++p) {
        // CR LF goes between paragraphs, not after the last, which matches what PlainTextSink
        // gives for the same document.
        if (p > 0)
            text += QStringLiteral("\r\n");
        for (const Run &run : document.paragraphs[p].runs) {
            for (const QChar c : run.text) {
                if (c == kLineSeparator)
                    text += QStringLiteral("\r\n");
                else
                    text += c;
            }
        }
    }
    return text;
}

} // namespace kv::rtf
