#include "publish/optionsloader.h"

#include "core/filebytes.h"
#include "core/linefile.h"
#include "core/product.h"
#include "core/versionnumber.h"
#include "model/filelayouts.h"
#include "model/headerfields.h"
#include "model/questionnaire.h"
#include "publish/standalonepackage.h"

#include <QFile>

namespace kv {

namespace {

// Version 1.4.262, the last whose programs carry another header.
constexpr double kLastUnreadableBuild = 1004262;
// The standalone options are lines 79 to 140 of a questionnaire file.
constexpr int kFirstOptionsLine = 79;
constexpr int kLastOptionsLine = 140;

OptionsLoad fromProgram(const QString &path, QuestionnaireSettings &settings)
{
    // The product and version come first: a program too old for this header is told as such,
    // whatever follows them.
    const package::ReadResult read = package::read(path, true);
    const bool found =
        read.error == package::ReadError::None || read.error == package::ReadError::Damaged;
    if (!found || read.contents.header.texts[package::ProductName] != productName())
        return OptionsLoad::NotCompiled;
    if (versionNumber(read.contents.header.texts[package::ProductVersion]) <= kLastUnreadableBuild)
        return OptionsLoad::CompiledTooEarly;
    if (read.error != package::ReadError::None)
        return OptionsLoad::NotCompiled;
    package::copyOptionsToSettings(read.contents.header, settings);
    return OptionsLoad::Loaded;
}

// Reads the header lines `first` to `last` of a questionnaire file into `read`, skipping the
// fields named in `skipped`. False when the file is another product's, an older version's, or cut
// short.
bool readHeaderLines(const QString &path, int first, int last, const QStringList &skipped,
                     Questionnaire &read)
{
    // A pipe or a device named like a questionnaire would block or never end.
    QFile file;
    if (!openRegularFile(file, path))
        return false;
    LineReader in(&file);
    const QString product = in.next();
    const QString version = in.next();
    if (product.compare(productName(), Qt::CaseInsensitive) != 0 ||
        versionNumber(version) < versionNumber(productVersion()))
        return false;
    const QStringList &names = currentLayout().header;
    for (int line = 3; line <= last; ++line) {
        if (in.atEnd())
            return false;
        const QString text = in.next();
        if (line < first || line - 3 >= names.size())
            continue;
        const QString &name = names[line - 3];
        if (name.isEmpty() || skipped.contains(name))
            continue;
        if (const HeaderField *field = headerField(name))
            readHeaderField(*field, read, text);
    }
    return !in.failed();
}

OptionsLoad fromQuestionnaire(const QString &path, QuestionnaireSettings &settings)
{
    // Read into a questionnaire of its own, so that a file cut short changes nothing here.
    Questionnaire read;
    read.settings.exe = settings.exe;
    if (!readHeaderLines(path, kFirstOptionsLine, kLastOptionsLine,
                         {QStringLiteral("exeTargetPath"), QStringLiteral("exeTitle")}, read))
        return OptionsLoad::QuestionnaireRefused;
    settings.exe = read.settings.exe;
    return OptionsLoad::Loaded;
}

} // namespace

bool loadWebOptions(const QString &path, QuestionnaireSettings &settings)
{
    // The web options are lines 41 to 71 of a questionnaire file.
    Questionnaire read;
    read.settings.web = settings.web;
    if (!readHeaderLines(path, 41, 71, {}, read))
        return false;
    settings.web = read.settings.web;
    return true;
}

QString webOptionsRefusedMessage()
{
    return QStringLiteral("Impossible de charger les options à partir du questionnaire sélectionné "
                          "car sa version est trop ancienne ou le questionnaire est actuellement "
                          "ouvert.\r\n\r\nOuvrez ce questionnaire est enregistrez-le pour le "
                          "mettre à jour.");
}

OptionsLoad loadStandaloneOptions(const QString &path, QuestionnaireSettings &settings)
{
    if (path.endsWith(QStringLiteral("kvf"), Qt::CaseInsensitive))
        return fromQuestionnaire(path, settings);
    // Programs built here have no extension; those built elsewhere end in ".exe".
    const package::ReadResult probe = package::read(path, true);
    if (probe.error == package::ReadError::None || probe.error == package::ReadError::Damaged ||
        path.endsWith(QStringLiteral("exe"), Qt::CaseInsensitive))
        return fromProgram(path, settings);
    return OptionsLoad::NotRecognised;
}

OptionsLoadMessage optionsLoadMessage(OptionsLoad result)
{
    switch (result) {
    case OptionsLoad::Loaded:
        return {};
    case OptionsLoad::NotCompiled:
        return {QStringLiteral("Le fichier sélectionné n'est pas un questionnaire compilé avec ") +
                    productName(),
                false};
    case OptionsLoad::CompiledTooEarly:
        return {QStringLiteral("Le fichier sélectionné a été compilé avec une ancienne version "
                               "de ") +
                    productName() +
                    QStringLiteral(" !\r\n\r\nCompilez-le avec la dernière version de Kavelio et "
                                   "réessayez."),
                true};
    case OptionsLoad::QuestionnaireRefused:
        return {QStringLiteral("Impossible de charger les options à partir du questionnaire "
                               "sélectionné car sa version est trop ancienne ou le questionnaire "
                               "est actuellement ouvert.\r\n\r\nOuvrez ce questionnaire est "
                               "enregistrez-le pour le mettre à jour."),
                false};
    case OptionsLoad::NotRecognised:
        break;
    }
    return {QStringLiteral("Le fichier sélectionné n'est pas reconnu par ") + productName(), false};
}

} // namespace kv
