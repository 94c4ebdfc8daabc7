#pragma once

#include "model/filelayouts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kv {

class FileBytes;
class LineReader;
class LineWriter;
class Questionnaire;
struct Theme;

// The results of openQuestionnaire(), as stored and compared by callers.
enum class OpenResult : qint16 {
    Read = 0,
    CannotOpen = 1, // missing, unreadable or damaged
    Foreign = 2,    // another product's file, or a newer version's
    Held = 3,       // held open by another running Kavelio
    Empty = 4,
    // Damaged or cut short: what could be read is open as a new, unnamed questionnaire (its media
    // still in the file's folder), so that saving asks for a name instead of replacing the file.
    Incomplete = 5,
};

// Opens a questionnaire file of any version into `q`, which the caller has reset. On success the
// file stays held until releaseFile(); on any other result `q` is left reset and nothing is held.
// Every message goes through the questionnaire's prompter.
[[nodiscard]] OpenResult openQuestionnaire(Questionnaire &q, const QString &path);

// Writes `q` in the current layout to `path` (".kvf" appended unless the path ends in "kvf" in
// any letter case), after moving new media out of the work folder. The file is replaced in one
// step and held again afterwards; the pending files are deleted only then. Returns false, after
// the message, when the file cannot be written; the old file and its media are then intact.
[[nodiscard]] bool saveQuestionnaire(Questionnaire &q, const QString &path);

// What moving to a media folder made: copies, folders, and resources renamed because a
// different file had their name there already (with the names they had).
struct MediaMove
{
    QStringList files;
    QStringList folders;
    QList<std::pair<int, QString>> renamed;
};

// Gives `q` the media folder `newMediaFolder` (created with its four media folders) and copies the
// saved media of the old media folder into it. A file of the new folder is never replaced: a
// copy whose name is taken by different bytes takes a free name. Returns false, after the
// message, when a folder cannot be made or a file cannot be copied; `q` then keeps its media
// folder, and nothing made stays. `move` tells what was made, for undoMediaMove().
[[nodiscard]] bool moveToMediaFolder(Questionnaire &q, const QString &newMediaFolder,
                                     MediaMove *move = nullptr);
// Removes what a move made and gives the renamed resources their names back (the questionnaire
// that moved could not be saved).
void undoMediaMove(Questionnaire &q, const MediaMove &move);

// Whether the questionnaire file `path`, another than q's own, may be replaced: never while
// another session of Kavelio has it open, and only when the user says so (`title` heads the
// messages).
[[nodiscard]] bool mayReplaceQuestionnaire(Questionnaire &q, const QString &path,
                                           const QString &title);

// Saves into a folder of its own: choosing "/quiz/Europe.kvf" writes "/quiz/Europe/Europe.kvf"
// with the media beside it, after asking before another questionnaire there is replaced.
[[nodiscard]] bool saveAs(Questionnaire &q, const QString &chosenPath);

void releaseFile(Questionnaire &q);

// The path saveQuestionnaire() writes for `path`.
QString withQuestionnaireExtension(const QString &path);

// The bytes of `q` in the current layout.
QByteArray questionnaireBytes(Questionnaire &q);

// Reading blocks, shared with the import.
enum class BlockRead { Complete, EndOfFile, TooManyRows, NegativeRows };
// With `wholeFile` (the bytes `in` reads), the rows are only counted now and read from those
// bytes when the theme is first used.
BlockRead readThemeBlock(LineReader &in, FileLayout::Blocks blocks, Theme &theme,
                         quint8 &printSelected, quint8 &standaloneSelected,
                         const std::shared_ptr<const FileBytes> &wholeFile = {});

} // namespace kv
