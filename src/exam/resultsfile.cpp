/*
 * Turns an exam record into the lines of a results file, interprets the version line at the head
 * of such a file, and finds or creates the file a record goes to. Callers check the first bytes of
 * a file, then put the record bytes after a version line or after the records already there.
 * Fields carry no names in the file: position alone tells them apart, so this writer and the
 * conversion of old files must keep the same sequence.
 */
#include "exam/resultsfile.h"

#include "core/cp1252.h"
#include "core/linefile.h"
#include "core/numberline.h"
#include "core/paths.h"
#include "core/sendingfolder.h"
#include "core/systemerror.h"
#include "exam/resultsfileparts.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::resultsfile {

using namespace parts;

namespace {

// The player writes one blank in a slot it did not fill.
void slot(LineWriter &out, const QString &value, RecordStyle style)
{
    // Only the answer slots pass through here; an empty title or time gets no blank, even in the
    // player's style.
    out.flatLine(style == RecordStyle::Player && value.isEmpty() ? QStringView(u" ")
                                                                 : QStringView(value));
}

} // namespace

namespace parts {

// For 80, Player gives "80" and Import gives "80" with a blank on each side; the remaining style
// leaves the layout to signNumber.
void number(LineWriter &out, int value, RecordStyle style)
{
    if (style == RecordStyle::Player)
        out.line(QString::number(value));
    else if (style == RecordStyle::Import)
        out.line(QString(u' ' + QString::number(value) + u' '));
    else
        out.signNumber(value);
}

int readNumber(const QString &line)
{
    // Stays 0 when readInto stores nothing.
    int value = 0;
    numberline::readInto(line, value);
    return value;
}

// Accepts "1", "1." and " 1.5 "; refuses an empty line or "1.5.2".
bool isVersionLine(const QString &line)
{
    static const QRegularExpression kVersion(QStringLiteral("^\\s*\\d+(\\.\\d*)?\\s*$"));
    return kVersion.match(line).hasMatch();
}

std::optional<int> versionOfFirstLine(const QByteArray &start)
{
    qsizetype end = 0;
    while (end < start.size() && start[end] != '\r' && start[end] != '\n')
        ++end;
    // A full window without a line end means the first line is too long for a version. A shorter
    // one is the whole file, so a bare "1.5" still counts.
    if (end == start.size() && start.size() >= kLongestVersionLine)
        return std::nullopt;
    const QString line = cp1252::decode(QByteArrayView(start).first(end));
    if (!isVersionLine(line))
        return std::nullopt;
    return versionValue(line.trimmed());
}

} // namespace parts

// Pads the decimals to three digits so that versions compare as integers: "1.5" gives 1500, and
// "1" and "1.0" both give 1000. Decimals count by place, so "1.10" equals "1.1".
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
        // Sixteen lines per question: three texts, ten slots, the mark and two times, with two
        // bytes for each line end. The sum only sizes the buffer.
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
    // The index of the last question, not the count: 20 questions give 19, one gives 0 and none
    // gives -1.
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

QString convertedMessage(const QString &path, const QString &backupPath)
{
    // Both names go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    return QStringLiteral("Le fichier des résultats « %1 » était dans l'ancien format : il a été "
                          "converti au format actuel.\r\n\r\nL'original est conservé sous le nom "
                          "« %2 ».")
        .arg(QDir::toNativeSeparators(path), paths::fileName(backupPath));
}

QString tornReadMessage(const QString &path)
{
    return QStringLiteral("Le fichier des résultats « %1 » se termine par un résultat incomplet "
                          "(enregistrement interrompu) : il n'est pas affiché. Il sera mis de côté "
                          "au prochain enregistrement.")
        .arg(QDir::toNativeSeparators(path));
}

QString defaultPath(const QString &programFolder)
{
    return paths::besideProgramOrInUserData(programFolder, QStringLiteral("kv.dat"));
}

// A stored path is returned without checking that it exists; a blank one counts as unset.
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

// The file returned exists and is empty, so the first append starts it with the version line.
QString mailedResultsPath(const QDateTime &when, QString *error)
{
    const QString folder = sendingFolder(error);
    if (folder.isEmpty())
        return {};
    const auto failed = [&](int code) {
        if (error)
            *error = systemErrorText(code);
        return QString();
    };
    const QString stem =
        folder + QStringLiteral("/result") + when.toString(QStringLiteral("ddMMyyyyhhmm"));
    // A new file for each exam, made here and never found: a second exam of the same minute
    // gets "-2", so that each mail carries its own record and none is imported twice.
    constexpr int kMostPerMinute = 1000;
    for (int number = 1; number <= kMostPerMinute; ++number) {
        const QString path = stem + (number == 1 ? QString() : u'-' + QString::number(number)) +
                             QStringLiteral(".dat");
        // O_EXCL makes the test and the creation one step: two programs can't both get the same
        // name. Mode 0600 keeps the results to their owner.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another number; other errors end the search at once.
        if (errno != EEXIST)
            return failed(errno);
    }
    return failed(EEXIST);
}

} // namespace kv::resultsfile
