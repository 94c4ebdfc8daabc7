/*
 * Restores a program's launchers behind a small notice window and tells the user the outcome. The
 * work is done by restoreShortcuts, in the folders of the current user; its result selects one of
 * three messages. True is returned only when the configuration was found and no line was skipped.
 */
#include "repair/ui/shortcutsdialog.h"

#include "platform/prompter.h"
#include "repair/repairproblems.h"
#include "repair/shortcutrestore.h"

#include <QApplication>
#include <QLabel>

namespace kv {

bool restoreShortcutsShowingProgress(const SettingsStore &store, Prompter &prompter,
                                     const QString &programKey)
{
    QLabel working(QStringLiteral("Restauration des raccourcis..."));
    working.setWindowTitle(QStringLiteral("Restauration des raccourcis"));
    working.setMargin(24);
    working.show();
    // The restoration runs without returning to the event loop, so the notice is given its chance
    // to be painted here.
    QApplication::processEvents();
    const ShortcutRestoration restored =
        restoreShortcuts(store, programKey, LauncherFolders::ofThisUser());
    working.close();
    // Text 600 is the explanation that belongs to problem title 500.
    if (!restored.found) {
        prompter.message(MessageIcon::Warning, programKey, repairtexts::problemText(600));
        return false;
    }
    // False is returned even if some launchers were written. At most ten lines are quoted, so 12
    // skipped lines show the first 10. They are inserted last, so a "%1" inside them is not
    // replaced.
    if (!restored.skipped.isEmpty()) {
        // Never "restored" when some were not: the user would look for them in vain.
        prompter.message(MessageIcon::Warning, programKey,
                         QStringLiteral("%1 raccourci(s) restauré(s), mais ces lignes du fichier "
                                        "de configuration n'ont pas pu donner de raccourci (nom "
                                        "ou dossier non valide, ou fichier impossible à "
                                        "écrire) :\n\n%2")
                             .arg(restored.written.size())
                             .arg(restored.skipped.mid(0, 10).join(u'\n')));
        return false;
    }
    prompter.message(
        MessageIcon::Information, programKey,
        QStringLiteral("Les raccourcis du programme ont été correctement restaurés !"));
    return true;
}

} // namespace kv
