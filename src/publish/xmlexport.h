#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

class Questionnaire;

// Whether XML may hold `code` at all: not a control character other than tab, CR and LF, not
// half of a surrogate pair, not U+FFFE or U+FFFF. No reference can stand for the others either.
[[nodiscard]] bool isXmlCharacter(char32_t code);

// The questions and answers of every theme as an XML file for other programs: code page 1252,
// CR LF on every line, media cells by their resource's name, rich text as its plain text. `"`,
// `&` and `<` are written as character references, so that any XML parser reads the file;
// everything else stands as it is (a value of several lines spans several lines of the file).
QByteArray xmlExportBytes(const Questionnaire &q);

// Writes the file in one step (an earlier file stays whole until the new one is complete).
// False, with the system's reason in `error`, when it cannot be written.
[[nodiscard]] bool exportXml(const Questionnaire &q, const QString &path, QString *error = nullptr);

} // namespace kv
