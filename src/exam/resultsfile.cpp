#include "exam/resultsfile.h"

#include "core/cp1252.h"
#include "core/filebytes.h"
#include "core/linefile.h"
#include "core/numberline.h"
#include "core/paths.h"
#include "core/product.h"
#include "core/readerlimits.h"
#include "core/safesave.h"
#include "core/systemerror.h"
#include "exam/resultslock.h"
#include "exam/resultstail.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>

#include <cerrno>
#include <climits>
#include <string_view>
#include <unordered_map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::resultsfile {
namespace {

const QByteArray kVersionLine = "1.5\r\n";
// The standalone player writes and appends to files of this version only.
const QByteArray kPlayerVersionLine = "1.3\r\n";

void number(LineWriter &out, int value, RecordStyle style = RecordStyle::Kavelio)
{
    if (style == RecordStyle::Player)
        out.line(QString::number(value));
    else if (style == RecordStyle::Import)
        out.line(QString(u' ' + QString::number(value) + u' '));
    else
        out.signNumber(value);
}

// The player writes one blank in a slot it did not fill.
void slot(LineWriter &out, const QString &value, RecordStyle style)
{
    out.flatLine(style == RecordStyle::Player && value.isEmpty() ? QStringView(u" ")
                                                                 : QStringView(value));
}

int readNumber(const QString &line)
{
    int value = 0;
    numberline::readInto(line, value);
    return value;
}

// Reads the fields of records from bytes in memory, which must outlive it: numbers straight from
// their bytes, and the texts that come back record after record (names, titles, dates) decoded
// once and shared.
class FieldReader
{
public:
    explicit FieldReader(LineReader &in) : m_in(in) {}

    bool atEnd() { return m_in.atEnd(); }
    bool skip(int count) { return m_in.skip(count); }
    qint64 offset() const { return m_in.offset(); }

    QString text() { return cp1252::decode(nextBytes()); }

    QString sharedText()
    {
        const QByteArrayView bytes = nextBytes();
        const std::string_view key(bytes.data(), size_t(bytes.size()));
        if (const auto known = m_known.find(key); known != m_known.end())
            return known->second;
        QString decoded = cp1252::decode(bytes);
        // A file of all different texts shares nothing: the table stops growing.
        if (m_known.size() < kMostShared)
            m_known.emplace(key, decoded);
        return decoded;
    }

    // The common forms (" 3", "3", " 3 ", "-1") directly; anything else by the general rule.
    int number()
    {
        const QByteArrayView bytes = nextBytes();
        qsizetype at = 0;
        const auto blanks = [&] {
            while (at < bytes.size() && bytes[at] == ' ')
                ++at;
        };
        blanks();
        const bool negative = at < bytes.size() && bytes[at] == '-';
        if (negative)
            ++at;
        const qsizetype first = at;
        int value = 0;
        while (at < bytes.size() && at - first < 9 && bytes[at] >= '0' && bytes[at] <= '9')
            value = value * 10 + (bytes[at++] - '0');
        const qsizetype digits = at - first;
        blanks();
        if (digits > 0 && at == bytes.size())
            return negative ? -value : value;
        return readNumber(cp1252::decode(bytes));
    }

    // Whether a field was asked for after the last line: the record was cut short.
    bool ranOut() const { return m_ranOut; }

private:
    QByteArrayView nextBytes()
    {
        if (m_in.atEnd())
            m_ranOut = true;
        return m_in.nextBytes();
    }

    static constexpr std::size_t kMostShared = limits::results::kSharedTexts;
    bool m_ranOut = false;
    LineReader &m_in;
    std::unordered_map<std::string_view, QString> m_known;
};

// Reads the six lines of an old record, or the eleven of the header of a current one.
bool readHeader(FieldReader &in, ResultRecord &record, bool oldFormat, int &lastQuestion)
{
    if (in.atEnd())
        return false;
    record.pupilName = in.sharedText();
    record.mode = in.number();
    record.title = in.sharedText();
    record.filePath = in.sharedText();
    record.percent = in.number();
    record.dateTime = in.sharedText();
    if (oldFormat) {
        lastQuestion = -1;
        return true;
    }
    record.timeLimited = in.number();
    record.secondsPerQuestion = in.number();
    record.randomOrder = in.number();
    record.inverse = in.number();
    lastQuestion = in.number();
    return true;
}

constexpr int kQuestionLines = 16;

void readQuestion(FieldReader &in, ResultQuestion &question)
{
    question.examTitle = in.sharedText();
    question.themeLabel = in.sharedText();
    question.questionText = in.text();
    for (int slot = 0; slot < 5; ++slot) {
        question.expected[slot] = in.text();
        question.given[slot] = in.text();
    }
    question.correct = in.number();
    question.startTime = in.text();
    question.endTime = in.text();
}

} // namespace

