#pragma once

#include "update/updatelist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

namespace kv {

class SettingsStore;

// What a download of the update list may take: past these it is an error.
struct DownloadLimits
{
    int timeoutMilliseconds = 15000; // for the connection and the whole transfer
    qint64 mostBytes = 1024 * 1024;
    int mostRedirects = 5;
    // Set by another thread to stop the download at once (the window was closed).
    std::shared_ptr<std::atomic_bool> cancelled;
};

struct ListDownload
{
    QByteArray body; // the list, when `error` is empty
    QString error;   // why no address gave it, in French
};

// Whether `url` is an "http:" or "https:" address with a host: the only kind the assistant asks
// for or opens, since its list comes from the network.
[[nodiscard]] bool isWebAddress(const QUrl &url);

// The two addresses of the update list, the secondary host's first: the build's, or the two
// addresses of the environment variable KAVELIO_UPDATE_URLS separated by a blank (a school's
// mirror, the tests). Only "http:" and "https:" addresses are kept.
QList<QUrl> updateListAddresses();

// Downloads the list from the first address that gives it, waiting in the calling thread (a
// worker's, or the main thread before any window exists). A redirect never goes from "https:"
// to "http:"; the system's proxy settings apply.
ListDownload downloadUpdateList(const QList<QUrl> &addresses, const DownloadLimits &limits = {});

// The whole check: download, header, records newer than what is installed.
struct UpdateCheckResult
{
    enum class Outcome { Checked, CannotConnect, WrongHeader };
    Outcome outcome = Outcome::CannotConnect;
    QList<UpdateRecord> updates;
    QString reason; // for CannotConnect
};
UpdateCheckResult checkForUpdates(const QList<QUrl> &addresses, const SettingsStore &store,
                                  const std::optional<QString> &program,
                                  const DownloadLimits &limits = {});

// Whether this build checks for updates at all: a build for a distribution's packages leaves
// updates to the system's package manager.
[[nodiscard]] bool updateCheckBuiltIn();

} // namespace kv
