#include "exam/resultsfile.h"

#include "core/linefile.h"
#include "core/numberline.h"
#include "core/paths.h"
#include "core/product.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/file.h>

namespace kv::resultsfile {
namespace {

const QByteArray kVersionLine = "1.5\r\n";

void text(LineWriter &out, const QString &value)
{
    const bool breaks = std::any_of(value.begin(), value.end(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029);
    });
    if (!breaks) {
        out.line(value);
        return;
    }
    // Every kind of line break becomes a blank: CR LF, CR, LF and the Unicode separators.
    QString line = value;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar breakCharacter : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029)})
        line.replace(breakCharacter, u' ');
    out.line(line);
}

void number(LineWriter &out, int value)
{
    out.signNumber(value);
}

int readNumber(const QString &line)
{
    int value = 0;
    numberline::readInto(line, value);
    return value;
}

// Reads the six lines of an old record, or the eleven of the header of a current one.
bool readHeader(LineReader &in, ResultRecord &record, bool oldFormat, int &lastQuestion)
{
    if (in.atEnd())
        return false;
    record.pupilName = in.next();
    record.mode = readNumber(in.next());
    record.title = in.next();
    record.filePath = in.next();
    record.percent = readNumber(in.next());
    record.dateTime = in.next();
    if (oldFormat) {
        lastQuestion = -1;
        return true;
    }
    record.timeLimited = readNumber(in.next());
    record.secondsPerQuestion = readNumber(in.next());
    record.randomOrder = readNumber(in.next());
    record.inverse = readNumber(in.next());
    lastQuestion = readNumber(in.next());
    return true;
}

void readQuestion(LineReader &in, ResultQuestion &question)
{
    question.examTitle = in.next();
    question.themeLabel = in.next();
    question.questionText = in.next();
    for (int slot = 0; slot < 5; ++slot) {
        question.expected[slot] = in.next();
        question.given[slot] = in.next();
    }
    question.correct = readNumber(in.next());
    question.startTime = in.next();
    question.endTime = in.next();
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

QByteArray recordBytes(const ResultRecord &record)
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
    text(out, record.pupilName);
    number(out, record.mode);
    text(out, record.title);
    text(out, record.filePath);
    number(out, record.percent);
    text(out, record.dateTime);
    number(out, record.timeLimited);
    number(out, record.secondsPerQuestion);
    number(out, record.randomOrder);
    number(out, record.inverse);
    number(out, int(record.questions.size()) - 1);
    for (const ResultQuestion &question : record.questions) {
        text(out, question.examTitle);
        text(out, question.themeLabel);
        text(out, question.questionText);
        for (int slot = 0; slot < 5; ++slot) {
            text(out, question.expected[slot]);
            text(out, question.given[slot]);
        }
        number(out, question.correct);
        text(out, question.startTime);
        text(out, question.endTime);
    }
    return out.bytes();
}

bool convertOldResults(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LineReader in(&file);
    in.next(); // the old version line
    LineWriter out;
    out.line(u"1.5");
    for (;;) {
        ResultRecord record;
        int lastQuestion = -1;
        if (!readHeader(in, record, true, lastQuestion))
            break;
        // Six fields in their new places, the four settings empty, one empty question.
        out.line(record.pupilName);
        out.line(numberline::signForm(static_cast<long long>(record.mode)));
        out.line(record.title);
        out.line(record.filePath);
        out.line(numberline::signForm(static_cast<long long>(record.percent)));
        out.line(record.dateTime);
        for (int i = 0; i < 4; ++i)
            out.line(u"");
        out.line(u" 0");
        for (int i = 0; i < 16; ++i)
            out.line(u"");
    }
    file.close();
    // The new file replaces the old one in one step: a crash leaves one or the other.
    QSaveFile converted(path);
    return converted.open(QIODevice::WriteOnly) &&
           converted.write(out.bytes()) == out.bytes().size() && converted.commit();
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
    for (;;) {
        // One open, under an advisory lock: a missing file is created (never truncating one that
        // another exam created a moment ago), its version line written once, and the record
        // written at the end in one piece, so two exams ending together never interleave.
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)) {
            if (!anotherPlace())
                return false;
            continue;
        }
        ::flock(file.handle(), LOCK_EX);
        if (file.size() == 0)
            file.write(kVersionLine);
        file.seek(0);
        const int version = versionValue(QString::fromLatin1(file.readLine(64)).trimmed());
        if (version < kOldFormatBelow) {
            ::flock(file.handle(), LOCK_UN);
            file.close();
            convertOldResults(path);
            continue;
        }
        file.seek(file.size());
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        ::flock(file.handle(), LOCK_UN);
        return written;
    }
}

Contents read(const QString &path)
{
    Contents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    LineReader in(&file);
    contents.status = Contents::Status::Read;
    if (in.atEnd())
        return contents; // an empty file holds no record
    contents.version = in.next();
    const int version = versionValue(contents.version);
    if (version > kNewestReadable || contents.version.trimmed().isEmpty()) {
        contents.status = Contents::Status::Refused;
        return contents;
    }
    const bool oldFormat = version < kOldFormatBelow;
    while (!in.atEnd()) {
        ResultRecord record;
        int lastQuestion = -1;
        if (!readHeader(in, record, oldFormat, lastQuestion))
            break;
        // However many questions a damaged header announces, only those present are read.
        for (int q = 0; q <= lastQuestion && !in.atEnd(); ++q) {
            ResultQuestion question;
            readQuestion(in, question);
            record.questions.append(question);
        }
        contents.records.append(record);
    }
    return contents;
}

} // namespace kv::resultsfile
