#pragma once

#include <QList>
#include <QString>

namespace kv::rtf {

enum class Alignment { Left, Centre, Right, Justify };

// A font name as the font table can carry it: control characters (a tab or a line break that
// only damaged input holds) become blanks, ";" (which ends an entry) is left out, and the
// blanks around it are dropped. The reader and the writer both apply it, so a name read back is
// the name written.
QString cleanFontName(QStringView name);

// The character formatting of a run of text.
struct CharFormat
{
    QString fontName;    // empty when the document names no font
    int halfPoints = 24; // RTF sizes are in half points; 24 is 12 points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hasColour = false; // false: the automatic (default) colour
    unsigned colour = 0;    // 0xRRGGBB when hasColour

    bool operator==(const CharFormat &) const = default;
};

struct Run
{
    QString text; // a line break inside a paragraph is U+2028, a tab is "\t"
    CharFormat format;
};

struct Paragraph
{
    Alignment alignment = Alignment::Left;
    QList<Run> runs;
    // In twips: the left edge of the paragraph, and where its first line starts relative to
    // it (negative for a hanging indent, as bulleted lines have).
    int leftIndent = 0;
    int firstLineIndent = 0;
};

// A rich-text document as a rich-text control shows it: its paragraphs, without the final
// paragraph mark that every document ends with.
struct Document
{
    QList<Paragraph> paragraphs;
};

} // namespace kv::rtf
