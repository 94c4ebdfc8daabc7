/*
 * Connects the commands to the standard streams and to the run's one questionnaire, whose work
 * folder is made by the constructor and removed by the destructor.
 */
#include "cli/clisession.h"

#include "cli/clicommands.h"
#include "model/questionnairefile.h"

#include <QFileInfo>

#include <cstdio>

namespace kv::cli {

void printOut(const QByteArray &bytes)
{
    // The length is passed along, so zero bytes in the output are written too.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printError(const QString &text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
}

int usageError(const QString &text)
{
    printError(text);
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

Session::Session()
{
    // The questionnaire keeps a pointer to the prompter, which is declared before m_q and so
    // outlives it.
    m_q.context.prompter = &m_prompter;
    m_q.context.editorMode = false;
    // A constructor returns no code: a failure is kept here, and open() turns it into 70.
    m_ready = m_q.createWorkFolder();
    if (!m_ready)
        printError(QStringLiteral("Impossible de créer le dossier de travail dans ") +
                   Questionnaire::workFolderBase() + u'.');
    m_q.resetToDefaults();
}

Session::~Session()
{
    releaseFile(m_q);
    m_q.removeWorkFolder();
}

int Session::open(const QString &path)
{
    if (!m_ready)
        return kExitNoWorkFolder;
    const OpenResult result = openQuestionnaire(m_q, absolute(path));
    return result == OpenResult::Incomplete ? kExitIncomplete : int(result);
}

} // namespace kv::cli
