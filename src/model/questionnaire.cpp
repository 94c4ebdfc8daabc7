/*
 * Keeps the open questionnaire's tables consistent and manages the temporary folder behind its new
 * media. Themes and resources fill fixed tables up to a last used index, and cells refer to
 * resources by number, so deleting a resource also rewrites cells. Added files are copied into the
 * work folder, and resourcePath picks that folder or the saved file's folder for each entry. The
 * work folder must exist before media are added, since its path is put in front of every copy. A
 * file holding the process number lets a later start recognise folders left behind.
 */
#include "model/questionnaire.h"

#include "core/numberline.h"
#include "core/paths.h"
#include "core/safesave.h"
#include "model/defaulttexts.h"
#include "platform/prompter.h"
#include "richtext/rtfreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

// Built on first use and kept until the program ends, so the reference handed out stays valid.
SilentPrompter &silentPrompter()
{
    static SilentPrompter prompter;
    return prompter;
}

// `numerator / denominator` rounded half to even to one decimal, written as "2.5" or "3".
QString oneDecimal(long long numerator, long long denominator)
{
    // Works in whole tenths, so no floating point error can upset a tie; the denominator must not
    // be zero. For 7 / 4, 70 / 4 gives 17 remainder 2, a tie on an odd 17, hence "1.8". For 9 / 4,
    // 22 remainder 2 is a tie on an even 22, hence "2.2".
    const long long tenths = numerator * 10 / denominator;
    const long long remainder = numerator * 10 % denominator;
    long long rounded = tenths;
    if (remainder * 2 > denominator || (remainder * 2 == denominator && tenths % 2 != 0))
        ++rounded;
    QString text = QString::number(rounded / 10);
    if (rounded % 10 != 0)
        text += u'.' + QString::number(rounded % 10);
    return text;
}

// Deletes the files directly in `folder`, and links without following them.
void removeFilesIn(const QString &folder)
{
    // Hidden and System bring in dot files and links whose target is gone; any of them left behind
    // would make the later rmdir fail.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        if (entry.isSymLink() || entry.isFile())
            QFile::remove(entry.filePath());
}

} // namespace

// Fills the three texts that the member initializers leave empty, so assigning a fresh object in
// resetToDefaults restores them too.
QuestionnaireSettings::QuestionnaireSettings()
{
    print.statementText = defaults::statementText();
    web.webWelcomeText = defaults::webWelcomeText();
    exe.helpText = defaults::helpText();
}

Questionnaire::Questionnaire()
{
    printSelected.fill(0);
    printSelected[0] = 255;
    standaloneSelected.fill(1);
    themes[0].questionHeader = QStringLiteral("Questions");
    themes[0].answerHeader = QStringLiteral("Réponses");
    themes[0].rows[0].rowHeight = kDefaultRowHeight;
}

Questionnaire::~Questionnaire() = default;

// Callers can show a message without testing for null, because a missing prompter is replaced by
// the silent one.
Prompter &Questionnaire::prompter() const
{
    return context.prompter ? *context.prompter : silentPrompter();
}

// Leaves workFolder and context alone: they belong to the run, not to the questionnaire.
void Questionnaire::resetToDefaults()
{
    undoHistory.clear();
    mediaFolder.clear();
    title.clear();
    settings = QuestionnaireSettings();

    // This loop and the one over resources are bounded by the old last indices, so both must run
    // before those are zeroed below.
    for (int t = 1; t <= lastTheme && t < kThemeSlots; ++t)
        printSelected[t] = 0;
    printSelected[0] = 255;
    standaloneSelected.fill(1);

    for (Theme &theme : themes) {
        theme.name.clear();
        theme.questionLabel.clear();
        theme.inverseQuestionLabel.clear();
        theme.questionHeader.clear();
        theme.answerHeader.clear();
        // Every row empty again, at the default height, without decoding rows still waiting in
        // their file.
        theme.rows.clear(kDefaultRowHeight);
        theme.rowCount = 0;
    }
    for (int i = 0; i <= lastResource && i < kResourceSlots; ++i)
        resources[i] = MediaResource{};

    themes[0].questionHeader = QStringLiteral("Questions");
    themes[0].answerHeader = QStringLiteral("Réponses");
    lastTheme = 0;
    lastResource = 0;
    // The old paths stay in pendingDeletions, but with the count at 0 they are out of use.
    lastPendingDeletion = 0;
    currentTheme = 0;
    modified = false;
    filePath.clear();
    hold.release();
}

