#pragma once

#include <QString>
#include <QStringList>

// Moving text between HTML, which the platforms keep, and the plain text of a cell.
namespace kv::exchangedtext {

// `plain` as HTML: markup escaped, line breaks as <br>.
QString htmlFromPlain(const QString &plain);

// The text a reader sees in `html`: tags left out (a line break for <br>, and between paragraphs,
// list items and table rows), entities decoded, runs of blanks as one, the ends trimmed. Works
// on any input, closed or not, without a graphical application.
QString plainFromHtml(const QString &html);

// Whether `html` holds any element at all, or is escaped plain text.
[[nodiscard]] bool hasMarkup(const QString &html);

// Whether `html` holds formatting a cell's rich text can keep (bold, italic, underline, strike,
// fonts, colours, sizes, alignment): otherwise its plain text is all there is to it.
[[nodiscard]] bool hasFormatting(const QString &html);

// The sources of the pictures of `html` that are files carried with the question
// ("@@PLUGINFILE@@/name"), decoded, in order.
QStringList pluginFileImages(const QString &html);

// Whether `html` is nothing but pictures (and blanks).
[[nodiscard]] bool isOnlyPictures(const QString &html);

// A name for a question: its text on one line, at most `length` characters.
QString questionName(const QString &plain, int length = 80);

// A name from a file as a message shows it: control characters (a line break, a tab) as "?".
QString printable(const QString &text);

// Characters that XML cannot hold at all (control characters other than tab and line ends,
// lone surrogates, U+FFFE, U+FFFF) left out.
QString xmlSafe(const QString &text);

// The category path of a quiz's category as platforms write it: "$course$/<title>/<name>",
// a "/" inside a name doubled.
QString categoryPath(const QString &title, const QString &name);
// The last step of a category path, "//" read back as "/"; empty for the course's own category.
QString categoryName(const QString &path);

} // namespace kv::exchangedtext
