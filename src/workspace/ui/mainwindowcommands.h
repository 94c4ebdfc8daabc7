#pragma once

#include <QKeySequence>
#include <QString>

namespace kv {

// Every command of the main window's menus, held by identity: the window keeps one action per
// command, and a caption can change without breaking whoever triggers or enables it.
enum class Command {
    // Fichier
    New,
    Open,
    Save,
    SaveAs,
    Import,
    ExportHtml,
    ExportXml,
    ExportMoodle,
    ExportGift,
    PrintSetup,
    Print,
    SendByMail,
    SendToSite,
    SendToDesktop,
    Quit,
    // Édition
    Undo,
    Cut,
    Copy,
    Paste,
    EmptyClipboard,
    ClearCell,
    DeleteAll,
    DeleteRow,
    DeleteColumn,
    GoTo,
    ChangeFormatting,
    Find,
    Replace,
    // Affichage
    CommentsColumn,
    WrongAnswer1Column,
    WrongAnswer2Column,
    StandardBar,
    FormatBar,
    ThemeBar,
    Tips,
    StatusBar,
    Zoom,
    // Insertion
    InsertRow,
    Media,
    SpecialCharacters,
    // Thèmes
    AddTheme,
    OrganiseThemes,
    ThemeProperties,
    // Questionnaire
    BuildExecutable,
    WebPages,
    PaperQuestionnaire,
    QuestionnaireProperties,
    // Outils
    ResultsManager,
    CheckUpdates,
    Repair,
    Options,
    // ?
    HelpContents,
    Tutorials,
    Feedback,
    Donate,
    About,
    Count
};

// The menu caption of a command, with its access key, and its shortcut (empty for none).
QString commandCaption(Command command);
QKeySequence commandShortcut(Command command);

} // namespace kv
