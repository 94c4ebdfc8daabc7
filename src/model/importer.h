#pragma once

#include "model/mediakind.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace kv {

class Questionnaire;

// Appends question and answer pairs from a text file to the current theme. The file is one pair
// per line separated by a tab, or groups of two lines (question, answer), or groups of three
// lines whose third line is empty. Stops with a message at 499 rows. Returns false, after the
// message, when the file cannot be opened.
[[nodiscard]] bool importText(Questionnaire &q, const QString &path);

// The lines of an imported text file: UTF-16 after its byte-order mark, UTF-8 when the bytes are
// valid UTF-8 and not plain ASCII, code page 1252 otherwise; CR LF, LF or CR end a line, and other
// control characters are dropped.
QStringList importedTextLines(QByteArrayView bytes);

// Appends the themes and media of another questionnaire file of any version. Media references of
// the imported cells are renumbered after the open questionnaire's resources; an imported file
// whose name is already taken is kept under a free name ("photo_2.jpg"). Returns false, after the
// message and with nothing added, for a file that cannot be opened, another product's or a
// damaged one.
[[nodiscard]] bool importQuestionnaire(Questionnaire &q, const QString &path);

// `fileName`, or a numbered form of it ("photo_2.jpg") when a resource of that kind or a file in
// the questionnaire's or the work folder's media folder already has it (letter case aside).
QString freeMediaFileName(const Questionnaire &q, MediaKind kind, const QString &fileName);

// How the import command treats a chosen file, by the end of its name (".txt", ".kvf",
// ".xml", ".gift").
enum class ImportKind { Text, Questionnaire, MoodleXml, Gift, None };
ImportKind importKindOf(const QString &path);

} // namespace kv
