#pragma once

#include "core/readerlimits.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace kv {

struct QuestionnaireSettings;

// The package that follows the player program in a standalone exam program:
//   stub (the kvsfx program, unchanged) | headerOffset (4 bytes) | media bytes |
//   header fields | themes | media table | "K&V" + stubLength (7 bytes, the locator)
// Texts are code page 1252 lines ending in CR LF, numbers 4 bytes little-endian. Programs built
// elsewhere carry the locator at offset 192 of the stub instead of at the end; both are read.
namespace package {

inline constexpr int kHeaderFields = 68;
inline constexpr int kMaxMediaEntries = limits::package::kMediaEntries;
inline constexpr int kMaxThemes = limits::package::kThemes;
inline constexpr int kMaxRows = limits::package::kRowsPerTheme;
inline constexpr qint64 kLegacyLocatorOffset = 192;
inline constexpr int kLocatorSize = 7;
inline constexpr QByteArrayView kMarker = "K&V";
// The longest text field a reader accepts, its CR LF excluded.
inline constexpr int kLongestText = limits::package::kTextLength;

// Header fields the builder computes; the others come from the questionnaire's settings.
enum Field : int {
    ProductName = 1,
    ProductVersion = 2,
    LastThemeIndex = 3,
    MediaCount = 4,
    Title = 5,
    TitleImageId = 26,
    LogoId = 27,
    WelcomeSoundId = 28,
    RightSoundId = 29,
    WrongSoundId = 30,
    EndSoundId = 31,
    TimeUpSoundId = 32,
    DefaultCount = 34,
    MediaInside = 67,
};

struct FieldInfo
{
    int number;
    bool isText;
    const char *name; // the settings field it carries, or what the builder puts there
};
// The 68 fields, in file order (index 0 is field 1).
const std::array<FieldInfo, kHeaderFields> &fields();

struct Header
{
    // Indexed by field number; a field uses the array of its kind.
    std::array<QString, kHeaderFields + 1> texts;
    std::array<quint32, kHeaderFields + 1> numbers{};
};

struct Theme
{
    QString name;
    QString questionLabel;
    QString inverseLabel;
    // question, answer, wrong answer 1, wrong answer 2, comment
    QList<std::array<QString, 5>> rows;
};

struct MediaEntry
{
    QString fileName; // a file name, never a path; empty for the placeholder
    QString title;
    quint32 kind = 0; // MediaKind: 0 image, 1 sound, 2 music, 3 video
    quint32 offset = 0;
    quint32 size = 0;
    quint32 id = 0;
};

struct Contents
{
    quint32 stubLength = 0;
    quint32 headerOffset = 0;
    Header header;
    QList<Theme> themes;
    QList<MediaEntry> media;
};

// The header fields that come from the settings, as the builder writes them (texts with their
// line breaks stripped where the package wants one line).
void fillFromSettings(Header &header, const QuestionnaireSettings &settings);
// Copies the header fields 8 to 25 and 33 to 68 into the settings they came from: "&Charger..."
// of the standalone options. Media ids, pictures, sounds and the three names stay as they are.
// A number too large for its setting reads as the setting's largest value.
void copyOptionsToSettings(const Header &header, QuestionnaireSettings &settings);
// The same from field 5 on: the title, copyright and notice too, as the player reads a package.
void copyHeaderToSettings(const Header &header, QuestionnaireSettings &settings);

// The fields the builder computes, by name.
struct ComputedFields
{
    QString productName;
    QString productVersion;
    quint32 titleImageId = 0;
    quint32 logoId = 0;
    quint32 welcomeSoundId = 0;
    quint32 rightSoundId = 0;
    quint32 wrongSoundId = 0;
    quint32 endSoundId = 0;
    quint32 timeUpSoundId = 0;
};
ComputedFields computedFields(const Header &header);

// Writes the parts of a package after its media bytes.
QByteArray headerBytes(const Header &header);
QByteArray themeBytes(const Theme &theme);
QByteArray mediaTableBytes(const QList<MediaEntry> &media);
QByteArray locatorBytes(quint32 stubLength);

enum class ReadError {
    None,
    NoPackage, // no locator, or offsets outside the file: not a built program, or a damaged one
    Damaged,   // a locator, but a package that cannot be read whole
    CannotOpen,
};

struct ReadResult
{
    ReadError error = ReadError::None;
    Contents contents;
};

// Reads the package of the program file at `path`. `headerOnly` stops after the header fields.
// Counts, offsets and names are checked against the file: a hostile file gives an error, never
// an index or a path outside it.
[[nodiscard]] ReadResult read(const QString &path, bool headerOnly = false);

// The package as JSON: the header fields by number and name, the themes with their rows, the
// media table, and the locator's two offsets.
QJsonObject toJson(const Contents &contents);

// The player's message for a file without a readable package.
QString notAPackageMessage();

} // namespace package
} // namespace kv
