#pragma once

#include "exam/exammode.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv {

class Questionnaire;
struct StandaloneOptions;

enum class BuildResult {
    Done = 0,
    CannotWrite = 1, // the target could not be written (message shown)
    NoTheme = 2,     // no theme selected for the program (message shown)
    Cancelled = 3,   // stopped from the progress dialog; nothing was left behind
};

// Told how many media bytes are copied of how many; returns false to stop the build.
using BuildProgress = std::function<bool(qint64 done, qint64 total)>;

struct BuildOptions
{
    bool forMail = false; // every theme, media inside, whatever the options say
    BuildProgress progress;
};

struct BuildReport
{
    // Media, pictures or sounds that could not be found: packaged with size 0.
    QStringList missing;
    // The folders beside the program that its media were copied to, when they are not inside
    // it ("Images", "Sons"...): they must travel with the program.
    QStringList besideFolders;
};

// Writes the standalone exam program at `targetPath` (in the media folder when it names no
// folder): the player `stub`, the media, the header, the selected themes and the media table.
// The program is written beside its target and renamed over it only once complete, so a failed
// or cancelled build leaves any earlier program in place and no partial file. Saving the
// questionnaire first is the caller's business. Messages go through the questionnaire's prompter.
[[nodiscard]] BuildResult buildStandalone(Questionnaire &q, const QString &targetPath,
                                          QByteArrayView stub, const BuildOptions &options = {},
                                          BuildReport *report = nullptr);

// The exam types a standalone program offers, in the order of its options page's list (open
// answer first); empty when the options offer none.
QList<ExamMode> offeredExamModes(const StandaloneOptions &options);

// The type a program starts on: the second of the list when it offers two or more, else the
// first, and open answer when it offers none.
ExamMode defaultExamMode(const QList<ExamMode> &offered);

// Why pupils could take no exam with the program the options would build: no question at all
// in the themes it carries, or too few for every exam type it offers. Empty when some exam can
// be taken. Asked before building, since a pupil can do nothing about it.
QString standaloneShortfall(const Questionnaire &q, const BuildOptions &options = {});

// The file to package for a picture or sound path: found as given, in the media folder or in its
// "images/" folder; GIF, JPG, WMF and DIB pictures that can be read are converted to a ".BMP"
// file in the work folder, which is returned instead.
QString toBitmapForPackage(const Questionnaire &q, const QString &path);

// What the compile dialog proposes for empty fields.
QString proposedTargetPath(const Questionnaire &q);
QString proposedNotice();
QString proposedCopyright(int year, const QString &owner);
// True when the program's file name ends in an extension: programs carry none on this system,
// so the user is asked before building one that will not look like a program.
[[nodiscard]] bool hasForeignExtension(const QString &path);
// Gives the target path, title, notice and copyright their proposals where they are empty.
void fillProposals(Questionnaire &q, int year, const QString &owner);

// The files of the built-in sounds, by event, as the package names them.
QString builtInSoundFileName(int event);

} // namespace kv
