/*
 * Turns settings, themes and media entries into the bytes a standalone program carries behind its
 * player, and reads them back. One table of numbered fields fixes the header's order for writing,
 * reading and JSON, and settingOf() ties the same numbers to the settings. A build calls
 * fillFromSettings(), then headerBytes(), themeBytes(), mediaTableBytes() and locatorBytes(),
 * which is also their order in the file. read() starts from the locator, which leads to the
 * header; the sections after it carry no lengths, so writer and reader must change together.
 */
#include "publish/standalonepackage.h"

#include "core/cp1252.h"
#include "core/filebytes.h"
#include "core/paths.h"
#include "core/product.h"
#include "core/readerlimits.h"
#include "model/questionnaire.h"

#include <QFile>
#include <QJsonArray>
#include <QtEndian>

#include <limits>
#include <variant>

namespace kv::package {

namespace {

using SettingRef = std::variant<std::monostate, quint8 *, qint16 *, qint32 *, double *, QString *>;

// Where each field's value lives in the settings; nothing for the computed fields.
SettingRef settingOf(int number, QuestionnaireSettings &s)
{
    StandaloneOptions &e = s.exe;
    // The case numbers are those of fields(). Numbers 1 to 4 and 26 to 32 reach the default and
    // are filled by other code. A new field without a case here would silently be neither filled
    // from the settings nor copied back to them.
    switch (number) {
    case 5:
        return &e.exeTitle;
    case 6:
        return &e.exeCopyright;
    case 7:
        return &e.exeNotice;
    case 8:
        return &e.exeModeMultipleChoice;
    case 9:
        return &e.exeModeOpenAnswer;
    case 10:
        return &e.exeModeTrueFalse;
    case 11:
        return &e.exeModePotpourri;
    case 12:
        return &e.exeModeHangman;
    case 13:
        return &e.exeModeJumbledLetters;
    case 14:
        return &e.exeOptionThemes;
    case 15:
        return &e.exeOptionCount;
    case 16:
        return &e.exeOptionOrder;
    case 17:
        return &e.exeHideQuit;
    case 18:
        return &e.exeOptionMore;
    case 19:
        return &e.exeNoAnonymous;
    case 20:
        return &e.exeOptionTimeLimit;
    case 21:
        return &e.exeOptionModes;
    case 22:
        return &e.exeLogo;
    case 23:
        return &e.exeHideHelp;
    case 24:
        return &e.exeShowOptions;
    case 25:
        return &e.exeTitleImage;
    case 33:
        return &e.exeOptionInvert;
    case 34:
        return &e.exeDefaultCount;
    case 35:
        return &e.exeInvertDefault;
    case 36:
        return &e.exeOrder;
    case 37:
        return &e.exeTrainingDefault;
    case 38:
        return &e.exeTimeLimitDefault;
    case 39:
        return &e.exeTimeLimitSeconds;
    case 40:
        return &e.exeOptionTraining;
    case 41:
        return &e.exeShowWelcome;
    case 42:
        return &e.exeCustomWelcome;
    case 43:
        return &e.exeWelcomeText;
    case 44:
        return &e.helpText;
    case 45:
        return &e.exeShowResults;
    case 46:
        return &e.exeRestartButton;
    case 47:
        return &e.exeResultsButton;
    case 48:
        return &e.exeHomeButton;
    case 49:
        return &e.exeReservedB;
    case 50:
        return &e.exeScoreDisplay;
    case 51:
        return &e.titleBackColour;
    case 52:
        return &e.screenBackColour;
    case 53:
        return &e.questionnaireBackColour;
    case 54:
        return &e.titleColour;
    case 55:
        return &e.textColour;
    case 56:
        return &s.ignoreCase;
    case 57:
        return &s.ignoreAccents;
    case 58:
        return &s.ignorePunctuation;
    case 59:
        return &s.ignoreArticles;
    case 60:
        return &e.exeCustomResults;
    case 61:
        return &e.exeResultsText;
    case 62:
        return &e.resultsDestination;
    case 63:
        return &e.resultsPath;
    case 64:
        return &e.resultsMail;
    case 65:
        return &e.resultsProfile;
    case 66:
        return &e.resultsPassword;
    case 67:
        return &e.exeMediaInside;
    case 68:
        return &e.exeIncludeSounds;
    default:
        return {};
    }
}

// A package text is one line: its line breaks go, and so does any CR left alone, which would end
// the field early for every reader.
QString oneLine(const QString &text)
{
    QString line = stripLineBreaks(text);
    line.remove(u'\r');
    return line;
}

void appendText(QByteArray &out, const QString &text)
{
    // The CR ends the field and the reader skips the byte after it, so both bytes are needed even
    // for an empty text: "Quiz" takes six bytes, "" takes two.
    cp1252::appendEncoded(out, oneLine(text));
    out += "\r\n";
}

void appendNumber(QByteArray &out, quint32 value)
{
    // The byte order is fixed rather than the machine's own, so 258 is stored as 02 01 00 00
    // everywhere.
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

quint32 numberOf(double value)
{
    // Converting a double outside the range of quint32 is undefined in C++, so both ends are cut
    // off first. A setting of -1 is stored as 0 and reads back as 0; 2.7 is stored as 2.
    return value <= 0 ? 0u : value >= 4294967295.0 ? 0xFFFFFFFFu : quint32(value);
}

// Reads fields from the package bytes; any read past the end or a text without its CR within
// the longest length marks the whole read as failed.
class FieldReader
{
public:
    // Only a view is kept: the bytes must outlive the reader.
    explicit FieldReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // Failure is sticky. After it, text() gives an empty string and number() gives 0 without
    // moving on, so a caller can read a group of fields and check once at the end.
    bool failed() const { return m_failed; }

    QString text()
    {
        if (m_failed)
            return {};
        const QByteArrayView rest = m_bytes.sliced(m_position);
        // The search covers one byte more than the longest text, so a text of exactly kLongestText
        // bytes is still accepted with its CR. The limit also keeps a missing CR from turning the
        // rest of the tables into one text.
        const qsizetype end =
            rest.first(qMin<qsizetype>(rest.size(), kLongestText + 1)).indexOf('\r');
        if (end < 0) {
            m_failed = true;
            return {};
        }
        // Skips the CR and the byte after it, which is not checked to be an LF.
        m_position += end + 2;
        // A CR as the very last byte would put the position one past the end: with 10 bytes and
        // the CR at 9, it would be 11. The next sliced() needs a position within the bytes.
        if (m_position > m_bytes.size())
            m_position = m_bytes.size();
        return cp1252::decode(rest.first(end));
    }

    quint32 number()
    {
        // Compares what is left with 4 instead of adding to the position; a number cut short by
        // the end counts as a failure, not as a smaller value.
        if (m_failed || m_bytes.size() - m_position < 4) {
            m_failed = true;
            return 0;
        }
        const quint32 value = qFromLittleEndian<quint32>(m_bytes.data() + m_position);
        m_position += 4;
        return value;
    }

    // A count text: a decimal number after blanks.
    qint64 count()
    {
        bool ok = false;
        // The writer puts a blank before the digits, hence the trim. An empty or non-numeric text
        // fails the whole read and gives 0, so a loop over the count does not run.
        const qint64 value = text().trimmed().toLongLong(&ok);
        if (!ok)
            m_failed = true;
        return value;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    bool m_failed = false;
};

std::optional<quint32> numberAt(QFile &file, qint64 offset)
{
    // Moves the file's position. An offset at or beyond the end shows up as a short read and gives
    // nothing.
    char bytes[4];
    if (!file.seek(offset) || file.read(bytes, 4) != 4)
        return std::nullopt;
    return qFromLittleEndian<quint32>(bytes);
}

// Finds stubLength from the locator: the last seven bytes, or those at offset 192.
std::optional<quint32> findStubLength(QFile &file, qint64 size)
{
    // The end of the file is tried first, and the first place that holds the marker wins. In a
    // file of 1000 bytes the marker would be at 993 to 995 and the length at 996 to 999.
    for (const qint64 at : {size - kLocatorSize, kLegacyLocatorOffset}) {
        // The lower bound covers files shorter than a locator, where the first candidate is
        // negative.
        if (at < 0 || at + kLocatorSize > size || !file.seek(at))
            continue;
        const QByteArray marker = file.read(3);
        if (marker != kMarker)
            continue;
        if (const auto stubLength = numberAt(file, at + 3))
            return stubLength;
    }
    return std::nullopt;
}

} // namespace

const std::array<FieldInfo, kHeaderFields> &fields()
{
    // The order of the rows is the order of the bytes in the file: moving, adding or removing one
    // shifts each field after it and makes existing packages unreadable. The number is also the
    // index into the header's texts and numbers. The text flag must agree with the type
    // settingOf() returns, since that type picks the array that is filled and the flag picks the
    // array that is written.
    static const std::array<FieldInfo, kHeaderFields> table = {{
        {1, true, "productName"},
        {2, true, "productVersion"},
        {3, false, "lastThemeIndex"},
        {4, false, "mediaCount"},
        {5, true, "exeTitle"},
        {6, true, "exeCopyright"},
        {7, true, "exeNotice"},
        {8, false, "exeModeMultipleChoice"},
        {9, false, "exeModeOpenAnswer"},
        {10, false, "exeModeTrueFalse"},
        {11, false, "exeModePotpourri"},
        {12, false, "exeModeHangman"},
        {13, false, "exeModeJumbledLetters"},
        {14, false, "exeOptionThemes"},
        {15, false, "exeOptionCount"},
        {16, false, "exeOptionOrder"},
        {17, false, "exeHideQuit"},
        {18, false, "exeOptionMore"},
        {19, false, "exeNoAnonymous"},
        {20, false, "exeOptionTimeLimit"},
        {21, false, "exeOptionModes"},
        {22, false, "exeLogo"},
        {23, false, "exeHideHelp"},
        {24, false, "exeShowOptions"},
        {25, false, "exeTitleImage"},
        {26, false, "titleImageId"},
        {27, false, "logoId"},
        {28, false, "welcomeSoundId"},
        {29, false, "rightSoundId"},
        {30, false, "wrongSoundId"},
        {31, false, "endSoundId"},
        {32, false, "timeUpSoundId"},
        {33, false, "exeOptionInvert"},
        {34, false, "exeDefaultCount"},
        {35, false, "exeInvertDefault"},
        {36, false, "exeOrder"},
        {37, false, "exeTrainingDefault"},
        {38, false, "exeTimeLimitDefault"},
        {39, false, "exeTimeLimitSeconds"},
        {40, false, "exeOptionTraining"},
        {41, false, "exeShowWelcome"},
        {42, false, "exeCustomWelcome"},
        {43, true, "exeWelcomeText"},
        {44, true, "helpText"},
        {45, false, "exeShowResults"},
        {46, false, "exeRestartButton"},
        {47, false, "exeResultsButton"},
        {48, false, "exeHomeButton"},
        {49, false, "exeReservedB"},
        {50, false, "exeScoreDisplay"},
        {51, false, "titleBackColour"},
        {52, false, "screenBackColour"},
        {53, false, "questionnaireBackColour"},
        {54, false, "titleColour"},
        {55, false, "textColour"},
        {56, false, "ignoreCase"},
        {57, false, "ignoreAccents"},
        {58, false, "ignorePunctuation"},
        {59, false, "ignoreArticles"},
        {60, false, "exeCustomResults"},
        {61, true, "exeResultsText"},
        {62, false, "resultsDestination"},
        {63, true, "resultsPath"},
        {64, true, "resultsMail"},
        {65, true, "resultsProfile"},
        {66, true, "resultsPassword"},
        {67, false, "mediaInside"},
        {68, false, "exeIncludeSounds"},
    }};
    return table;
}

void fillFromSettings(Header &header, const QuestionnaireSettings &settings)
{
    // settingOf() hands out writable references; nothing is written through them here.
    auto &source = const_cast<QuestionnaireSettings &>(settings);
    // These two have no setting behind them, so the loop below leaves them as set here.
    header.texts[ProductName] = productName();
    header.texts[ProductVersion] = productVersion();
    // Fields without a setting are skipped. The builder sets the media ids, the theme and media
    // counts and the media-inside flag after this call; the flag must come later because a build
    // for mail puts the media inside whatever the setting says.
    for (const FieldInfo &field : fields()) {
        std::visit(
            [&](auto value) {
                using Value = decltype(value);
                // The branches must be chosen at compile time: the lambda is instantiated for each
                // type of the variant, and the empty one cannot be dereferenced. The integer types
                // all fit in a double exactly, so one conversion serves them all.
                if constexpr (std::is_same_v<Value, std::monostate>)
                    return;
                else if constexpr (std::is_same_v<Value, QString *>)
                    header.texts[field.number] = oneLine(*value);
                else
                    header.numbers[field.number] = numberOf(double(*value));
            },
            settingOf(field.number, source));
    }
}

namespace {

// A header number as the setting's type: one too large for it reads as the largest it holds, so
// that a switch that is on stays on.
template <typename Setting> Setting settingValue(quint32 number)
{
    // A plain cast would keep only the low bits: 256 in a quint8 switch would become 0 and turn it
    // off, while the limit makes it 255. For a qint16, 70000 becomes 32767 instead of some other
    // value.
    if constexpr (std::is_floating_point_v<Setting>)
        return Setting(number);
    else
        return Setting(qMin<quint64>(number, quint64(std::numeric_limits<Setting>::max())));
}

// Copies the header fields from `first` on into the settings they came from; the fields the
// builder computes have no setting and stay as they are.
void copyFields(const Header &header, QuestionnaireSettings &settings, int first)
{
    for (const FieldInfo &field : fields()) {
        const int n = field.number;
        // Compares field numbers, not positions in the table.
        if (n < first)
            continue;
        std::visit(
            [&](auto value) {
                using Value = decltype(value);
                if constexpr (std::is_same_v<Value, std::monostate>)
                    return;
                else if constexpr (std::is_same_v<Value, QString *>)
                    *value = header.texts[n];
                else
                    *value = settingValue<std::remove_pointer_t<Value>>(header.numbers[n]);
            },
            settingOf(n, settings));
    }
}

} // namespace

void copyOptionsToSettings(const Header &header, QuestionnaireSettings &settings)
{
    copyFields(header, settings, 8);
}

void copyHeaderToSettings(const Header &header, QuestionnaireSettings &settings)
{
    copyFields(header, settings, Title);
}

ComputedFields computedFields(const Header &header)
{
    const auto &n = header.numbers;
    // The values are matched to the members of ComputedFields by position alone; two ids swapped
    // here would still compile.
    return {header.texts[ProductName], header.texts[ProductVersion],
            n[TitleImageId],           n[LogoId],
            n[WelcomeSoundId],         n[RightSoundId],
            n[WrongSoundId],           n[EndSoundId],
            n[TimeUpSoundId]};
}

QByteArray headerBytes(const Header &header)
{
    QByteArray out;
    // Texts vary in length, so a field's place is known only by reading those before it. That is
    // why the header is written and read whole, even for a single value.
    for (const FieldInfo &field : fields()) {
        if (field.isText)
            appendText(out, header.texts[field.number]);
        else
            appendNumber(out, header.numbers[field.number]);
    }
    return out;
}

QByteArray themeBytes(const Theme &theme)
{
    QByteArray out;
    appendText(out, theme.name);
    appendText(out, theme.questionLabel);
    appendText(out, theme.inverseLabel);
    // The row count is stored as a text with a leading blank, not as a four-byte number: 12 rows
    // give " 12" and a line end. FieldReader::count() is its counterpart.
    appendText(out, u' ' + QString::number(theme.rows.size()));
    // Each row gives five texts, empty cells included; leaving one out would shift the cells after
    // it into the wrong columns.
    for (const auto &row : theme.rows)
        for (const QString &cell : row)
            appendText(out, cell);
    return out;
}

QByteArray mediaTableBytes(const QList<MediaEntry> &media)
{
    QByteArray out;
    // Offsets and sizes must be final by now, so the builder calls this after copying the media.
    // The number of entries is not stored here but in the header's MediaCount. An entry with empty
    // texts, such as the placeholder, still takes 20 bytes.
    for (const MediaEntry &entry : media) {
        appendText(out, entry.fileName);
        appendText(out, entry.title);
        appendNumber(out, entry.kind);
        appendNumber(out, entry.offset);
        appendNumber(out, entry.size);
        appendNumber(out, entry.id);
    }
    return out;
}

QByteArray locatorBytes(quint32 stubLength)
{
    // Three marker bytes and the four-byte length make up the seven bytes findStubLength() looks
    // for.
    QByteArray out(kMarker.data(), kMarker.size());
    appendNumber(out, stubLength);
    return out;
}

ReadResult read(const QString &path, bool headerOnly)
{
    // The contents are filled as the read goes on, so after an error they may hold part of a
    // package: callers must look at the error first.
    ReadResult result;
    // Only a regular file, opened without waiting: a pipe given as a program would block for
    // ever, a device would never end.
    QFile file;
    if (!openRegularFile(file, path)) {
        result.error = ReadError::CannotOpen;
        return result;
    }
    const qint64 size = file.size();
    const auto stubLength = findStubLength(file, size);
    // The four bytes right after the stub hold the header's offset. With a stub of 100000 bytes
    // they are at 100000 to 100003, and media stored inside start at 100004.
    const auto headerOffset = stubLength ? numberAt(file, *stubLength) : std::nullopt;
    // The header must lie behind the stub and within the file; anything else means that the marker
    // was not that of a package.
    if (!headerOffset || *stubLength > size || *headerOffset < *stubLength ||
        *headerOffset > size) {
        result.error = ReadError::NoPackage;
        return result;
    }
    Contents &c = result.contents;
    c.stubLength = *stubLength;
    c.headerOffset = *headerOffset;

    // Header, themes and table are a small part of the file: read at once, media left in place.
    // A package built here ends with its locator, which is no field.
    qint64 end = size;
    // When the marker was found at the legacy offset only, the tables run to the end of the file.
    if (file.seek(size - kLocatorSize) && file.read(3) == kMarker)
        end = size - kLocatorSize;
    constexpr qint64 kLargestTables = limits::package::kTablesBytes;
    // The size is checked before reading, so a wrong offset cannot make the program load a large
    // file into memory.
    if (end - c.headerOffset > kLargestTables || !file.seek(c.headerOffset)) {
        result.error = ReadError::Damaged;
        return result;
    }
    // A header offset inside the final locator makes the difference negative. It then reads
    // nothing, and the first field reports the damage.
    const QByteArray bytes = file.read(qMax<qint64>(0, end - c.headerOffset));
    FieldReader in(bytes);
    for (const FieldInfo &field : fields()) {
        if (field.isText)
            c.header.texts[field.number] = in.text();
        else
            c.header.numbers[field.number] = in.number();
    }
    // A header-only read ends here with empty lists of themes and media; their counts are not
    // checked either.
    if (in.failed() || headerOnly) {
        result.error = in.failed() ? ReadError::Damaged : ReadError::None;
        return result;
    }

    // The header stores the last index, so 4 means five themes. A stored 0xFFFFFFFF wraps round to
    // 0, which the check below refuses.
    const quint32 themeCount = c.header.numbers[LastThemeIndex] + 1;
    const quint32 mediaCount = c.header.numbers[MediaCount];
    if (themeCount == 0 || themeCount > quint32(kMaxThemes) ||
        mediaCount > quint32(kMaxMediaEntries)) {
        result.error = ReadError::Damaged;
        return result;
    }
    for (quint32 t = 0; t < themeCount && !in.failed(); ++t) {
        Theme theme;
        theme.name = in.text();
        theme.questionLabel = in.text();
        theme.inverseLabel = in.text();
        const qint64 rows = in.count();
        // Checked before the loop, so a damaged count cannot drive it. A count that could not be
        // read is 0 and passes here; the reader's failure is reported at the end.
        if (rows < 0 || rows > kMaxRows) {
            result.error = ReadError::Damaged;
            return result;
        }
        for (qint64 r = 0; r < rows && !in.failed(); ++r) {
            std::array<QString, 5> row;
            // The cells come in the order the builder packs them: question, answer, two wrong
            // answers, comment.
            for (QString &cell : row)
                cell = in.text();
            theme.rows.append(std::move(row));
        }
        c.themes.append(std::move(theme));
    }
    // Offsets have a meaning only when the media are inside the program; beside it, the builder
    // leaves them at 0.
    const bool inside = c.header.numbers[MediaInside] == 1;
    for (quint32 m = 0; m < mediaCount && !in.failed(); ++m) {
        MediaEntry entry;
        entry.fileName = in.text();
        entry.title = in.text();
        entry.kind = in.number();
        entry.offset = in.number();
        entry.size = in.number();
        entry.id = in.number();
        // An empty name is the placeholder for "no file" and must be accepted, since the builder
        // puts one in the table.
        const bool named = entry.fileName.isEmpty() || paths::isFileName(entry.fileName);
        // Media inside must end before the header starts. The sum is made in 64 bits: in 32 bits,
        // offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 and pass.
        const bool placed = !inside || entry.fileName.isEmpty() ||
                            qint64(entry.offset) + qint64(entry.size) <= c.headerOffset;
        if (!named || !placed || entry.kind > 3) {
            result.error = ReadError::Damaged;
            return result;
        }
        c.media.append(std::move(entry));
    }
    // The loops above only stop when a field fails; this turns that into an error. The last theme
    // or entry added may then be incomplete.
    if (in.failed())
        result.error = ReadError::Damaged;
    return result;
}

QJsonObject toJson(const Contents &contents)
{
    QJsonArray header;
    // Fields keep the table's order and their numbers. Texts go out as the header holds them:
    // scrambled results settings are not unscrambled here.
    for (const FieldInfo &field : fields()) {
        QJsonObject entry{{QStringLiteral("number"), field.number},
                          {QStringLiteral("name"), QString::fromLatin1(field.name)}};
        // Numbers are widened to qint64 because QJsonValue has no constructor for quint32, and a
        // plain int could not hold the upper half of its range.
        if (field.isText)
            entry.insert(QStringLiteral("value"), contents.header.texts[field.number]);
        else
            entry.insert(QStringLiteral("value"), qint64(contents.header.numbers[field.number]));
        header.append(entry);
    }
    QJsonArray themes;
    for (const Theme &theme : contents.themes) {
        QJsonArray rows;
        // A row becomes an array of five texts without keys, so its reader depends on the order of
        // the cells.
        for (const auto &row : theme.rows) {
            QJsonArray cells;
            for (const QString &cell : row)
                cells.append(cell);
            rows.append(cells);
        }
        themes.append(QJsonObject{{QStringLiteral("name"), theme.name},
                                  {QStringLiteral("questionLabel"), theme.questionLabel},
                                  {QStringLiteral("inverseLabel"), theme.inverseLabel},
                                  {QStringLiteral("rows"), rows}});
    }
    QJsonArray media;
    for (const MediaEntry &entry : contents.media)
        media.append(QJsonObject{{QStringLiteral("fileName"), entry.fileName},
                                 {QStringLiteral("title"), entry.title},
                                 {QStringLiteral("kind"), qint64(entry.kind)},
                                 {QStringLiteral("offset"), qint64(entry.offset)},
                                 {QStringLiteral("size"), qint64(entry.size)},
                                 {QStringLiteral("id"), qint64(entry.id)}});
    return QJsonObject{{QStringLiteral("stubLength"), qint64(contents.stubLength)},
                       {QStringLiteral("headerOffset"), qint64(contents.headerOffset)},
                       {QStringLiteral("header"), header},
                       {QStringLiteral("themes"), themes},
                       {QStringLiteral("media"), media}};
}

QString notAPackageMessage()
{
    return QStringLiteral("Ce fichier n'est pas un fichier exécutable Kavelio ou alors il a été "
                          "endommagé !\n\nSi vous avez téléchargé ce fichier, il serait peut-être "
                          "nécessaire de le télécharger à nouveau.");
}

} // namespace kv::package
