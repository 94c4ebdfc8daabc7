#pragma once

#include <QString>

namespace kv {

// A cell or a text as HTML for the web pages and the printed documents. Without `formatted`
// (and unless `force`), its plain text; otherwise its rich text with bold, italic, underline,
// strike-out, fonts, colours, sizes and centred paragraphs. Every text is escaped: the HTML
// holds only the elements written here. A text colour too close to `background` (0xRRGGBB) to be
// read is darkened (or lightened on a dark page) just enough to be.
// Sizes are written in pixels for the browsers (n / 1.5, as the web pages always had them), in
// points for printing, where a pixel is a dot of the printer.
enum class SizeUnit { Pixels, Points };
QString rtfToHtml(const QString &cell, bool formatted, bool force = false,
                  unsigned background = 0xFFFFFF, SizeUnit unit = SizeUnit::Pixels);

// `colour` (0xRRGGBB) moved away from `background` until their contrast ratio reaches `ratio`.
unsigned readableColour(unsigned colour, unsigned background, double ratio = 4.5);

} // namespace kv
