/*
 * Brings the content of other files into an open questionnaire. importKindOf() tells the kind from
 * the end of the path. importText() splits a text into lines, guesses their arrangement and adds
 * rows to the current theme as it goes. importQuestionnaire() reads and checks the file into
 * temporary lists first, then appends its themes, and its resources last, shifting the media
 * references in the cells to fit. Problems are shown through the questionnaire's prompter;
 * reaching a limit drops the rest but still returns true, because what was added stays.
 */
#include "model/importer.h"

#include "core/filebytes.h"
#include "core/linefile.h"
#include "core/numberline.h"
#include "core/paths.h"
#include "core/product.h"
#include "core/readerlimits.h"
#include "core/usertext.h"
#include "core/versionnumber.h"
#include "model/questionnaire.h"
#include "model/questionnairefile.h"
#include "platform/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kv {
namespace {

constexpr int kImportRowLimit = limits::import::kRows;
constexpr int kImportResourceLimit = limits::import::kResources;

// Fills the first row after those in use. The caller must have checked that rowCount is below the
// limit; the other cells of the row are left as they are.
void addTextRow(Theme &theme, const QString &question, const QString &answer)
{
    QuestionRow &row = theme.rows[theme.rowCount];
    row.question = question;
    row.answer = answer;
    ++theme.rowCount;
}

// A name is taken when a resource of the same kind has it, in any letter case, or when such a file
// exists on disk. The same name under another kind does not count.
bool nameTaken(const Questionnaire &q, MediaKind kind, const QString &fileName)
{
    for (int i = 1; i <= q.lastResource; ++i)
        if (q.resources[i].kind == kind &&
            q.resources[i].fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    const QString relative = kindFolder(kind) + fileName;
    // An unset folder is skipped, as the path would otherwise be looked up relative to the current
    // directory.
    for (const QString &folder : {q.workFolder, q.mediaFolder})
        if (!folder.isEmpty() &&
            QFileInfo::exists(paths::resolveCaseInsensitive(folder + relative)))
            return true;
    return false;
}

} // namespace

QString freeMediaFileName(const Questionnaire &q, MediaKind kind, const QString &fileName)
{
    if (!nameTaken(q, kind, fileName))
        return fileName;
    return paths::NumberedName(fileName).firstFree(
        [&](const QString &candidate) { return !nameTaken(q, kind, candidate); });
}

namespace {

// Opens the file to import; false, after the message, when it cannot be read.
bool openForImport(Questionnaire &q, QFile &file, const QString &path)
{
    // Only a regular file, opened without waiting: a pipe would block the program for ever.
    QString error;
    if (openRegularFile(file, file.fileName(), &error))
        return true;
    q.prompter().beep();
    q.prompter().message(MessageIcon::Warning, productName(),
                         QStringLiteral("Le fichier ") + path +
                             QStringLiteral(" ne peut pas être ouvert : ") + error);
    return false;
}

struct ImportedResource
{
    QString fileName;
    MediaKind kind;
};

} // namespace

ImportKind importKindOf(const QString &path)
{
    if (path.endsWith(QStringLiteral(".gift"), Qt::CaseInsensitive))
        return ImportKind::Gift;
    // Compares three characters without the dot, in any letter case. ".gift" is tested before this
    // because its last three would be "IFT".
    const QString end = path.right(3).toUpper();
    if (end == u"XML")
        return ImportKind::MoodleXml;
    if (end == u"TXT")
        return ImportKind::Text;
    if (end == u"KVF")
        return ImportKind::Questionnaire;
    return ImportKind::None;
}

QStringList importedTextLines(QByteArrayView bytes)
{
    // Linux editors write UTF-8; the suite's own files are code page 1252.
    QString text = decodeUserText(bytes);
    // Control characters other than tabs and line ends belong to no question.
    text.removeIf(
        [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; });
    // CR LF, LF or CR end a line; the last line end adds no empty line.
    QStringList lines;
    // `start` is the first character of the line being collected. "a\r\n\nb" gives "a", "" and
    // "b": CR LF counts once, and the second LF ends an empty line.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool importText(Questionnaire &q, const QString &path)
{
    QFile file(paths::resolveCaseInsensitive(path));
    if (!openForImport(q, file, path))
        return false;
    const QStringList lines = importedTextLines(file.readAll());
    enum class Format { Tabs, TwoLines, ThreeLines };
    // The first lines decide for the whole file. A tab in line one means a question and answer on
    // each line; an empty third line means question, answer, blank, so "Q1", "A1", "", "Q2", "A2"
    // advances by three. Anything else is read in pairs. value(0) keeps an empty file from being
    // indexed out of range.
    Format format = Format::TwoLines;
    if (lines.value(0).contains(u'\t'))
        format = Format::Tabs;
    else if (lines.size() > 2 && lines[2].isEmpty())
        format = Format::ThreeLines;
    Theme &theme = q.themes[q.currentTheme];
    for (qsizetype at = 0; at < lines.size();) {
        // Tested before each row and only while lines remain, so a file that exactly fills the
        // theme brings no warning.
        if (theme.rowCount >= kImportRowLimit) {
            q.prompter().beep();
            q.prompter().message(MessageIcon::Warning, productName(),
                                 QStringLiteral("Ce fichier contient trop de questions : les "
                                                "dernières ne seront pas importées."));
            return true;
        }
        const QString &line = lines[at];
        switch (format) {
        case Format::Tabs: {
            // Only the first tab splits: "a\tb\tc" gives the question "a" and the answer "b\tc".
            const qsizetype tab = line.indexOf(u'\t');
            addTextRow(theme, tab < 0 ? line : line.left(tab),
                       tab < 0 ? QString() : line.mid(tab + 1));
            at += 1;
            break;
        }
        case Format::TwoLines:
            // value() yields an empty answer when the file ends after a question.
            addTextRow(theme, line, lines.value(at + 1));
            at += 2;
            break;
        case Format::ThreeLines:
            addTextRow(theme, line, lines.value(at + 1));
            at += 3;
            break;
        }
    }
    return true;
}

bool importQuestionnaire(Questionnaire &q, const QString &path)
{
    QFile file(paths::resolveCaseInsensitive(path));
    if (!openForImport(q, file, path))
        return false;
    Prompter &prompter = q.prompter();
    LineReader in(&file);
    const QString product = in.next();
    const QString version = in.next();
    if (classifyFile(product, version) == FileKind::Foreign) {
        prompter.message(MessageIcon::Warning, productName(),
                         QStringLiteral("Ce fichier n'a pas été créé avec Kavelio ou la version de "
                                        "Kavelio que vous utilisez doit être mise à jour."));
        return false;
    }
    const FileLayout &fileLayout = layoutForVersion(versionNumber(version));

    // The whole file is read and checked before anything is added, so that a damaged file
    // leaves the open questionnaire as it was.
    const QString damaged = QStringLiteral("Le fichier ") + path +
                            QStringLiteral(" est endommagé : il ne peut pas être importé.");
    const auto refuse = [&] {
        prompter.beep();
        prompter.message(MessageIcon::Warning, productName(), damaged);
        return false;
    };
    // Kept as doubles until the range is checked, since converting a value too large for int is
    // undefined. Both are last indexes, not counts: 0 still means one block to read.
    double lastTheme = numberline::read(in.next());
    double lastResource = numberline::read(in.next());
    if (lastTheme < 0 || lastTheme > kThemeSlots - 1 || lastResource < 0 ||
        lastResource > kResourceSlots - 1)
        return refuse();
    // The two header lines just read are not skipped again.
    if (!in.skip(int(fileLayout.header.size()) - 2))
        return refuse();

    struct ImportedTheme
    {
        Theme theme;
        quint8 printSelected = 0;
        quint8 standaloneSelected = 0;
    };
    std::vector<ImportedTheme> themes;
    // A file that ends early is accepted with the themes read so far, the unfinished one included;
    // a bad row count refuses it all.
    for (int t = 0; t <= int(lastTheme) && !in.atEnd(); ++t) {
        ImportedTheme imported;
        const BlockRead read = readThemeBlock(in, fileLayout.blocks, imported.theme,
                                              imported.printSelected, imported.standaloneSelected);
        if (read == BlockRead::TooManyRows || read == BlockRead::NegativeRows)
            return refuse();
        themes.push_back(std::move(imported));
        if (read == BlockRead::EndOfFile)
            break;
    }
    std::vector<ImportedResource> resources;
    for (int i = 0; i <= int(lastResource) && !in.atEnd(); ++i) {
        ImportedResource resource;
        resource.fileName = in.next();
        if (!resource.fileName.isEmpty() && !paths::isFileName(resource.fileName))
            return refuse(); // a name that could reach outside the questionnaire's folders
        in.next();           // the display name is made again from the file name
        qint32 kind = 0;
        numberline::readInto(in.next(), kind);
        resource.kind = mediaKindFromNumber(kind);
        resources.push_back(resource);
    }

    // Taken before any resource is added, as addResource() comes later. With 5 resources already
    // present, an imported reference to 2 becomes 7; left(4) keeps the prefix before the number.
    const int offset = q.lastResource;
    for (ImportedTheme &imported : themes) {
        // This ends only the theme loop; the resources are still added below.
        if (q.lastTheme >= kMaxThemes - 1) {
            prompter.beep();
            prompter.message(MessageIcon::Warning, productName(),
                             QStringLiteral("Il y a trop de thèmes dans ce questionnaire.\r\n"
                                            "Les derniers ne pourront pas être importés."));
            break;
        }
        ++q.lastTheme;
        Theme &slot = q.themes[q.lastTheme];
        slot = std::move(imported.theme);
        q.printSelected[q.lastTheme] = imported.printSelected;
        q.standaloneSelected[q.lastTheme] = imported.standaloneSelected;
        for (int r = 0; r <= slot.rowCount; ++r) {
            QuestionRow &row = slot.rows[r];
            for (QString *cell : {&row.question, &row.answer, &row.wrongAnswer1, &row.wrongAnswer2,
                                  &row.reserved, &row.comment})
                if (isMediaReference(*cell))
                    *cell = cell->left(4) + numberline::signForm(static_cast<long long>(
                                                mediaReferenceIndex(*cell) + offset));
        }
    }

    const QString sourceFolder = paths::folder(QFileInfo(path).absoluteFilePath());
    // The free name is worked out separately for each resource, right before it is added, so that
    // the check runs against the questionnaire as it then stands.
    for (const ImportedResource &resource : resources) {
        if (q.lastResource > kImportResourceLimit) {
            prompter.beep();
            prompter.message(MessageIcon::Warning, productName(),
                             QStringLiteral("Il y a trop de ressources dans ce questionnaire.\r\n"
                                            "Les dernières ne seront pas importées."));
            break;
        }
        if (displayNameOf(resource.fileName).isEmpty())
            continue; // the empty slot 0, or a name addResource would refuse
        q.addResource(sourceFolder + kindFolder(resource.kind) + resource.fileName, resource.kind,
                      freeMediaFileName(q, resource.kind, resource.fileName));
    }
    q.modified = true;
    return true;
}

} // namespace kv
