// Results files: read without change; the records read, written again, read back the same; the
// headers alone, and records read from their offsets, agree with the whole reading; a torn end is
// found where an append would cut it.
#include "fuzzsupport.h"

#include "exam/resultsfile.h"
#include "exam/resultstail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kv::fuzz::startQt();
    const QString path = kv::fuzz::asFile(data, size, QStringLiteral("kv.dat"));
    const kv::resultsfile::Contents read = kv::resultsfile::read(path);
    if (read.status != kv::resultsfile::Contents::Status::Read)
        return 0;
    const kv::resultsfile::Contents headers =
        kv::resultsfile::read(path, kv::resultsfile::Detail::Headers);
    kv::fuzz::expect(headers.tornAt == read.tornAt);
    const bool oldFormat =
        kv::resultsfile::versionValue(read.version) < kv::resultsfile::kOldFormatBelow;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    kv::fuzz::expect(kv::resultsfile::wholeRecordsEnd(bytes, oldFormat) ==
                     (read.tornAt < 0 ? qint64(size) : read.tornAt));
    if (read.records.isEmpty())
        return 0;
    kv::fuzz::expect(headers.records.size() == read.records.size());
    for (qsizetype r = 0; r < headers.records.size(); ++r)
        kv::fuzz::expect(headers.records[r].pupilName == read.records[r].pupilName);
    // Reading a record from its offset reads the whole file again: checking every record made
    // each input cost its size times its records. At most nine records spread over the file, the
    // first and the last among them, keep the check and bring its cost down to the file's size.
    const auto readsAlike = [&](qsizetype r) {
        const std::optional<kv::ResultRecord> whole =
            kv::resultsfile::readRecordAt(path, headers.offsets[r]);
        kv::fuzz::expect(whole && whole->questions.size() == read.records[r].questions.size());
    };
    const qsizetype count = headers.records.size();
    const qsizetype step = (count + 7) / 8;
    for (qsizetype r = 0; r < count; r += step)
        readsAlike(r);
    if ((count - 1) % step != 0)
        readsAlike(count - 1);
    QByteArray again = "1.5\r\n";
    for (const kv::ResultRecord &record : read.records)
        again += kv::resultsfile::recordBytes(record);
    const QString rewritten = kv::fuzz::asFile(reinterpret_cast<const uint8_t *>(again.constData()),
                                               size_t(again.size()), QStringLiteral("again.dat"));
    const kv::resultsfile::Contents back = kv::resultsfile::read(rewritten);
    kv::fuzz::expect(back.records.size() == read.records.size() && back.tornAt < 0);
    for (qsizetype r = 0; r < read.records.size(); ++r)
        kv::fuzz::expect(back.records[r].questions.size() == read.records[r].questions.size());
    return 0;
}
