#pragma once

#include <QString>

namespace kv {

class SettingsStore;

// Kavescore's settings, kept under its own key beside the results file's path that every program
// of the suite shares.
struct KavescoreSettings
{
    enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

    QString resultsFilePath;
    bool scoreAsPercent = false;
    int view = 0; // 0 to 11
    bool showToolbar = true;
    bool showStatusBar = true;
    bool flatToolbar = true;
    bool toolbarTexts = true;
    WindowState windowState = WindowState::Normal;

    // Reads the settings; on the first start (no "Premier démarrage" value yet) only the results
    // file's path is read and everything else keeps its default.
    static KavescoreSettings load(const SettingsStore &store);

    // Writes every setting back, marks the first start as done and records this program's path.
    [[nodiscard]] bool save(SettingsStore &store, const QString &programPath) const;

    // "/INSTALL": records the program's path, and gives the results file a path beside the program
    // (or in the user's data folder when the program folder is read-only) when it has none.
    [[nodiscard]] static bool install(SettingsStore &store, const QString &programPath);
};

} // namespace kv