void Questionnaire::makeBlank()
{
    resetToDefaults();
    themes[0].name = QStringLiteral("Examen");
    themes[0].questionLabel = QStringLiteral("Tapez votre question ici");
    themes[0].inverseQuestionLabel = QStringLiteral("Tapez la question inverse ici");
    // Must follow the reset, which empties mediaFolder. Until a file is saved or opened, both
    // folders that resourcePath chooses from are then the work folder.
    mediaFolder = workFolder;
}

bool Questionnaire::addTheme(const QString &name, const QString &questionLabel,
                             const QString &inverseQuestionLabel)
{
    // lastTheme is an index: at 49 there are already 50 themes, so the next one is refused.
    if (lastTheme >= kMaxThemes - 1) {
        prompter().message(
            MessageIcon::Warning, QStringLiteral("Ajouter un thème"),
            QStringLiteral("Vous avez atteint la limite maximale du nombre de thèmes.\r\n"
                           "Kavelio peut supporter jusqu'à 50 thèmes au maximum.\r\n\r\n"
                           "Supprimer des thèmes existants ou créer un nouveau "
                           "questionnaire."));
        return false;
    }
    ++lastTheme;
    printSelected[lastTheme] = 1;
    standaloneSelected[lastTheme] = 1;
    Theme &theme = themes[lastTheme];
    theme.name = name;
    theme.questionLabel = questionLabel;
    theme.inverseQuestionLabel = inverseQuestionLabel;
    theme.rowCount = 0;
    theme.questionHeader = QStringLiteral("Questions");
    theme.answerHeader = QStringLiteral("Réponses");
    // Rows start here with height 0, the unset value, whereas resetToDefaults gives them the
    // default height outright.
    theme.rows.clear();
    modified = true;
    return true;
}

void Questionnaire::deleteTheme(int index)
{
    if (index < 0 || index > lastTheme)
        return;
    for (int t = index; t < lastTheme; ++t)
        themes[t] = themes[t + 1];
    // The slot just past the end keeps its old contents; addTheme overwrites every field when it
    // takes the slot again.
    --lastTheme;
    modified = true;
}

int Questionnaire::addResource(const QString &sourcePath, MediaKind kind, const QString &storedName)
{
    const QString fileName = storedName.isEmpty() ? paths::fileName(sourcePath) : storedName;
    const QString baseName = displayNameOf(fileName);
    // Refuses before anything is changed. A name such as ".jpg" has an empty base name, and index
    // 500 is the last slot. 0 can mean failure because slot 0 never holds a file.
    if (baseName.isEmpty() || lastResource >= kResourceSlots - 1)
        return 0;
    ++lastResource;
    MediaResource &resource = resources[lastResource];
    resource.fileName = fileName;
    resource.displayName = baseName;
    resource.kind = kind;
    // Sends resourcePath to the work folder, where the copy below is put.
    resource.isNew = true;
    // A failed copy leaves the entry without its file, as a missing file would: an imported
    // questionnaire's references count on every entry. The media library checks the copy.
    QDir().mkpath(workFolder + kindFolderName(kind));
    static_cast<void>(copyFileAtomically(paths::resolveCaseInsensitive(sourcePath),
                                         workFolder + kindFolder(kind) + fileName));
    modified = true;
    return lastResource;
}

