/*
 * Loads the program's settings from a SettingsStore and saves them back, driven by one table that
 * pairs a stored subkey and name with a member of WorkspaceSettings. read and write walk that same
 * table, so a value added there is handled both ways. The dock icon, the recent files and the
 * results path stand outside it and have lines of their own. Numbers and texts go out through
 * settingsNumber and settingsText, which may add a blank, and reading trims it off again.
 */
#include "workspace/workspacesettings.h"

#include "core/numberline.h"
#include "core/paths.h"
#include "exam/resultsfile.h"
#include "platform/settingsstore.h"

#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

#include <variant>

namespace kv {
namespace {

using Member = std::variant<int WorkspaceSettings::*, QString WorkspaceSettings::*>;

// One row of the table: where a value is stored and which member holds it. The two pointers refer
// to string literals, which live as long as the program, so a row owns nothing. The variant's
// alternative, int or QString, decides how the value is converted.
struct Entry
{
    const char16_t *subkey;
    const char16_t *name;
    Member member;
};

// Every value read at start-up and written at the end, in the order of the settings table.
const QList<Entry> &entries()
{
    using S = WorkspaceSettings;
    // The stored names are the link to what users already have in their settings, accents and
    // capitals included. After a change of spelling, read would find nothing under the new name
    // and the default would replace the user's choice.
    static const QList<Entry> table = {
        {u"Dossiers", u"Ouvrir", &S::openFolder},
        {u"Dossiers", u"Enregistrer sous", &S::saveAsFolder},
        {u"Dossiers", u"Importer", &S::importFolder},
        {u"Dossiers", u"Nouveau projet", &S::newProjectFolder},
        {u"Dossiers", u"Ajouter ressources", &S::addResourcesFolder},
        {u"Dossiers", u"Exporter HTML", &S::exportHtmlFolder},
        {u"Interface", u"Afficher astuces", &S::showTips},
        {u"Interface", u"Texte barre d'outils", &S::toolbarText},
        {u"Interface", u"Barre d'outils plates", &S::flatToolbars},
        {u"Interface", u"Afficher Barre Outils Standard", &S::showStandardToolbar},
        {u"Interface", u"Afficher Barre État", &S::showStatusBar},
        {u"Interface", u"Afficher Barre Outils Thème", &S::showThemeToolbar},
        {u"Interface", u"Style barres d'outils Thème", &S::toolbarStyle},
        {u"Interface", u"Afficher barre outils Format", &S::showFormatToolbar},
        {u"Interface", u"Aide bas des dialogues", &S::dialogTips},
        {u"Impression", u"Imprimer questions", &S::printQuestions},
        {u"Impression", u"Imprimer réponses", &S::printAnswers},
        {u"Impression", u"Saut entre chaque thème", &S::pageBreakBetweenThemes},
        {u"Impression", u"Mode impression", &S::printMode},
        {u"Impression", u"Type impression", &S::printType},
        {u"Impression", u"Première imprimer", &S::firstPrint},
        {u"Examen", u"Nom utilisateur", &S::userName},
        {u"Examen", u"Ordre des questions", &S::examOrder},
        {u"Examen", u"Temps limité", &S::examTimeLimited},
        {u"Examen", u"Temps limite", &S::examTimeLimit},
        {u"Examen", u"Nombre de questions", &S::examQuestionCount},
        {u"Examen", u"Inverser les questions", &S::examInverted},
        {u"Examen", u"Mode entraînement", &S::examTraining},
        {u"Rechercher", u"Thème en cours", &S::searchCurrentTheme},
        {u"Rechercher", u"Questions", &S::searchQuestions},
        {u"Rechercher", u"Réponses", &S::searchAnswers},
        {u"Rechercher", u"Colonne 3", &S::searchColumn3},
        {u"Rechercher", u"Colonne 4", &S::searchColumn4},
        {u"Rechercher", u"Colonne 5", &S::searchColumn5},
        {u"Rechercher", u"Sens", &S::searchDirection},
        {u"Rechercher", u"Mot entier", &S::searchWholeWord},
        {u"Rechercher", u"Respecter casse", &S::searchMatchCase},
        {u"Rechercher", u"Texte rechercher", &S::searchText},
        {u"Rechercher", u"Texte remplacer", &S::replaceText},
        {u"Général", u"Document démarrage", &S::startupDocument},
        {u"Général", u"Document existant", &S::existingDocument},
        {u"Général", u"Dernier document ouvert", &S::lastDocument},
        {u"Général", u"Dernier thème ouvert", &S::lastTheme},
        {u"Général", u"Hauteur grille", &S::gridHeight},
        {u"Général", u"Police grille", &S::gridFont},
        {u"HTML", u"Première exporter", &S::firstExport},
        {u"HTML", u"Mode", &S::htmlMode},
        {u"HTML", u"Nom dossier", &S::htmlFolderName},
        {u"Dépannage", u"Vérifier Mises à jour", &S::checkUpdatesAtStart},
        {u"Dépannage", u"Vérifier configuration", &S::checkConfigurationAtStart},
        {u"Divers", u"Dernier caractère spécial", &S::lastSpecialCharacter},
        {u"Divers", u"Taille mise en forme", &S::formattingSize},
        {u"Divers", u"Changer police mise en forme", &S::formattingChangeFont},
        {u"Divers", u"Changer taille mise en forme", &S::formattingChangeSize},
        {u"Divers", u"Police mise en forme", &S::formattingFont},
        {u"Nouveau", u"Nombre de thèmes", &S::newThemeCount},
        {u"Nouveau", u"Utiliser mise en forme", &S::newUseFormatting},
        {u"Nouveau", u"Spécifier des commentaires", &S::newComments},
        {u"Nouveau", u"Spécifier réponse1", &S::newWrongAnswer1},
        {u"Nouveau", u"Spécifier réponse2", &S::newWrongAnswer2},
        {u"Nouveau", u"Nom police", &S::newFontName},
        {u"Nouveau", u"Taille police", &S::newFontSize},
        {u"Nouveau", u"Gras", &S::newBold},
        {u"Nouveau", u"Italique", &S::newItalic},
        {u"Nouveau", u"Souligné", &S::newUnderline},
        {u"Nouveau", u"Barré", &S::newStrikeOut},
        {u"Nouveau", u"Couleur", &S::newColour},
    };
    return table;
}

QString subkey(const char16_t *name)
{
    return kKavelioKey + u'/' + QString::fromUtf16(name);
}

const QString kInterface = QStringLiteral("Interface");
// Kept out of the table because write stores every row of it, and the dock icon must not be stored
// there.
const QString kDockIconName = QStringLiteral("Activer Icon Tray");
const QString kRecentKey = QStringLiteral("Fichiers récents");
const QString kFirstStartName = QStringLiteral("Premier démarrage effectué");

int readNumber(const QString &text)
{
    int value = 0;
    numberline::readInto(text, value);
    return value;
}

} // namespace

QString settingsNumber(int value)
{
    return numberline::signForm(static_cast<long long>(value));
}

// An emptied text is stored as a blank, so read finds a value and clears the member instead of
// keeping the default: a userName emptied by the user does not come back as "Anonyme".
QString settingsText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Only works out the path; the folder is not created here.
QString WorkspaceSettings::userWorkFolder(const QString &programFolder)
{
    if (!paths::isInstalledProgramFolder(programFolder))
        return programFolder;
    // The documents folder the desktop names (xdg-user-dir DOCUMENTS), in the user's language.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/Kavelio");
}

// Assigning a fresh WorkspaceSettings gives each member its in-class default, so whatever must
// survive is copied out first: the results path, the recent files and the last document with its
// theme. The folders have no in-class default, since they depend on programFolder, and are filled
// in afterwards. Nothing is stored until write is called.
void WorkspaceSettings::restoreDefaults(const QString &programFolder, bool includeCompanion)
{
    const QString results = resultsPath;
    const std::array<QString, kRecentFileSlots> recent = recentFiles;
    const QString last = lastDocument;
    const int theme = lastTheme;
    *this = WorkspaceSettings();
    recentFiles = recent;
    lastDocument = last;
    lastTheme = theme;

    openFolder = programFolder + QStringLiteral("/Exemples");
    saveAsFolder = importFolder = newProjectFolder = addResourcesFolder = exportHtmlFolder =
        htmlFolderName = userWorkFolder(programFolder);
    showDockIcon = includeCompanion ? 1 : 0;
    // A results path already set is kept; an empty one, as read leaves it when nothing was stored,
    // gets the default.
    resultsPath = results.isEmpty() ? resultsfile::defaultPath(programFolder) : results;
}

// Overwrites members one by one, so the object should already hold the defaults: a table value
// missing from the store leaves its member as it was. The dock icon, recent files and results path
// have no such test and are replaced in any case.
void WorkspaceSettings::read(const SettingsStore &store)
{
    for (const Entry &entry : entries()) {
        const QString stored = store.value(subkey(entry.subkey), QString::fromUtf16(entry.name));
        // Tested before trimming, since null means absent while a stored blank is a real, empty
        // value.
        if (stored.isNull())
            continue; // never written: the default stands
        const QString text = stored.trimmed();
        std::visit(
            [&](auto member) {
                // The branch that does not fit the member's type is dropped at compile time; with
                // a plain if, assigning text to an int member would not compile.
                if constexpr (std::is_same_v<decltype(member), int WorkspaceSettings::*>)
                    this->*member = readNumber(text);
                else
                    this->*member = text;
            },
            entry.member);
    }
    showDockIcon = readNumber(store.value(subkey(u"Interface"), kDockIconName).trimmed());
    // Slots are numbered from 1 in the store: recentFiles[5] comes from "Fichier 6". A slot
    // without a stored value ends up empty.
    for (int i = 0; i < kRecentFileSlots; ++i)
        recentFiles[i] =
            store.value(kKavelioKey + u'/' + kRecentKey, QStringLiteral("Fichier %1").arg(i + 1))
                .trimmed();
    resultsPath = store.value(kKavescoreKey, QStringLiteral("Chemin")).trimmed();
}

namespace {

// Shared by write and writeRecentFiles so that both store the slots alike. All six are appended,
// empty ones as a blank, so a list that became shorter overwrites the old names.
void appendRecentFiles(QList<SettingsStore::Value> &values,
                       const std::array<QString, kRecentFileSlots> &recentFiles)
{
    for (int i = 0; i < kRecentFileSlots; ++i)
        values.append({kKavelioKey + u'/' + kRecentKey, QStringLiteral("Fichier %1").arg(i + 1),
                       settingsText(recentFiles[i])});
}

} // namespace

bool WorkspaceSettings::write(SettingsStore &store) const
{
    QList<SettingsStore::Value> values;
    for (const Entry &entry : entries()) {
        const QString text = std::visit(
            [&](auto member) -> QString {
                if constexpr (std::is_same_v<decltype(member), int WorkspaceSettings::*>)
                    return settingsNumber(this->*member);
                else
                    return settingsText(this->*member);
            },
            entry.member);
        values.append({subkey(entry.subkey), QString::fromUtf16(entry.name), text});
    }
    appendRecentFiles(values, recentFiles);
    values.append({kKavescoreKey, QStringLiteral("Chemin"), settingsText(resultsPath)});
    return store.setValues(values);
}

bool WorkspaceSettings::writeRecentFiles(SettingsStore &store) const
{
    QList<SettingsStore::Value> values;
    appendRecentFiles(values, recentFiles);
    return store.setValues(values);
}

// These names are not in the table, so read never loads them back. "Nombre de questions" also
// exists under "Examen"; the subkey keeps the two apart.
bool WorkspaceSettings::writeWebExportChoices(SettingsStore &store, const WebExportChoices &choices)
{
    const QString key = subkey(u"HTML");
    return store.setValues({
        {key, QStringLiteral("Inclure date"), settingsNumber(choices.includeDate)},
        {key, QStringLiteral("Inclure titre"), settingsNumber(choices.includeTitle)},
        {key, QStringLiteral("Type questionnaire"), settingsNumber(choices.quizType)},
        {key, QStringLiteral("Nombre de questions"), settingsNumber(choices.questionCount)},
        {key, QStringLiteral("Inverser question"), settingsNumber(choices.inverted)},
    });
}

bool WorkspaceSettings::writeDockIcon(SettingsStore &store, int value)
{
    return store.setValue(kKavelioKey + u'/' + kInterface, kDockIconName, settingsNumber(value));
}

// Any text other than blanks counts as done, whatever the number: the marker is written as " 1"
// and trimmed to "1".
bool WorkspaceSettings::firstStartDone(const SettingsStore &store)
{
    return !store.value(subkey(u"Général"), kFirstStartName).trimmed().isEmpty();
}

bool WorkspaceSettings::markFirstStartDone(SettingsStore &store)
{
    return store.setValue(subkey(u"Général"), kFirstStartName, settingsNumber(1));
}

} // namespace kv