int versionValue(QStringView line)
{
    const qsizetype dot = line.indexOf(u'.');
    const QStringView major = dot < 0 ? line : line.left(dot);
    QString minor = dot < 0 ? QString() : line.mid(dot + 1).trimmed().toString();
    while (minor.size() < 3)
        minor += u'0';
    int value = 0;
    numberline::readInto(QString(major.trimmed().toString() + minor), value);
    return value;
}

QString refusedMessage()
{
    return QStringLiteral("Version du fichier de données incorrecte ou fichier endommagé !");
}

QByteArray recordBytes(const ResultRecord &record, RecordStyle style)
{
    LineWriter out;
    qsizetype size = 256;
    for (const ResultQuestion &question : record.questions) {
        size += question.examTitle.size() + question.themeLabel.size() +
                question.questionText.size() + question.startTime.size() + question.endTime.size() +
                16 * 2 + 2;
        for (int slot = 0; slot < 5; ++slot)
            size += question.expected[slot].size() + question.given[slot].size();
    }
    out.reserve(size);
    out.flatLine(record.pupilName);
    number(out, record.mode, style);
    out.flatLine(record.title);
    out.flatLine(record.filePath);
    number(out, record.percent, style);
    out.flatLine(record.dateTime);
    number(out, record.timeLimited, style);
    number(out, record.secondsPerQuestion, style);
    number(out, record.randomOrder, style);
    number(out, record.inverse, style);
    number(out, int(record.questions.size()) - 1, style);
    for (const ResultQuestion &question : record.questions) {
        out.flatLine(question.examTitle);
        out.flatLine(question.themeLabel);
        out.flatLine(question.questionText);
        for (int k = 0; k < 5; ++k) {
            resultsfile::slot(out, question.expected[k], style);
            resultsfile::slot(out, question.given[k], style);
        }
        number(out, question.correct, style);
        out.flatLine(question.startTime);
        out.flatLine(question.endTime);
    }
    return out.bytes();
}