void Questionnaire::deleteResource(int index)
{
    if (index < 1 || index > lastResource)
        return;
    // The path has to be taken now, while the entry is still at this index. The file itself is not
    // deleted here.
    if (lastPendingDeletion < kResourceSlots - 1) {
        ++lastPendingDeletion;
        pendingDeletions[lastPendingDeletion] = resourcePath(index);
    }
    // Deleting resource 5 empties a cell "$@%05", turns "$@%012" into a reference to 11 and leaves
    // "$@%03" as it is. Visiting the cells also loads the rows of themes still waiting in their
    // file.
    forEachCell([index](QString &cell) {
        if (!isMediaReference(cell))
            return;
        const int n = mediaReferenceIndex(cell);
        if (n == index)
            cell.clear();
        else if (n > index)
            cell = cell.left(4) + numberline::signForm(static_cast<long long>(n - 1));
    });
    // Closes the gap so that the table agrees with the renumbered cells, then blanks the freed
    // last slot.
    for (int i = index; i < lastResource; ++i)
        resources[i] = resources[i + 1];
    resources[lastResource] = MediaResource{};
    --lastResource;
    modified = true;
}

// Being last, the entry leaves no gap, so no cell or other entry needs renumbering. The file is
// not noted in pendingDeletions.
void Questionnaire::removeLastResource()
{
    if (lastResource < 1)
        return;
    resources[lastResource] = MediaResource{};
    --lastResource;
}

QString Questionnaire::resourcePath(int index) const
{
    // The check covers the whole table, not just the entries in use; a blank slot gives a folder
    // path without a file name.
    if (index < 0 || index >= kResourceSlots)
        return {};
    const MediaResource &resource = resources[index];
    return (resource.isNew ? workFolder : mediaFolder) + kindFolder(resource.kind) +
           resource.fileName;
}

namespace {

// Written by createWorkFolder and looked for by removeStaleWorkFolders, so both must use the same
// name.
const QString kOwnerFile = QStringLiteral("kavelio.pid");

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A folder of this user's that nobody else may enter or write to.
bool isPrivateFolder(const QString &folder)
{
    // lstat describes a link itself, so a link to a folder fails the directory test. The mask 077
    // rejects any group or other permission: 0700 passes, 0750 does not.
    struct stat info = {};
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Removes the work folder `folder` ("…/KV3/"): the files of its media folders, its own files and
// the folders themselves, never following a link.
void removeWorkFolderAt(const QString &folder)
{
    // A path ending in a slash names a link's target rather than the link, so slashes go before
    // the link test.
    QString path = folder;
    while (path.endsWith(u'/'))
        path.chop(1);
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return;
    const QDir root(path);
    for (const MediaKind kind : kAllMediaKinds) {
        const QFileInfo sub(root.filePath(kindFolderName(kind)));
        if (!sub.isDir() || sub.isSymLink())
            continue;
        removeFilesIn(sub.filePath());
        // rmdir removes only an empty folder, so the files go first. An unexpected subfolder
        // stays, and keeps its parents in place.
        root.rmdir(kindFolderName(kind));
    }
    removeFilesIn(path);
    QDir().rmdir(path);
}

} // namespace

QString Questionnaire::workFolderBase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return withSlash(runtime);
    return withSlash(QDir::tempPath());
}

// A folder goes only if kill with signal 0, which sends nothing, fails with ESRCH. Another error
// such as EPERM means the process exists. The number must be positive, since 0 and negative values
// address process groups.
void Questionnaire::removeStaleWorkFolders()
{
    // "KV-" and six letters; "KV<n>" is what earlier versions made.
    static const QRegularExpression kWorkFolder(QStringLiteral("^KV(\\d+|-[A-Za-z0-9]{6})$"));
    // Both places are searched because an earlier run may have had no usable runtime folder; they
    // can also be the same one.
    QStringList bases{workFolderBase(), withSlash(QDir::tempPath())};
    bases.removeDuplicates();
    for (const QString &base : bases) {
        const QFileInfoList entries =
            QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo &entry : entries) {
            if (!kWorkFolder.match(entry.fileName()).hasMatch() || entry.isSymLink() ||
                entry.ownerId() != ::geteuid())
                continue;
            QFile owner(entry.filePath() + u'/' + kOwnerFile);
            if (QFileInfo(owner.fileName()).isSymLink() || !owner.open(QIODevice::ReadOnly))
                continue; // not one this suite marked: left alone
            bool read = false;
            const qint64 pid = owner.read(32).trimmed().toLongLong(&read);
            owner.close();
            // A process that no longer exists left it behind (killed, or its machine stopped).
            if (read && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                removeWorkFolderAt(entry.filePath());
        }
    }
}

