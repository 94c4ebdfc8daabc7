#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

class SettingsStore;

// Makes questionnaire files open in Kavelio from the file manager: a MIME type for "*.kvf" named
// "Questionnaire Kavelio" with its icon, and a desktop entry whose default action opens the file
// and whose four actions build, export, print or run it. Also registers the product with the
// update assistant. Everything goes in the user's own data folders.
struct FileTypeRegistration
{
    QString executable; // the Kavelio program
    QString dataHome;   // $XDG_DATA_HOME, usually ~/.local/share
    QByteArray iconPng;
    // An installed suite has its type, entry and icons in the system's folders: only the
    // settings are then written, nothing in the user's data folders.
    bool systemInstalled = false;

    // Returns false, with the reason in `error`, when a file could not be written: the
    // association is then left as it was.
    [[nodiscard]] bool run(SettingsStore &store, QString *error = nullptr) const;

    QString mimeFilePath() const;
    QString desktopFilePath() const;
    QString iconFilePath() const;    // the questionnaire type's
    QString appIconFilePath() const; // Kavelio's, by its desktop ID
    QString desktopEntry() const;
    static QString mimeDefinition();
};

inline constexpr char16_t kQuestionnaireMimeType[] = u"application/x-kavelio-questionnaire";

// `argument` quoted for the Exec key of a desktop entry.
QString desktopExecQuoted(const QString &argument);

} // namespace kv