namespace {

using LockedFile = LockedResultsFile;

constexpr qint64 kLongestVersionLine = limits::results::kVersionLine;

// A version line: digits, a period and digits ("1.5", "1.0"), blanks around.
bool isVersionLine(const QString &line)
{
    static const QRegularExpression kVersion(QStringLiteral("^\\s*\\d+(\\.\\d*)?\\s*$"));
    return kVersion.match(line).hasMatch();
}

// The version value of the file starting with `start`; nothing when its first line is no version
// at all (another kind of file, which is never written to).
std::optional<int> versionOfFirstLine(const QByteArray &start)
{
    qsizetype end = 0;
    while (end < start.size() && start[end] != '\r' && start[end] != '\n')
        ++end;
    if (end == start.size() && start.size() >= kLongestVersionLine)
        return std::nullopt;
    const QString line = cp1252::decode(QByteArrayView(start).first(end));
    if (!isVersionLine(line))
        return std::nullopt;
    return versionValue(line.trimmed());
}

// A number line of an old record: empty, or an integer with blanks around it.
bool isNumberLine(const QString &line)
{
    const QString text = line.trimmed();
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    for (; i < text.size(); ++i)
        if (!text[i].isDigit())
            return false;
    return true;
}

// The old file `bytes` in the current format, or nothing when its lines do not form old records
// (six lines each, numbers where the mode and the percentage stand): such a file is something
// else, and converting it would destroy it.
std::optional<QByteArray> convertedBytes(QByteArrayView bytes)
{
    // Old files were also written with LF line ends, a DOS end-of-file mark or blank lines at
    // their end.
    QByteArray text = bytes.toByteArray();
    while (text.endsWith('\x1a'))
        text.chop(1);
    if (!text.contains('\r'))
        text.replace("\n", "\r\n");
    QStringList lines = splitLines(text);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // The first line of an old file is a version number such as "1.0".
    if (lines.isEmpty() || !isVersionLine(lines.first()))
        return std::nullopt;
    lines.removeFirst();
    if (lines.size() % 6 != 0)
        return std::nullopt;
    LineWriter out;
    out.line(u"1.5");
    for (qsizetype at = 0; at < lines.size(); at += 6) {
        if (!isNumberLine(lines[at + 1]) || !isNumberLine(lines[at + 4]))
            return std::nullopt;
        // Six fields in their new places, the four settings empty, one empty question.
        ResultRecord record;
        record.mode = readNumber(lines[at + 1]);
        record.percent = readNumber(lines[at + 4]);
        out.line(lines[at]);
        number(out, record.mode);
        out.line(lines[at + 2]);
        out.line(lines[at + 3]);
        number(out, record.percent);
        out.line(lines[at + 5]);
        for (int i = 0; i < 4; ++i)
            out.line(u"");
        number(out, 0);
        for (int i = 0; i < 16; ++i)
            out.line(u"");
    }
    return out.bytes();
}

// Converts the locked old file and appends `record` (may be empty) to the converted text; the
// result replaces the file in one step, after its original was kept beside it.
Conversion convertLocked(const LockedFile &file, const QByteArray &record)
{
    Conversion conversion;
    const qint64 size = file.size();
    const QByteArray old = size < 0 ? QByteArray() : file.readAt(0, size);
    if (old.size() != size)
        return conversion;
    std::optional<QByteArray> converted = convertedBytes(old);
    if (!converted) {
        conversion.status = Conversion::Status::Unreadable;
        return conversion;
    }
    const QString backup = sideFilePath(file.path(), QStringLiteral(".ancien"));
    if (backup.isEmpty() || !saveFileAtomically(backup, old))
        return conversion;
    // The pupils' results stay as private as they were.
    QFile::setPermissions(backup, QFile::permissions(file.path()));
    converted->append(record);
    if (!saveFileAtomically(file.path(), *converted)) {
        QFile::remove(backup);
        return conversion;
    }
    conversion.status = Conversion::Status::Converted;
    conversion.backupPath = backup;
    return conversion;
}

// What became of one try at appending.
struct Attempt
{
    bool written = false;
    bool unreadable = false; // neither format: left untouched
    QString backupPath;      // set when an old file was converted
    QString tornTailPath;    // set when a torn end was kept aside
    int error = 0;           // errno of what failed
};

// Appends `bytes` to the locked file of the current format after its last whole record: a torn
// end is kept aside and cut off first (`keptPath` says where it went). A last line without its
// line end gets one, or the record's first line would be glued to it.
bool appendAfterWholeRecords(const LockedFile &file, const QByteArray &bytes, QString &keptPath)
{
    const TailCheck tail = setTornTailAside(file, false);
    if (!tail.ok)
        return false;
    keptPath = tail.keptPath;
    const QByteArray lineEnd = tail.whole.endsWith("\r\n") ? QByteArray()
                               : tail.whole.endsWith('\r') ? QByteArray("\n")
                                                           : QByteArray("\r\n");
    return file.writeAt(tail.end, lineEnd + bytes);
}

Attempt tryAppendLocked(const LockedFile &file, const QByteArray &record)
{
    Attempt attempt;
    if (!file.isOpen())
        return attempt;
    const qint64 size = file.size();
    if (size < 0)
        return attempt;
    if (size == 0) {
        attempt.written = file.writeAt(0, kVersionLine + record);
        return attempt;
    }
    // The version is read under the lock: another exam may have converted the file meanwhile.
    const std::optional<int> version = versionOfFirstLine(file.readAt(0, kLongestVersionLine));
    if (!version) {
        attempt.unreadable = true;
        return attempt;
    }
    if (*version < kOldFormatBelow) {
        const Conversion conversion = convertLocked(file, record);
        attempt.written = conversion.status == Conversion::Status::Converted;
        attempt.unreadable = conversion.status == Conversion::Status::Unreadable;
        attempt.backupPath = conversion.backupPath;
        return attempt;
    }
    attempt.written = appendAfterWholeRecords(file, record, attempt.tornTailPath);
    return attempt;
}

Attempt tryAppend(const QString &path, const QByteArray &record)
{
    const LockedFile file(path);
    Attempt attempt = tryAppendLocked(file, record);
    if (!attempt.written && !attempt.unreadable)
        attempt.error = file.error() ? file.error() : EIO;
    return attempt;
}

} // namespace