bool Questionnaire::createWorkFolder()
{
    // mkdtemp makes the folder 0700 under a name nobody can guess, and tries other names as long
    // as the ones it draws are taken.
    QByteArray pattern = QFile::encodeName(workFolderBase() + QStringLiteral("KV-XXXXXX"));
    // mkdtemp replaces the six X characters inside the buffer, so pattern holds the real name
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        return false;
    const QString candidate = QFile::decodeName(pattern) + u'/';
    for (const MediaKind kind : kAllMediaKinds)
        if (!QDir().mkdir(candidate + kindFolderName(kind))) {
            removeWorkFolderAt(candidate);
            return false;
        }
    // Marks the folder as this run's, so that a later start can remove it if this process ends
    // without doing so.
    QFile owner(candidate + kOwnerFile);
    if (!owner.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        owner.write(QByteArray::number(qint64(::getpid()))) < 0) {
        owner.close();
        removeWorkFolderAt(candidate);
        return false;
    }
    // Set only once every step has succeeded; a failed call leaves the earlier value in place.
    workFolder = candidate;
    return true;
}

// workFolder keeps its value, so a second call finds no folder and does nothing.
void Questionnaire::removeWorkFolder()
{
    if (workFolder.isEmpty())
        return;
    // Only the folder this run created is touched; a folder that has since been replaced by a
    // link to somewhere else is left alone.
    removeWorkFolderAt(workFolder);
}

QuestionnaireStatistics Questionnaire::statistics() const
{
    QuestionnaireStatistics stats;
    stats.themes = lastTheme + 1;
    stats.resources = lastResource;
    for (int t = 0; t <= lastTheme; ++t) {
        const Theme &theme = themes[t];
        // Includes the spare row at rowCount, with the slot limit as a second bound. The theme is
        // const here, so reading a row never written creates no slot.
        for (int r = 0; r <= theme.rowCount && r < kRowSlots; ++r) {
            const QuestionRow &row = theme.rows[r];
            if (!row.question.isEmpty() && !row.answer.isEmpty())
                ++stats.questions;
            // Counts references, not distinct files: one image used in two cells adds 2. Wrong
            // answers and comments are not looked at.
            stats.usedResources += isMediaReference(row.question) + isMediaReference(row.answer);
        }
    }
    stats.questionsPerTheme = oneDecimal(stats.questions, stats.themes);
    stats.resourcesPerTheme = oneDecimal(stats.usedResources, stats.themes);
    return stats;
}

// The first period decides, so "photo.v2.jpg" gives "photo".
QString displayNameOf(const QString &fileName)
{
    const qsizetype dot = fileName.indexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

bool isMediaReference(QStringView cell)
{
    return cell.startsWith(kMediaReferencePrefix);
}

// Does not test for the prefix, so ask isMediaReference first, as deleteResource does.
int mediaReferenceIndex(QStringView cell)
{
    int index = 0;
    numberline::readInto(cell.mid(qMin<qsizetype>(3, cell.size())), index);
    return index;
}

// The 0 is fixed, not padding: 5 gives "$@%05" and 12 gives "$@%012". deleteResource keeps these
// first four characters when it renumbers.
QString mediaReference(int index)
{
    return kMediaReferencePrefix.toString() + u'0' + QString::number(index);
}

QString plainText(QStringView cell)
{
    return rtf::isRichText(cell) ? rtf::plainText(cell) : cell.toString();
}

QString stripLineBreaks(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    // Removing a pair can join a CR and an LF that were apart; look again just before the cut.
    qsizetype from = 0;
    // In "a\r\r\n\nb" the pair at 2 goes first, leaving "a\r\nb"; the search resumes at 1, finds
    // the new pair and ends with "ab". A CR or LF on its own stays.
    for (;;) {
        const qsizetype at = text.indexOf(QStringLiteral("\r\n"), from);
        if (at < 0)
            return text;
        text.remove(at, 2);
        from = qMax<qsizetype>(0, at - 1);
    }
}

} // namespace kv
