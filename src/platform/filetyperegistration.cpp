/*
 * Registers the questionnaire type for one user. run() writes the type definition, the desktop
 * entry and the icons under dataHome, then has the desktop's tools refresh their caches, and last
 * stores the version and folder settings. The order matters, as the tools read the files just
 * written. With systemInstalled set, only the settings are stored. A file that cannot be written
 * ends the run, and the files before it stay; a desktop tool that is missing or fails does not.
 */
#include "platform/filetyperegistration.h"

#include "core/product.h"
#include "core/safesave.h"
#include "core/webaddresses.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace kv {
namespace {

// Runs a desktop tool when it is installed; its standard output, empty when it is missing.
QByteArray runIfPresent(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    // Waits ten seconds at most. A tool still running then is killed when `process` is destroyed,
    // and what it had printed so far is returned.
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

QString mimeType()
{
    return QString::fromUtf16(kQuestionnaireMimeType);
}

} // namespace

// Makes one argument fit for an Exec line. "/opt/kv" comes back unchanged, while "/opt/my kv" is
// put in double quotes. Percent signs are doubled because a single one starts a field code such as
// %f.
QString desktopExecQuoted(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    // An empty argument needs the quotes too, or it would vanish from the command line.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString escaped = argument;
    escaped.replace(u'%', QStringLiteral("%%"));
    if (!needsQuotes)
        return escaped;
    QString quoted;
    // The order of the two escapes counts: a$b first becomes a\$b for the quoting, then a\\$b for
    // the file format. Doubling first would leave the backslashes added here single.
    for (const QChar c : escaped) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The desktop file format itself escapes the backslash once more.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

QString FileTypeRegistration::mimeFilePath() const
{
    return dataHome + QStringLiteral("/mime/packages/kavelio-questionnaire.xml");
}

// The file name without ".desktop" is the desktop ID, and run() gives the same name to xdg-mime as
// the default application.
QString FileTypeRegistration::desktopFilePath() const
{
    return dataHome + QStringLiteral("/applications/") + kKavelioDesktopId +
           QStringLiteral(".desktop");
}

QString FileTypeRegistration::appIconFilePath() const
{
    return dataHome + QStringLiteral("/icons/hicolor/64x64/apps/") + kKavelioDesktopId +
           QStringLiteral(".png");
}

// The base name must equal the icon name in mimeDefinition(), by which the desktop looks it up.
QString FileTypeRegistration::iconFilePath() const
{
    return dataHome +
           QStringLiteral("/icons/hicolor/64x64/mimetypes/application-x-kavelio-questionnaire.png");
}

// The type written here must equal kQuestionnaireMimeType, which desktopEntry() and the xdg-mime
// calls use; otherwise the entry would be tied to a type that nobody defines. A file is recognised
// by its extension or by starting with "Kavelio".
QString FileTypeRegistration::mimeDefinition()
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-kavelio-questionnaire\">\n"
        "    <comment>Questionnaire Kavelio</comment>\n"
        "    <comment xml:lang=\"fr\">Questionnaire Kavelio</comment>\n"
        "    <icon name=\"application-x-kavelio-questionnaire\"/>\n"
        "    <sub-class-of type=\"text/plain\"/>\n"
        "    <glob pattern=\"*.kvf\"/>\n"
        "    <magic priority=\"50\">\n"
        "      <match type=\"string\" offset=\"0\" value=\"Kavelio\"/>\n"
        "    </magic>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
}

QString FileTypeRegistration::desktopEntry() const
{
    // Quoted once and used in the main entry and in each action. The "%f" after it is no marker
    // for arg(), which takes digits only, and so reaches the desktop as the place of the file.
    const QString exec = desktopExecQuoted(executable);
    QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Kavelio\n"
                       "GenericName=Questionnaires multimédias\n"
                       "Comment=Créer des questionnaires et les faire passer en examen\n"
                       "Icon=%1\n"
                       "Exec=%2 %f\n"
                       "MimeType=%3;\n"
                       "Categories=Education;\n"
                       "Actions=Compiler;Web;Print;Examen;\n")
            .arg(kKavelioDesktopId, exec, mimeType());
    struct Action
    {
        const char16_t *id;
        const char16_t *caption;
        const char16_t *option;
    };
    // The captions of the file manager's context menu, without their access keys.
    static constexpr Action actions[] = {
        {u"Compiler", u"Créer un fichier exécutable", u"/compiler"},
        {u"Web", u"Créer des pages Web", u"/web"},
        {u"Print", u"Imprimer un questionnaire", u"/imprimer"},
        {u"Examen", u"Exécuter un examen", u"/examen"},
    };
    // Each id must also be listed under Actions above, since the desktop ignores a group that is
    // not. The Web action gives "Exec=kavelio /web %f" when `executable` is "kavelio".
    for (const Action &action : actions)
        entry += QStringLiteral("\n[Desktop Action %1]\nName=%2\nExec=%3 %4 %f\n")
                     .arg(QString::fromUtf16(action.id), QString::fromUtf16(action.caption), exec,
                          QString::fromUtf16(action.option));
    return entry;
}

