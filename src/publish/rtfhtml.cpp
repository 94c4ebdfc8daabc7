/*
 * Turns one cell into an HTML fragment by reading its RTF as paragraphs and runs and writing each
 * run as a single styled span. rtfToHtml first chooses between plain and rich output, then passes
 * the runs to runHtml, which escapes the text before it puts tags round it. Run colours go through
 * readableColour, which relies on the luminance and contrast helpers. Nothing is kept from one
 * call to the next.
 */
#include "publish/rtfhtml.h"

#include "model/questionnaire.h"
#include "publish/htmltext.h"
#include "richtext/rtfreader.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The channels are made
// linear before they are weighted, so equal steps in a channel do not count equally.
double luminance(unsigned colour)
{
    const auto channel = [](unsigned value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((colour >> 16) & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
           0.0722 * channel(colour & 0xFF);
}

// From 1 (equal luminance) to 21 (black on white), whichever colour comes first.
double contrast(unsigned a, unsigned b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One run with its formatting, from the outside in: font face and colour, size, then bold,
// italic, underline and strike-out.
QString runHtml(const rtf::Run &run, unsigned background, SizeUnit unit)
{
    const rtf::CharFormat &f = run.format;
    QString body = html::text(run.text);
    // Has to follow the escaping, which would otherwise turn the entity's own ampersand into text.
    body.replace(u'\t', QStringLiteral("&nbsp;"));
    if (f.strikeOut)
        body = QStringLiteral("<s>") + body + QStringLiteral("</s>");
    if (f.underline)
        body = QStringLiteral("<u>") + body + QStringLiteral("</u>");
    if (f.italic)
        body = QStringLiteral("<i>") + body + QStringLiteral("</i>");
    if (f.bold)
        body = QStringLiteral("<b>") + body + QStringLiteral("</b>");
    // RTF sizes are half points: n / 1.5 gives pixels, n / 2 points.
    const QString size =
        unit == SizeUnit::Pixels
            ? QString::number(std::lround(f.halfPoints / 1.5)) + QStringLiteral("px")
            : QString::number(f.halfPoints / 2.0) + QStringLiteral("pt");
    // One span with a style: the font element is no longer part of HTML.
    QString style = QStringLiteral("font-size: ") + size;
    // The name stands in single quotes inside a double-quoted attribute. Quotes and backslashes
    // are removed because either could end or alter the CSS string.
    if (!f.fontName.isEmpty())
        style += QStringLiteral("; font-family: '") +
                 html::attribute(QString(f.fontName).remove(u'\'').remove(u'\\')) + u'\'';
    if (f.hasColour)
        style += QStringLiteral("; color: ") + html::colour(readableColour(f.colour, background));
    return QStringLiteral("<span style=\"") + style + QStringLiteral("\">") + body +
           QStringLiteral("</span>");
}

} // namespace

unsigned readableColour(unsigned colour, unsigned background, double ratio)
{
    // Black and white contrast equally with a background of luminance near 0.179; above that,
    // darkening can reach the higher ratio.
    const bool darken = luminance(background) > 0.18;
    // A colour that already contrasts enough is returned unchanged. The step limit ends the loop
    // for a ratio that cannot be reached.
    for (int step = 0; step < 40 && contrast(colour, background) < ratio; ++step) {
        unsigned moved = 0;
        for (int shift : {16, 8, 0}) {
            const unsigned channel = (colour >> shift) & 0xFF;
            // Darkening takes 255 to 229. Lightening rounds up, 0 to 26 and 250 to 251, so a
            // channel keeps moving until it is 255.
            const unsigned next = darken ? channel * 9 / 10 : channel + (255 - channel + 9) / 10;
            moved |= std::min(next, 255u) << shift;
        }
        colour = moved;
    }
    return colour;
}

QString rtfToHtml(const QString &cell, bool formatted, bool force, unsigned background,
                  SizeUnit unit)
{
    // `force` overrides `formatted` only: a cell that is not RTF still comes out as plain text.
    if ((!formatted && !force) || !rtf::isRichText(cell))
        return html::text(plainText(cell));
    const rtf::Document document = rtf::read(stripLineBreaks(cell));
    QString out;
    for (qsizetype at = 0; at < document.paragraphs.size(); ++at) {
        const rtf::Paragraph &paragraph = document.paragraphs[at];
        const bool centred = paragraph.alignment == rtf::Alignment::Centre;
        if (centred)
            out += QStringLiteral("<p align=center>");
        for (const rtf::Run &run : paragraph.runs)
            out += runHtml(run, background, unit);
        // A centred paragraph is a block and ends its own line; the others need a break, except
        // the last.
        if (centred)
            out += QStringLiteral("</p>");
        else if (at + 1 < document.paragraphs.size())
            out += QStringLiteral("<br>");
    }
    return out;
}

} // namespace kv
