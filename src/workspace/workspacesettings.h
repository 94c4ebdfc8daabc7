#pragma once

#include "platform/suitekeys.h"

#include <QString>

#include <array>

namespace kv {

class SettingsStore;

inline constexpr int kRecentFileSlots = 6;

// Every setting of Kavelio, read once at start-up and written back at the end. The comments give
// the subkey and the value name under which each is stored.
struct WorkspaceSettings
{
    // Dossiers
    QString openFolder;         // "Ouvrir"
    QString saveAsFolder;       // "Enregistrer sous"
    QString importFolder;       // "Importer"
    QString newProjectFolder;   // "Nouveau projet"
    QString addResourcesFolder; // "Ajouter ressources"
    QString exportHtmlFolder;   // "Exporter HTML"

    // Interface
    int showDockIcon = 0;        // "Activer Icon Tray": read here, written only when the dock fails
    int showTips = 1;            // "Afficher astuces"
    int toolbarText = 1;         // "Texte barre d'outils"
    int flatToolbars = 1;        // "Barre d'outils plates"
    int showStandardToolbar = 1; // "Afficher Barre Outils Standard"
    int showStatusBar = 1;       // "Afficher Barre État"
    int showThemeToolbar = 1;    // "Afficher Barre Outils Thème"
    int toolbarStyle = 0;        // "Style barres d'outils Thème": 0 modern, 1 classic
    int showFormatToolbar = 1;   // "Afficher barre outils Format"
    int dialogTips = 1;          // "Aide bas des dialogues"

    // Impression
    int printQuestions = 1;
    int printAnswers = 1;
    int pageBreakBetweenThemes = 0;
    int printMode = 255;
    int printType = 0;
    QString firstPrint; // "Première imprimer": not set by default

    // Examen
    QString userName = QStringLiteral("Anonyme");
    int examOrder = 1;
    int examTimeLimited = 0;
    int examTimeLimit = 20;
    int examQuestionCount = 10;
    int examInverted = 0;
    int examTraining = 1;

    // Rechercher
    int searchCurrentTheme = 1;
    int searchQuestions = 1;
    int searchAnswers = 1;
    int searchColumn3 = 1;
    int searchColumn4 = 1;
    int searchColumn5 = 1;
    int searchDirection = 2;
    int searchWholeWord = 0;
    int searchMatchCase = 0;
    QString searchText;
    QString replaceText;

    // Général
    int startupDocument = 0;  // "Document démarrage": 0 new, 1 last used, 2 existingDocument
    QString existingDocument; // "Document existant"
    QString lastDocument;     // "Dernier document ouvert"
    int lastTheme = 0;        // "Dernier thème ouvert"
    int gridHeight = 200;
    QString gridFont = QStringLiteral("Arial");

    // HTML
    QString firstExport; // "Première exporter": not set by default
    int htmlMode = 0;
    QString htmlFolderName; // "Nom dossier"

    // Dépannage
    int checkUpdatesAtStart = 0;       // "Vérifier Mises à jour"
    int checkConfigurationAtStart = 0; // "Vérifier configuration"

    // Divers
    QString lastSpecialCharacter; // "Dernier caractère spécial": not set by default
    int formattingSize = 14;
    int formattingChangeFont = 1;
    int formattingChangeSize = 1;
    QString formattingFont = QStringLiteral("Arial");

    // Nouveau
    int newThemeCount = 1;
    int newUseFormatting = 1;
    int newComments = 0;
    int newWrongAnswer1 = 0;
    int newWrongAnswer2 = 0;
    QString newFontName = QStringLiteral("Arial");
    int newFontSize = 10;
    int newBold = 0;
    int newItalic = 0;
    int newUnderline = 0;
    int newStrikeOut = 0;
    int newColour = 0; // red + 256 × green + 65536 × blue

    // Fichiers récents: slot 0 is "Fichier 1", the most recent
    std::array<QString, kRecentFileSlots> recentFiles;

    // Outside Kavelio's key
    QString resultsPath; // Kavescore "Chemin"

    // The defaults of every value (first start and the options dialog's restore button). The
    // dock icon is switched on only with `includeCompanion`; the results path only when empty.
    // Where a user's own files are proposed: the program folder while it can be written (a copy
    // in the user's home), else "Kavelio" in the user's documents (an installed, read-only
    // program folder).
    static QString userWorkFolder(const QString &programFolder);

    void restoreDefaults(const QString &programFolder, bool includeCompanion);

    void read(const SettingsStore &store);
    // Everything but the dock icon, which Kavedock maintains.
    [[nodiscard]] bool write(SettingsStore &store) const;
    // The six recent files alone: Kavedock reads them while Kavelio runs.
    [[nodiscard]] bool writeRecentFiles(SettingsStore &store) const;

    // The five values written from the open questionnaire's web options at the end.
    struct WebExportChoices
    {
        int includeDate = 0;
        int includeTitle = 1;
        int quizType = 0;
        int questionCount = 10;
        int inverted = 0;
    };
    [[nodiscard]] static bool writeWebExportChoices(SettingsStore &store,
                                                    const WebExportChoices &choices);

    [[nodiscard]] static bool writeDockIcon(SettingsStore &store, int value);

    // The first-start marker: absent until the first start has run.
    [[nodiscard]] static bool firstStartDone(const SettingsStore &store);
    [[nodiscard]] static bool markFirstStartDone(SettingsStore &store);
};

// A number as the settings store it: " 1", "-1".
QString settingsNumber(int value);
// A text as the settings store it: the empty text as a single blank.
QString settingsText(const QString &text);

} // namespace kv
