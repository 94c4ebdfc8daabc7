/*
 * Puts together the desktop entry text of each program of the suite. Kavelio's comes from
 * FileTypeRegistration, so the entry of an installation and the one run() writes for a user have
 * the same type and actions. The others fill the short template of entry(), which has neither.
 */
#include "platform/desktopentries.h"

#include "platform/filetyperegistration.h"
#include "platform/suitekeys.h"

namespace kv {

namespace {

QString entry(const QString &id, const QString &name, const QString &genericName,
              const QString &comment, const QString &program, const QString &categories)
{
    // The arg() call with several values fills the markers in one pass, so a "%1" inside a value
    // is left alone. `program` goes into Exec as it is, without desktopExecQuoted(), and so must
    // be a plain name without spaces or reserved characters.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "GenericName=%2\n"
                          "Comment=%3\n"
                          "Icon=%4\n"
                          "Exec=%5\n"
                          "Categories=%6\n")
        .arg(name, genericName, comment, id, program, categories);
}

} // namespace

QList<SuiteLauncher> suiteLaunchers()
{
    FileTypeRegistration kavelio;
    // desktopEntry() reads no other member, so the rest can stay at its defaults. The name needs
    // no quoting and gives "Exec=kavelio %f".
    kavelio.executable = QStringLiteral("kavelio");
    return {
        {kKavelioDesktopId, QStringLiteral("kavelio"), kavelio.desktopEntry()},
        {kKavescoreDesktopId, QStringLiteral("kavescore"),
         entry(kKavescoreDesktopId, QStringLiteral("Kavescore"),
               QStringLiteral("Résultats des examens"),
               QStringLiteral("Consulter, exporter et imprimer les résultats des examens"),
               QStringLiteral("kavescore"), QStringLiteral("Education;"))},
        {kKavedockDesktopId, QStringLiteral("kavedock"),
         entry(kKavedockDesktopId, QStringLiteral("Kavedock"),
               QStringLiteral("Icône de Kavelio"),
               QStringLiteral("Planifier et organiser vos questionnaires"),
               QStringLiteral("kavedock"), QStringLiteral("Education;"))},
        {kUpdateDesktopId, QStringLiteral("ovxupdate"),
         entry(kUpdateDesktopId, QStringLiteral("OVXUpdate"),
               QStringLiteral("Mise à jour des applications"),
               QStringLiteral("Rechercher les nouvelles versions des applications Orvane"),
               QStringLiteral("ovxupdate"), QStringLiteral("Education;"))},
        {kRepairDesktopId, QStringLiteral("ovxrepair"),
         entry(kRepairDesktopId, QStringLiteral("OVXRepair"),
               QStringLiteral("Réparation des applications"),
               QStringLiteral("Vérifier ce dont les applications Orvane ont besoin"),
               QStringLiteral("ovxrepair"), QStringLiteral("Education;"))},
    };
}

} // namespace kv