Conversion convertOldResults(const QString &path)
{
    Conversion conversion;
    if (!QFileInfo(path).isFile())
        return conversion;
    const LockedFile file(path);
    if (!file.isOpen())
        return conversion;
    const std::optional<int> version = versionOfFirstLine(file.readAt(0, kLongestVersionLine));
    if (version && *version >= kOldFormatBelow) {
        conversion.status = Conversion::Status::NotNeeded;
        return conversion;
    }
    return convertLocked(file, QByteArray());
}

QString convertedMessage(const QString &path, const QString &backupPath)
{
    return QStringLiteral("Le fichier des résultats « %1 » était dans l'ancien format : il a été "
                          "converti au format actuel.\r\n\r\nL'original est conservé sous le nom "
                          "« %2 ».")
        .arg(QDir::toNativeSeparators(path), paths::fileName(backupPath));
}

bool appendResult(QString &path, const ResultRecord &record, Prompter &prompter,
                  const std::function<QString(const QString &folder)> &chooseLocation)
{
    // Asks whether to write elsewhere; false when the user gives up (the record is then lost, as
    // the user was told).
    const auto anotherPlace = [&] {
        const bool chooseAnother = prompter.askYesNo(
            MessageIcon::Warning, productName(),
            productName() +
                QStringLiteral(" ne peut pas accéder au fichier des résultats ! Vous risquez de "
                               "perdre les données du questionnaire que vous venez "
                               "d'exécuter.\r\n\r\nVoulez-vous choisir un autre emplacement du "
                               "fichier de données ?"));
        if (!chooseAnother)
            return false;
        const QString chosen = chooseLocation ? chooseLocation(paths::folder(path)) : QString();
        if (chosen.isEmpty())
            return false;
        path = chosen;
        return true;
    };
    const QByteArray bytes = recordBytes(record);
    // Every pass either writes the record or asks the user, who may give up.
    for (;;) {
        const Attempt attempt = tryAppend(path, bytes);
        if (!attempt.backupPath.isEmpty())
            prompter.message(MessageIcon::Information, productName(),
                             convertedMessage(path, attempt.backupPath));
        if (!attempt.tornTailPath.isEmpty())
            prompter.message(MessageIcon::Warning, productName(),
                             tornTailMessage(path, attempt.tornTailPath));
        if (attempt.written)
            return true;
        if (attempt.unreadable)
            prompter.message(MessageIcon::Warning, productName(),
                             QStringLiteral("Le fichier « %1 » n'est pas un fichier de résultats "
                                            "lisible : il n'a pas été modifié.")
                                 .arg(QDir::toNativeSeparators(path)));
        if (!anotherPlace())
            return false;
    }
}

bool appendPlayerResult(QString &path, const ResultRecord &record, Prompter &prompter,
                        const std::function<QString(const QString &folder)> &chooseLocation)
{
    const QByteArray bytes = recordBytes(record, RecordStyle::Player);
    // The question asked, then the place chosen; a cancelled choice asks again, No gives up.
    const auto anotherPlace = [&](const QString &title, const QString &question) {
        for (;;) {
            if (!prompter.askYesNo(MessageIcon::Warning, title, question))
                return false;
            const QString chosen = chooseLocation ? chooseLocation(paths::folder(path)) : QString();
            if (!chosen.isEmpty()) {
                path = chosen;
                return true;
            }
        }
    };
    const QString cannotReach = QStringLiteral(
        "Impossible d'accéder aux fichiers de données qui contient les résultats. Vous risquez de "
        "perdre les résultats du questionnaire qui vient d'être effectué.\n\nVoulez-vous "
        "spécifier un autre emplacement pour le fichier de données ?");
    // Every question is asked once the lock is released: a pupil who leaves a box open must not
    // stop the exams of the whole class from writing their records.
    enum class Outcome { Written, Unreachable, OtherVersion };
    for (;;) {
        Outcome outcome = Outcome::Unreachable;
        int version = 0;
        QString kept;
        {
            const LockedFile file(path);
            const qint64 size = file.isOpen() ? file.size() : -1;
            if (size == 0) {
                if (file.writeAt(0, kPlayerVersionLine + bytes))
                    outcome = Outcome::Written;
            } else if (size > 0 && versionOfFirstLine(file.readAt(0, kLongestVersionLine))) {
                // "1.3" is the one version this format is appended to: 10 × b0 + b2 is 541. A
                // file that starts with no version at all is no results file: it cannot be used.
                const QByteArray start = file.readAt(0, 3);
                version = start.size() == 3 ? 10 * uchar(start[0]) + uchar(start[2]) : 0;
                if (version != 541)
                    outcome = Outcome::OtherVersion;
                else if (appendAfterWholeRecords(file, bytes, kept))
                    outcome = Outcome::Written;
            }
        }
        if (outcome == Outcome::Written) {
            if (!kept.isEmpty())
                prompter.message(MessageIcon::Warning, QStringLiteral("Examen"),
                                 tornTailMessage(path, kept));
            return true;
        }
        if (outcome == Outcome::OtherVersion) {
            const QString age = version < 541
                                    ? QStringLiteral("trop antérieure et ne pourra être utilisé "
                                                     "par ce questionnaire. Vous devez le "
                                                     "convertir à la bonne version à l'aide de "
                                                     "Kavescore.")
                                    : QStringLiteral("trop récente et ne pourra être utilisé par "
                                                     "ce questionnaire. Vous devez mettre à jour "
                                                     "ce questionnaire pour qu'il prenne en "
                                                     "compte le nouveau format.");
            if (!anotherPlace(productName(),
                              QStringLiteral("Le fichier de données des résultats a une version ") +
                                  age +
                                  QStringLiteral("\n\nVoulez-vous spécifier un autre fichier "
                                                 "pour l'enregistrement des nouvelles données ?")))
                return false;
            continue;
        }
        if (!anotherPlace(QStringLiteral("Examen"), cannotReach))
            return false;
    }
}

