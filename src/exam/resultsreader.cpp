#include "exam/resultsfile.h"

#include "core/cp1252.h"
#include "core/filebytes.h"
#include "core/linefile.h"
#include "core/readerlimits.h"
#include "exam/resultsfileparts.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::resultsfile {

using namespace parts;

namespace {

// Reads the fields of records: numbers straight from their bytes and, from bytes in memory that
// outlive it, the texts that come back record after record (names, titles, dates) decoded once
// and shared. Lines read from a device last only until the next one: their texts are not shared.
class FieldReader
{
public:
    FieldReader(LineReader &in, bool bytesInMemory) : m_in(in), m_share(bytesInMemory) {}

    bool atEnd() { return m_in.atEnd(); }
    bool skip(int count) { return m_in.skip(count); }
    qint64 offset() const { return m_in.offset(); }

    QString text() { return cp1252::decode(nextBytes()); }

    QString sharedText()
    {
        const QByteArrayView bytes = nextBytes();
        if (!m_share)
            return cp1252::decode(bytes);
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
    bool m_share;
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

// The question's mark alone, its texts passed over undecoded; false when the file ends first.
bool readQuestionMark(FieldReader &in, ResultQuestion &question)
{
    constexpr int kLinesBeforeMark = 13; // titles, question, five expected and given answers
    constexpr int kLinesAfterMark = kQuestionLines - kLinesBeforeMark - 1;
    if (!in.skip(kLinesBeforeMark) || in.atEnd())
        return false;
    question.correct = in.number();
    return in.skip(kLinesAfterMark);
}

// A file opened for reading under a shared lock: other readers may read along, a writer waits,
// so a record being appended is never read half written. (A file that cannot be locked, on a
// share without locks, is read all the same.) Its bytes are copied, never mapped: the lock binds
// only the suite's programs, and a mapped file that another program shortens while it is read
// kills the reader.
class SharedRead
{
public:
    // `copy`: the bytes are read into memory; otherwise the caller reads them through fd().
    explicit SharedRead(const QString &path, bool copy = true)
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
        if (!copy)
            return;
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
    int fd() const { return m_fd; }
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

namespace {

// The records after the version line, each whole one given to `take` with its offset. A record
// cut short ends the reading (`tornAt`); a NUL byte makes the file refused.
void readRecords(LineReader &lines, FieldReader &in, bool oldFormat, Detail detail,
                 Contents &contents, const std::function<void(ResultRecord &&, qint64)> &take)
{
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
            bool complete = true;
            for (int q = 0; q <= lastQuestion && !in.atEnd(); ++q) {
                ResultQuestion question;
                if (detail == Detail::Marks)
                    complete = readQuestionMark(in, question) && complete;
                else
                    readQuestion(in, question);
                record.questions.append(question);
            }
            whole = whole && complete && !in.ranOut() &&
                    record.questions.size() == qMax(0, lastQuestion + 1);
        }
        if (lines.sawNul()) {
            // No text of the suite holds a NUL byte: the file is binary or damaged.
            contents.status = Contents::Status::Refused;
            contents.tornAt = -1;
            return;
        }
        if (!whole) {
            // Cut short by the end of the file: its fields are not what they say they are.
            contents.tornAt = offset;
            return;
        }
        take(std::move(record), offset);
    }
}

// The version line: false, with the file refused, when the first line is none.
bool readVersionLine(LineReader &lines, Contents &contents, bool &oldFormat)
{
    const std::optional<int> version = readVersion(lines, contents.version);
    // A first line that is no version ("1.5") is no results file: a picture, a text written
    // elsewhere with other line ends.
    if (!version || !isVersionLine(contents.version)) {
        contents.status = Contents::Status::Refused;
        return false;
    }
    oldFormat = *version < kOldFormatBelow;
    return true;
}

} // namespace

Contents read(const QString &path, Detail detail)
{
    Contents contents;
    const SharedRead file(path);
    if (!file.isOpen()) {
        contents.error = file.error();
        return contents;
    }
    LineReader lines(file.bytes());
    FieldReader in(lines, true);
    contents.status = Contents::Status::Read;
    contents.identity = file.identity();
    if (in.atEnd())
        return contents; // an empty file holds no record
    bool oldFormat = false;
    if (!readVersionLine(lines, contents, oldFormat))
        return contents;
    readRecords(lines, in, oldFormat, detail, contents, [&](ResultRecord &&record, qint64 offset) {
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
    });
    if (contents.status == Contents::Status::Refused) {
        contents.records.clear();
        contents.offsets.clear();
    }
    return contents;
}

Contents readEach(const QString &path, const std::function<void(const ResultRecord &)> &each,
                  Detail detail)
{
    Contents contents;
    const SharedRead file(path, false);
    if (!file.isOpen()) {
        contents.error = file.error();
        return contents;
    }
    QFile device;
    if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        contents.error = EIO;
        return contents;
    }
    LineReader lines(&device);
    FieldReader in(lines, false);
    contents.status = Contents::Status::Read;
    contents.identity = file.identity();
    if (in.atEnd())
        return contents;
    bool oldFormat = false;
    if (!readVersionLine(lines, contents, oldFormat))
        return contents;
    readRecords(lines, in, oldFormat, detail, contents,
                [&](ResultRecord &&record, qint64) { each(record); });
    if (lines.failed() && contents.status == Contents::Status::Read)
        contents.error = EIO;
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
    FieldReader in(lines, true);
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

} // namespace kv::resultsfile
