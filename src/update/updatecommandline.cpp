/*
 * Turns the command line's words into switches in one pass, each word tried against the three
 * names in turn; a repeated "/PROG:" keeps the last key.
 */
#include "update/updatecommandline.h"

#include "platform/registeredprograms.h"

namespace kv {

UpdateCommandLine UpdateCommandLine::parse(const QStringList &arguments)
{
    UpdateCommandLine line;
    for (const QString &word : arguments) {
        if (switchValue(word, u"SILENT"))
            line.silent = true;
        else if (switchValue(word, u"UNINSTALL"))
            line.uninstall = true;
        else if (const auto key = switchValue(word, u"PROG:"))
            line.program = *key;
    }
    return line;
}

} // namespace kv