QString defaultPath(const QString &programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QFileInfo info(folder);
    if (info.isDir() && info.isWritable())
        return folder + QStringLiteral("kv.dat");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Apps OVX/kv.dat");
}

QString configuredPath(SettingsStore &store, const QString &programFolder)
{
    const QString configured = store.value(kPathKey, kPathName).trimmed();
    if (!configured.isEmpty())
        return configured;
    const QString path = defaultPath(programFolder);
    QDir().mkpath(paths::folder(path));
    // Not stored, the same default is found again next time.
    static_cast<void>(store.setValue(kPathKey, kPathName, path));
    return path;
}

namespace {

// A file opened for reading under a shared lock: other readers may read along, a writer waits,
// so a record being appended is never read half written. (A file that cannot be locked, on a
// share without locks, is read all the same.) Its bytes are copied, never mapped: the lock binds
// only the suite's programs, and a mapped file that another program shortens while it is read
// kills the reader.
class SharedRead
{
public:
    explicit SharedRead(const QString &path)
    {
        // Only a file is read: a folder, a pipe or a device is no results file.
        m_fd = openRegularFileForReading(QFile::encodeName(path), m_error);
        if (m_fd < 0)
            return;
        int locked;
        do
            locked = ::flock(m_fd, LOCK_SH);
        while (locked != 0 && errno == EINTR);
        // Measured under the lock: a record may have been appended while it was awaited.
        struct stat info = {};
        if (::fstat(m_fd, &info) != 0) {
            m_error = errno;
            close();
            return;
        }
        m_identity = {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size)};
        m_data = FileBytes::read(m_fd, qint64(info.st_size));
        if (!m_data) {
            m_error = ENOMEM;
            close();
        }
    }
    ~SharedRead() { close(); }
    SharedRead(const SharedRead &) = delete;
    SharedRead &operator=(const SharedRead &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int error() const { return m_error; }
    QByteArrayView bytes() const { return m_data ? m_data->bytes() : QByteArrayView(); }
    const FileIdentity &identity() const { return m_identity; }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
    std::shared_ptr<const FileBytes> m_data;
    FileIdentity m_identity;
    int m_error = 0;
};

std::optional<int> readVersion(LineReader &in, QString &line)
{
    if (in.atEnd())
        return std::nullopt;
    line = in.next();
    const int version = versionValue(line);
    if (version > kNewestReadable || line.trimmed().isEmpty())
        return std::nullopt;
    return version;
}

} // namespace

constexpr qsizetype kRecordsToEstimate = 64;
constexpr qint64 kMostRecordsReserved = limits::results::kReservedRecords;

