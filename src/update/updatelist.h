#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace kv {

class SettingsStore;

// One entry of the update list "listemaj.txt": five lines after the header "OVXUpdate".
struct UpdateRecord
{
    QString programKey; // the program's key under OVXUpdate's
    QString version;    // a decimal integer
    QString title;
    QString details;
    QString address; // where the new version is downloaded

    friend bool operator==(const UpdateRecord &, const UpdateRecord &) = default;
};

inline constexpr int kMostUpdates = 50;

namespace updatelist {

// The records of `bytes`, or nothing when the first line is not "OVXUpdate" exactly. Lines end
// at LF; carriage returns are dropped wherever they are. A record cut short by the end of the
// list gets empty lines. Lines are UTF-8 when they are valid UTF-8, else code page 1252.
std::optional<QList<UpdateRecord>> parse(QByteArrayView bytes);

// The records newer than what is installed, fifty at most, in list order: those whose program
// key (the exact `program`, when given) names a registered program (a display text and an
// existing folder) whose "Version" is lower than the record's. A key that is no plain key name
// ("/" inside) names nothing.
QList<UpdateRecord> newer(const QList<UpdateRecord> &records, const SettingsStore &store,
                          const std::optional<QString> &program);

// Compares the leading decimal digits of two texts (after blanks and a "+"; none read as 0),
// whatever their length:
// negative, zero or positive as `a` is lower, equal or higher.
int compareVersions(QStringView a, QStringView b);

} // namespace updatelist

} // namespace kv
