/*
 * Holds the French caption and the shortcut of each menu command in one constant table, and hands
 * them out as Qt types. The table is indexed directly by the value of Command, so its order must
 * be that of the enumeration; a compile-time check enforces this. Adding or moving a command
 * therefore means changing both places together.
 */
#include "workspace/ui/mainwindowcommands.h"

#include <array>

namespace kv {
namespace {

// One row of the table. The command is stored although the position already implies it, because
// that is what inOrder compares.
struct CommandText
{
    Command command;
    // Zero-terminated UTF-16, which lets commandCaption convert it without a length; the ampersand
    // marks the access key.
    const char16_t *caption;
    int shortcut; // a combined key, 0 for none
};

// Combines Ctrl with a key into the single number that QKeySequence accepts: Key_N, 0x4E, becomes
// 0x0400004E. Being constexpr, it can be used inside the table.
constexpr int ctrl(Qt::Key key)
{
    return (Qt::CTRL | key).toCombined();
}

// Written once, in menu order.
constexpr std::array<CommandText, std::size_t(Command::Count)> kCommands = {{
    {Command::New, u"&Nouveau", ctrl(Qt::Key_N)},
    {Command::Open, u"&Ouvrir...", ctrl(Qt::Key_O)},
    {Command::Save, u"En&registrer", ctrl(Qt::Key_S)},
    {Command::SaveAs, u"Enre&gistrer sous...", 0},
    {Command::Import, u"I&mporter...", 0},
    {Command::ExportHtml, u"Exporter en page &HTML...", 0},
    {Command::ExportXml, u"Exporter en fichier &XML...", 0},
    {Command::ExportMoodle, u"Exporter pour &Moodle (XML)...", 0},
    {Command::ExportGift, u"Exporter en &GIFT...", 0},
    {Command::PrintSetup, u"Con&figuration de l'impression...", 0},
    {Command::Print, u"&Imprimer...", ctrl(Qt::Key_P)},
    {Command::SendByMail, u"Par &courrier électronique...", 0},
    {Command::SendToSite, u"&Sur le site officiel de Kavelio", 0},
    // "c" is "Par courrier"'s.
    {Command::SendToDesktop, u"Comme &raccourci sur le Bureau", 0},
    {Command::Quit, u"&Quitter", 0},
    {Command::Undo, u"&Annuler", ctrl(Qt::Key_Z)},
    {Command::Cut, u"&Couper", ctrl(Qt::Key_X)},
    {Command::Copy, u"Co&pier", ctrl(Qt::Key_C)},
    {Command::Paste, u"C&oller", ctrl(Qt::Key_V)},
    {Command::EmptyClipboard, u"Vi&der le Presse-papiers", 0},
    {Command::ClearCell, u"&Vider la cellule", Qt::Key_Delete},
    {Command::DeleteAll, u"&Tout", 0},
    {Command::DeleteRow, u"&Ligne", 0},
    {Command::DeleteColumn, u"&Colonne", 0},
    {Command::GoTo, u"A&tteindre...", ctrl(Qt::Key_T)},
    {Command::ChangeFormatting, u"Changer la mise en &forme...", ctrl(Qt::Key_M)},
    {Command::Find, u"&Rechercher...", ctrl(Qt::Key_F)},
    {Command::Replace, u"R&emplacer...", ctrl(Qt::Key_H)},
    {Command::CommentsColumn, u"&Colonne Commentaires", 0},
    {Command::WrongAnswer1Column, u"Colonne Réponses fausses &1", 0},
    {Command::WrongAnswer2Column, u"Colonne Réponses fausses &2", 0},
    {Command::StandardBar, u"Barre d'&outils Standard", 0},
    {Command::FormatBar, u"Barre d'outils &Format", 0},
    {Command::ThemeBar, u"Barre des t&hèmes", 0},
    {Command::Tips, u"&Astuce du jour", 0},
    {Command::StatusBar, u"Barre d'é&tat", 0},
    {Command::Zoom, u"&Zoom...", Qt::Key_F11},
    {Command::InsertRow, u"&Ligne", ctrl(Qt::Key_Insert)},
    {Command::Media, u"&Fichiers multimédias...", ctrl(Qt::Key_R)},
    {Command::SpecialCharacters, u"&Caractères spéciaux...", ctrl(Qt::Key_E)},
    {Command::AddTheme, u"&Ajouter", 0},
    {Command::OrganiseThemes, u"&Organiser...", 0},
    {Command::ThemeProperties, u"&Propriétés...", ctrl(Qt::Key_Q)},
    {Command::BuildExecutable, u"&Créer un exécutable autonome...", Qt::Key_F5},
    {Command::WebPages, u"Créer des pages &Web...", Qt::Key_F6},
    {Command::PaperQuestionnaire, u"&Imprimer un questionnaire-papier", 0},
    {Command::QuestionnaireProperties, u"&Propriétés...", 0},
    {Command::ResultsManager, u"&Kavescore", 0},
    {Command::CheckUpdates, u"&Vérifier les mises à jour", 0},
    {Command::Repair, u"&Détecter et réparer", 0},
    {Command::Options, u"O&ptions de Kavelio...", 0},
    {Command::HelpContents, u"&Sommaire de l'aide", Qt::Key_F1},
    {Command::Tutorials, u"D&idacticiels", 0},
    {Command::Feedback, u"&Envoyer des commentaires/bogues...", 0},
    {Command::Donate, u"Faire un &don aux auteurs", 0},
    {Command::About, u"À &propos de Kavelio...", 0},
}};

// Also catches a missing row. If the last one were left out, the array would still have its full
// size and its last slot would be zero-filled, so its command would read as New, value 0, and
// differ from its index.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (std::size_t(kCommands[i].command) != i)
            return false;
    return true;
}
static_assert(inOrder(), "one entry per command, in the order of the enumeration");

} // namespace

// The command must be a real one: Count would index just past the table.
QString commandCaption(Command command)
{
    return QString::fromUtf16(kCommands[std::size_t(command)].caption);
}

QKeySequence commandShortcut(Command command)
{
    const int key = kCommands[std::size_t(command)].shortcut;
    // Zero means no shortcut and gives an empty sequence, which Qt treats as none.
    return key ? QKeySequence(key) : QKeySequence();
}

} // namespace kv