Contents read(const QString &path, Detail detail)
{
    Contents contents;
    const SharedRead file(path);
    if (!file.isOpen()) {
        contents.error = file.error();
        return contents;
    }
    LineReader lines(file.bytes());
    FieldReader in(lines);
    contents.status = Contents::Status::Read;
    contents.identity = file.identity();
    if (in.atEnd())
        return contents; // an empty file holds no record
    const std::optional<int> version = readVersion(lines, contents.version);
    // A first line that is no version ("1.5") is no results file: a picture, a text written
    // elsewhere with other line ends.
    if (!version || !isVersionLine(contents.version)) {
        contents.status = Contents::Status::Refused;
        return contents;
    }
    const bool oldFormat = *version < kOldFormatBelow;
    while (!in.atEnd()) {
        const qint64 offset = in.offset();
        ResultRecord record;
        int lastQuestion = -1;
        if (!readHeader(in, record, oldFormat, lastQuestion))
            break;
        bool whole = !in.ranOut();
        if (detail == Detail::Headers) {
            // A damaged header may announce any number of questions, even a negative one: the
            // skip ends with the file, or skips nothing.
            const qint64 questionLines = (qint64(lastQuestion) + 1) * kQuestionLines;
            whole = in.skip(int(qBound(qint64(0), questionLines, qint64(INT_MAX)))) && whole &&
                    questionLines <= INT_MAX;
        } else {
            // However many questions a damaged header announces, only those present are read.
            for (int q = 0; q <= lastQuestion && !in.atEnd(); ++q) {
                ResultQuestion question;
                readQuestion(in, question);
                record.questions.append(question);
            }
            whole = whole && !in.ranOut() && record.questions.size() == qMax(0, lastQuestion + 1);
        }
        if (lines.sawNul()) {
            // No text of the suite holds a NUL byte: the file is binary or damaged.
            contents.status = Contents::Status::Refused;
            contents.records.clear();
            contents.offsets.clear();
            contents.tornAt = -1;
            return contents;
        }
        if (!whole) {
            // Cut short by the end of the file: its fields are not what they say they are.
            contents.tornAt = offset;
            break;
        }
        contents.records.append(std::move(record));
        contents.offsets.append(offset);
        // Once the size of a record is known, room is made for the whole file at once: a large
        // file is not copied again each time the list grows.
        if (contents.records.size() == kRecordsToEstimate) {
            const qint64 perRecord =
                qMax<qint64>(1, (in.offset() - contents.offsets.first()) / kRecordsToEstimate);
            const qint64 expected =
                contents.records.size() + (file.bytes().size() - in.offset()) / perRecord * 21 / 20;
            contents.records.reserve(qsizetype(qMin<qint64>(expected, kMostRecordsReserved)));
            contents.offsets.reserve(contents.records.capacity());
        }
    }
    return contents;
}

std::optional<ResultRecord> readRecordAt(const QString &path, qint64 offset)
{
    const SharedRead file(path);
    const QByteArrayView bytes = file.bytes();
    LineReader start(bytes);
    QString versionLine;
    const std::optional<int> version = readVersion(start, versionLine);
    if (!version || offset < start.offset() || offset >= bytes.size())
        return std::nullopt;
    LineReader lines(bytes.sliced(offset));
    FieldReader in(lines);
    ResultRecord record;
    int lastQuestion = -1;
    if (!readHeader(in, record, *version < kOldFormatBelow, lastQuestion))
        return std::nullopt;
    for (int q = 0; q <= lastQuestion && !in.atEnd(); ++q) {
        ResultQuestion question;
        readQuestion(in, question);
        record.questions.append(question);
    }
    return record;
}

