#include "update/updatecommandline.h"

namespace kv {

std::optional<QString> switchValue(const QString &word, QStringView name)
{
    if (word.size() < 2 || (word[0] != u'/' && word[0] != u'-'))
        return std::nullopt;
    const QStringView rest = QStringView(word).mid(1);
    if (!rest.startsWith(name, Qt::CaseInsensitive))
        return std::nullopt;
    return rest.mid(name.size()).toString();
}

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
