#pragma once

#include <QString>

namespace kv {

class Prompter;
class ProgramStarter;
class SystemFacts;

// Passing a questionnaire on, and writing to the maker, through the desktop's mail program
// (xdg-email, which shows the message before it goes) and the desktop folder.
namespace sending {

// What the feedback mail tells of this computer.
struct FeedbackFacts
{
    QString kernel; // the kernel's release, in place of a Windows version
    bool soundInput = false;
    bool network = false;
    bool printer = false;
    bool mail = false;
    int colourBits = 0;
    quint64 memoryMegabytes = 0;
};
FeedbackFacts gatherFeedbackFacts(const SystemFacts &facts, bool mailAvailable);

QString feedbackSubject();
// The mail's text, its lines joined by CR LF, ending after the last value.
QString feedbackText(const FeedbackFacts &facts);

// Why xdg-email did not take a mail, from its exit status (-1: it could not be started).
QString mailFailureReason(int exitStatus);

// Opens a new mail to the maker with the standalone `program` attached. A failure is told with
// the questionnaire's file to attach by hand.
void mailProgram(ProgramStarter &starter, Prompter &prompter, const QString &program,
                 const QString &questionnaireFile);
void mailFeedback(ProgramStarter &starter, Prompter &prompter, const FeedbackFacts &facts);

// Writes "<desktop>/<title>.desktop", opening `questionnaireFile` with `kavelio`, replacing a
// launcher of that name. False, with the reason in `error`, when it could not be written.
[[nodiscard]] bool desktopShortcut(const QString &desktopFolder, const QString &title,
                                   const QString &description, const QString &questionnaireFile,
                                   const QString &kavelio, QString *error);

} // namespace sending

} // namespace kv
