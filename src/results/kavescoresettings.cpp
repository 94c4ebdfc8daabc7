/*
 * Reads and writes Kavescore's settings as text values under one key of the settings store. load
 * takes the results file's path first and goes on only if the first-start marker is there; save
 * writes that marker along with everything else, so the defaults hold until the first save.
 * Numbers and switches pass through the two helpers number and numberText.
 */
#include "results/kavescoresettings.h"

#include "core/numberline.h"
#include "exam/resultsfile.h"
#include "platform/settingsstore.h"

#include <QFileInfo>

namespace kv {
namespace {

// These names are the stored format: renaming one would leave the values already saved under the
// old name unread.
const QString kFirstStart = QStringLiteral("Premier démarrage");
const QString kScoreType = QStringLiteral("Type note");
const QString kView = QStringLiteral("Affichage");
const QString kToolbar = QStringLiteral("Afficher barre outils");
const QString kStatusBar = QStringLiteral("Afficher barre état");
const QString kFlat = QStringLiteral("Barre outils aplatie");
const QString kTexts = QStringLiteral("Textes barre outils");
const QString kWindowState = QStringLiteral("Plein écran");
const QString kProgramPath = QStringLiteral("Chemin EXE");

int number(const SettingsStore &store, const QString &name, int fallback)
{
    const QString text = store.value(resultsfile::kPathKey, name);
    // The fallback is for a missing or blank value only. Other text is read into a variable that
    // starts at 0, not at the fallback.
    if (text.trimmed().isEmpty())
        return fallback;
    int value = 0;
    numberline::readInto(text, value);
    return value;
}

QString numberText(int value)
{
    return numberline::signForm(static_cast<long long>(value));
}

} // namespace

KavescoreSettings KavescoreSettings::load(const SettingsStore &store)
{
    KavescoreSettings settings;
    // Trimming turns the single space that save writes for an empty path back into an empty
    // string.
    settings.resultsFilePath = store.value(resultsfile::kPathKey, resultsfile::kPathName).trimmed();
    if (store.value(resultsfile::kPathKey, kFirstStart).trimmed().isEmpty())
        return settings;
    settings.scoreAsPercent = number(store, kScoreType, 0) == 1;
    const int view = number(store, kView, 0);
    // Views outside 0 to 11 become 0: a stored 12 or -1 opens view 0, a stored 11 is kept.
    settings.view = view >= 0 && view <= 11 ? view : 0;
    settings.showToolbar = number(store, kToolbar, 1) != 0;
    settings.showStatusBar = number(store, kStatusBar, 1) != 0;
    settings.flatToolbar = number(store, kFlat, 1) != 0;
    settings.toolbarTexts = number(store, kTexts, 1) != 0;
    const int state = number(store, kWindowState, 0);
    // Only 2 is honoured. A stored 1, saved from a minimised window, loads as Normal, so the
    // program does not start minimised.
    settings.windowState = state == 2 ? WindowState::Maximised : WindowState::Normal;
    return settings;
}

bool KavescoreSettings::save(SettingsStore &store, const QString &programPath) const
{
    const QString &key = resultsfile::kPathKey;
    return store.setValues({
        {key, resultsfile::kPathName,
         resultsFilePath.isEmpty() ? QStringLiteral(" ") : resultsFilePath},
        {key, kFirstStart, QStringLiteral("non")},
        {key, kScoreType, numberText(scoreAsPercent ? 1 : 0)},
        {key, kView, numberText(view)},
        {key, kToolbar, numberText(showToolbar ? 1 : 0)},
        {key, kStatusBar, numberText(showStatusBar ? 1 : 0)},
        {key, kFlat, numberText(flatToolbar ? 1 : 0)},
        {key, kTexts, numberText(toolbarTexts ? 1 : 0)},
        {key, kWindowState, numberText(int(windowState))},
        {key, kProgramPath, programPath},
    });
}

bool KavescoreSettings::install(SettingsStore &store, const QString &programPath)
{
    // The program's path comes first: if it cannot be stored, the results file's path is left
    // alone.
    if (!store.setValue(resultsfile::kPathKey, kProgramPath, programPath))
        return false;
    // Called for what it does to the store. Its result is not used, so returning true vouches only
    // for the program's path.
    resultsfile::configuredPath(store, QFileInfo(programPath).absolutePath());
    return true;
}

} // namespace kv
