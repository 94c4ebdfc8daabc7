/*
 * Holds the longer methods of the recording and the console prompter.
 */
#include "platform/prompter.h"

#include <cstdio>

namespace kv {

void RecordingPrompter::message(MessageIcon icon, const QString &title, const QString &text)
{
    messages.append({icon, title, text, false});
}

bool RecordingPrompter::askYesNo(MessageIcon icon, const QString &title, const QString &text)
{
    messages.append({icon, title, text, true});
    // The question is recorded even when no scripted answer is left.
    return answers.isEmpty() ? false : answers.takeFirst();
}

namespace {
void printToStandardError(const QString &text)
{
    // The pair goes first: replacing each "\r" alone would turn "\r\n" into two line breaks.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    std::fputs(shown.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}
} // namespace

void ConsolePrompter::message(MessageIcon, const QString &, const QString &text)
{
    printToStandardError(text);
}

bool ConsolePrompter::askYesNo(MessageIcon, const QString &, const QString &text)
{
    // Standard input is not read, so a script never hangs here.
    printToStandardError(text);
    return false;
}

} // namespace kv