Import importRecords(const QString &source, const QString &target)
{
    Import result;
    // The same file under any name, a hard link included: its records are there already.
    struct stat from = {}, into = {};
    if (::stat(QFile::encodeName(source).constData(), &from) == 0 &&
        ::stat(QFile::encodeName(target).constData(), &into) == 0 && from.st_dev == into.st_dev &&
        from.st_ino == into.st_ino) {
        result.status = Import::Status::SameFile;
        return result;
    }
    const Contents imported = read(source);
    switch (imported.status) {
    case Contents::Status::Missing:
        result.status = Import::Status::SourceUnreadable;
        result.error = systemErrorText(imported.error);
        return result;
    case Contents::Status::Refused:
        result.status = Import::Status::SourceRefused;
        return result;
    case Contents::Status::Read:
        break;
    }
    result.sourceTorn = imported.tornAt >= 0;
    if (imported.records.isEmpty()) {
        result.status = Import::Status::SourceEmpty;
        return result;
    }
    QByteArray records;
    for (const ResultRecord &record : imported.records)
        records += recordBytes(record, RecordStyle::Import);

    const LockedFile file(target);
    const qint64 size = file.isOpen() ? file.size() : -1;
    if (size < 0) {
        result.error = file.errorText();
        return result;
    }
    QByteArray whole;
    if (size == 0) {
        whole = kVersionLine + records;
    } else {
        const std::optional<int> version = versionOfFirstLine(file.readAt(0, kLongestVersionLine));
        if (!version || *version > kNewestReadable) {
            result.status = Import::Status::TargetRefused;
            return result;
        }
        if (*version < kOldFormatBelow) {
            const Conversion conversion = convertLocked(file, records);
            if (conversion.status == Conversion::Status::Unreadable) {
                result.status = Import::Status::TargetRefused;
                return result;
            }
            if (conversion.status != Conversion::Status::Converted) {
                result.error = systemErrorText(EIO);
                return result;
            }
            result.backupPath = conversion.backupPath;
            result.status = Import::Status::Imported;
            result.records = imported.records.size();
            return result;
        }
        // A torn end is kept aside: imported records must not be read as its rest.
        const TailCheck tail = setTornTailAside(file, false);
        if (!tail.ok) {
            result.error = file.errorText();
            return result;
        }
        result.tornTailPath = tail.keptPath;
        whole = tail.whole;
        if (!whole.endsWith("\r\n"))
            whole += whole.endsWith('\r') ? QByteArray("\n") : QByteArray("\r\n");
        whole += records;
    }
    // Replaced in one step while the lock is held: an exam waiting to append finds the new file.
    if (!saveFileAtomically(file.path(), whole, &result.error))
        return result;
    result.status = Import::Status::Imported;
    result.records = imported.records.size();
    return result;
}

QString tornReadMessage(const QString &path)
{
    return QStringLiteral("Le fichier des résultats « %1 » se termine par un résultat incomplet "
                          "(enregistrement interrompu) : il n'est pas affiché. Il sera mis de côté "
                          "au prochain enregistrement.")
        .arg(QDir::toNativeSeparators(path));
}

Emptying emptyIfUnchanged(const QString &path, const FileIdentity &shown, QString *error)
{
    const LockedFile file(path, LockedFile::Missing::Fail);
    if (!file.isOpen()) {
        // Gone already: nothing is left to delete, unless it was there when it was shown.
        if (file.error() == ENOENT)
            return shown.size < 0 ? Emptying::Emptied : Emptying::Changed;
        if (error)
            *error = file.errorText();
        return Emptying::Failed;
    }
    struct stat info = {};
    if (::fstat(file.fd(), &info) != 0) {
        if (error)
            *error = systemErrorText(errno);
        return Emptying::Failed;
    }
    const FileIdentity now{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size)};
    if (now != shown)
        return Emptying::Changed;
    // Only a results file that the suite reads is deleted: the path may name any file.
    const std::optional<int> version = versionOfFirstLine(file.readAt(0, kLongestVersionLine));
    if (now.size > 0 && (!version || *version > kNewestReadable))
        return Emptying::NotResults;
    // Deleted while locked: an exam waiting for the lock finds the name gone and makes a new file.
    if (::unlink(QFile::encodeName(file.path()).constData()) != 0) {
        if (error)
            *error = systemErrorText(errno);
        return Emptying::Failed;
    }
    return Emptying::Emptied;
}

QString mailedResultsPath(const QDateTime &when, QString *error)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Apps OVX/envois");
    const QByteArray native = QFile::encodeName(folder);
    const auto failed = [&](int code) {
        if (error)
            *error = systemErrorText(code);
        return QString();
    };
    if (!QDir().mkpath(paths::folder(folder)))
        return failed(errno ? errno : EACCES);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return failed(errno);
    // The user's own folder, which nobody else can enter: no one can plant or read the file.
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return failed(errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return failed(EACCES);
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return failed(errno);
    const QString path = folder + QStringLiteral("/result") +
                         when.toString(QStringLiteral("ddMMyyyyhhmm")) + QStringLiteral(".dat");
    // Made here, never found: another exam of the same minute appends to it.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        return failed(errno);
    return path;
}

} // namespace kv::resultsfile