bool FileTypeRegistration::run(SettingsStore &store, QString *error) const
{
    const std::pair<QString, QByteArray> files[] = {
        {mimeFilePath(), mimeDefinition().toUtf8()},
        {desktopFilePath(), desktopEntry().toUtf8()},
        {iconFilePath(), iconPng},
        {appIconFilePath(), iconPng},
    };
    for (const auto &[path, bytes] : files) {
        // iconPng may be empty; its two files are then left out while the definition and the entry
        // are still written.
        if (bytes.isEmpty() || systemInstalled)
            continue;
        QString reason;
        // mkpath() also succeeds for a folder that exists. When it fails, saving is not tried and
        // `reason` stays empty, which selects the message about the folder below.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
            !saveFileAtomically(path, bytes, &reason)) {
            if (error)
                *error = path + QStringLiteral(" : ") +
                         (reason.isEmpty() ? QStringLiteral("dossier impossible à créer") : reason);
            return false;
        }
    }

    // An installed suite's association is the system's: its package refreshed the caches.
    if (!systemInstalled) {
        // Tell the desktop that the associations changed.
        runIfPresent(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
        runIfPresent(QStringLiteral("update-desktop-database"),
                     {dataHome + QStringLiteral("/applications")});
        // The desktop's choice is the user's: Kavelio becomes the default only where none is set.
        const QByteArray current =
            runIfPresent(QStringLiteral("xdg-mime"),
                         {QStringLiteral("query"), QStringLiteral("default"), mimeType()})
                .trimmed();
        // The answer is also empty when xdg-mime is not installed, but then the second call does
        // nothing either.
        if (current.isEmpty())
            static_cast<void>(
                runIfPresent(QStringLiteral("xdg-mime"),
                             {QStringLiteral("default"),
                              kKavelioDesktopId + QStringLiteral(".desktop"), mimeType()}));
    }

    // Version "3.2.1" gives a key ending in "Kavelio 3.2" and the Version value "321". value()
    // returns an empty string for a part that is not there, where an index would be out of range.
    const QStringList version = productVersion().split(u'.');
    const QString folders = kKavelioKey + QStringLiteral("/Dossiers");
    const bool stored = store.setValues(
        {{kUpdateKey + QStringLiteral("/Kavelio ") + version.value(0) + u'.' + version.value(1),
          QString(), productName()},
         {folders, QStringLiteral("File"), makerServer() + QStringLiteral("kv/kv.txt")},
         {folders, QStringLiteral("Version"), version.join(QString())}});
    // The files written above stay in place when the settings cannot be stored, so false does not
    // mean that nothing was registered.
    if (!stored && error)
        *error = QStringLiteral("Le fichier des réglages ne peut pas être modifié : %1")
                     .arg(store.filePath());
    return stored;
}

} // namespace kv
