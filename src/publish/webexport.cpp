/*
 * Writes a questionnaire out as HTML, either as a set of linked question pages with their media or
 * as a single table of one theme. The page export draws the questions, makes the folder, copies
 * the pictures, groups the questions into pages and writes them, while media cells copy their own
 * files as the pages are built. One trail object is shared by these steps, and a page that cannot
 * be saved makes it remove what the export had newly created. Files that cannot be copied do not
 * stop the page export: their paths are listed in the result. The theme table works without a
 * trail and puts its images in a folder beside the page.
 */
#include "publish/webexport.h"

#include "core/cp1252.h"
#include "core/paths.h"
#include "core/product.h"
#include "core/safesave.h"
#include "core/writetarget.h"
#include "model/mediakind.h"
#include "model/questionnaire.h"
#include "publish/htmltext.h"
#include "publish/rtfhtml.h"
#include "publish/webpages.h"
#include "publish/webquestions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace kv {
namespace {

// Looked up under the program's "images" folder and copied into the export's. The sound and music
// links written by MediaCopier name play.gif and stop.gif directly, so those two must stay in the
// list.
const QStringList kInterfacePictures = {
    QStringLiteral("bas_gauche.gif"),  QStringLiteral("bas_droite.gif"),
    QStringLiteral("bord_gauche.gif"), QStringLiteral("bord_droite.gif"),
    QStringLiteral("droite.gif"),      QStringLiteral("fleche.gif"),
    QStringLiteral("gauche.gif"),      QStringLiteral("ligne2_h.gif"),
    QStringLiteral("ligne3_h.gif"),    QStringLiteral("logokv.gif"),
    QStringLiteral("play.gif"),        QStringLiteral("question.gif"),
    QStringLiteral("score.gif"),       QStringLiteral("stop.gif"),
    QStringLiteral("temps.gif"),
};

const QString kPlayerPage = QStringLiteral("https://www.microsoft.com/windows/windowsmedia/");

// What an export made that was not there before: a failed export removes it again, so that it
// leaves no folder of pictures without pages. Files it replaced stay replaced.
class ExportTrail
{
public:
    // Makes `folder` and the folders above it that are missing; false when it cannot.
    bool makeFolder(const QString &folder)
    {
        // Never through a folder link another user put on the way: the pages would land in a
        // folder of ours that it leads to.
        m_refusal = plantedLinkOnPath(folder);
        // The refusal text is set afresh on every call. It is empty after a plain failure, which
        // lets the caller tell that case from a refused link.
        if (!m_refusal.isEmpty())
            return false;
        // The missing folders must be listed before mkpath runs, because afterwards they all
        // exist. With only "/a" present, "/a/b/images" gives "/a/b" then "/a/b/images", outermost
        // first.
        QStringList missing;
        for (QString at = QDir::cleanPath(folder); !at.isEmpty() && !QFileInfo::exists(at);
             at = QFileInfo(at).path()) {
            missing.prepend(at);
            // A root is its own parent, so without this stop a root that does not exist, such as
            // an absent drive, would loop for ever.
            if (QFileInfo(at).path() == at)
                break;
        }
        if (!QDir().mkpath(folder))
            return false;
        // Recorded only once the folders are made. A later call for the same folder finds nothing
        // missing and adds nothing, so a folder is not listed twice.
        m_folders.append(missing);
        return true;
    }
    // Whether a file is at `path` now; call before writing it and pass the answer to wrote().
    static bool isThere(const QString &path) { return QFileInfo::exists(path); }
    void wrote(const QString &path, bool wasThere)
    {
        // A file that was there before is left out, so undo() never deletes it, even though its
        // content is now the new one.
        if (!wasThere)
            m_files.append(path);
    }
    void undo()
    {
        // Files go before folders, since rmdir fails on a folder that still holds something.
        // Folders then go in reverse order, so "/a/b/images" is removed before "/a/b".
        for (auto file = m_files.crbegin(); file != m_files.crend(); ++file)
            QFile::remove(*file);
        for (auto folder = m_folders.crbegin(); folder != m_folders.crend(); ++folder)
            QDir().rmdir(*folder); // only an empty folder goes
        // Emptying both lists makes a second undo() harmless: it finds nothing to remove.
        m_files.clear();
        m_folders.clear();
    }

    // Why the last folder could not be made, when a link on the way was refused.
    const QString &refusal() const { return m_refusal; }

private:
    QString m_refusal;
    QStringList m_folders; // from the outermost down
    QStringList m_files;
};

// Copies `source` into `folder` under its own name, unless a file of that name is there with the
// same size already. Returns the name, or empty when it could not be copied.
QString copyInto(const QString &source, const QString &folder, ExportTrail *trail = nullptr)
{
    const QFileInfo from(source);
    // A path that does not exist, or that is a folder, counts as not copied and leaves the target
    // folder unmade.
    if (!from.isFile())
        return {};
    if (trail)
        static_cast<void>(trail->makeFolder(folder));
    else if (plantedLinkOnPath(folder).isEmpty()) // never a folder made through such a link
        QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(from.fileName());
    const QFileInfo to(target);
    // A media file used by several questions is copied for the first one and found here for the
    // others. Nothing is recorded in this case, because this call created nothing.
    if (to.isFile() && to.size() == from.size())
        return from.fileName();
    // Asked before the copy: afterwards the file would be there either way, and a new one could no
    // longer be told from a replaced one.
    const bool wasThere = ExportTrail::isThere(target);
    if (!copyFileAtomically(source, target))
        return QString();
    // Without a trail, as in the theme table, the copied file is not remembered and stays in place
    // whatever follows.
    if (trail)
        trail->wrote(target, wasThere);
    return from.fileName();
}

QString pageBytesError(const QString &path, const QString &error)
{
    return QStringLiteral("Impossible d'écrire « %1 » : %2")
        .arg(QDir::toNativeSeparators(path), error);
}

// A media cell as a question page shows it, its file copied beside the pages.
class MediaCopier
{
public:
    MediaCopier(const Questionnaire &q, const QString &folder, QStringList &missing,
                ExportTrail &trail)
        : m_q(q), m_folder(folder), m_missing(missing), m_trail(trail)
    {
    }

    // Returns the HTML for a media cell, or an empty string when the cell is no media reference.
    // The file is copied while the page text is being built, so it is already on the trail when
    // the page is saved and goes too if that save fails. `name` is put unescaped into attributes
    // and script calls, so it must be a plain identifier.
    QString operator()(const QString &cell, const QString &name, bool linked) const
    {
        if (!isMediaReference(cell))
            return {};
        const int index = mediaReferenceIndex(cell);
        // The range is tested before the slot is read. A reference outside the slots, or to an
        // empty slot, is shown as its own text instead of a broken link.
        if (index < 0 || index >= kResourceSlots || m_q.resources[index].fileName.isEmpty())
            return html::text(plainText(cell));
        const MediaResource &resource = m_q.resources[index];
        const QString folderName = kindFolder(resource.kind); // "images/", "sons/"...
        const QString copied =
            copyInto(m_q.resourcePath(index), m_folder + u'/' + folderName, &m_trail);
        // The link is still written after a failed copy, and the page is kept. A file used by two
        // cells is listed twice.
        if (copied.isEmpty())
            m_missing.append(m_q.resourcePath(index));
        // Two steps in this order: the path is first made into a link, then the link is escaped
        // for use inside a quoted attribute.
        const QString link = html::attribute(html::linkPath(folderName + resource.fileName));
        const QString title = html::attribute(resource.displayName);
        switch (resource.kind) {
        case MediaKind::Image: {
            // A neutral description: the picture's name could give the answer away.
            const QString picture = QStringLiteral("<img src=\"") + link +
                                    QStringLiteral("\" alt=\"Image\" border=\"0\">");
            if (!linked)
                return picture;
            return QStringLiteral("<a href=\"") + link + QStringLiteral("\" target=\"_blank\">") +
                   picture + QStringLiteral("</a>");
        }
        // The embed and the audio element need different names, so the second adds a suffix: "s1"
        // gives "s1" and "s1_lecteur". The two links pass the bare name to PlaySound and
        // StopSound, which the page's script has to provide.
        case MediaKind::Sound:
            return QStringLiteral("<embed name=\"") + name + QStringLiteral("\" src=\"") + link +
                   QStringLiteral("\" hidden=\"true\" autostart=\"false\" loop=\"false\" "
                                  "style=\"display: none\">") +
                   QStringLiteral("<audio id=\"") + name + QStringLiteral("_lecteur\" src=\"") +
                   link + QStringLiteral("\" preload=\"none\" controls aria-label=\"") + title +
                   QStringLiteral("\"></audio> <a href=\"javascript:PlaySound('") + name +
                   QStringLiteral("','wav',false)\"><img src=\"images/play.gif\" alt=\"Écouter ") +
                   title + QStringLiteral("\" border=\"0\"></a> <a href=\"javascript:StopSound('") +
                   name + QStringLiteral("','wav')\"><img src=\"images/stop.gif\" alt=\"Arrêter ") +
                   title + QStringLiteral("\" border=\"0\"></a>");
        case MediaKind::Music:
            // Browsers do not play MIDI themselves: the link opens the file.
            return QStringLiteral("<embed name=\"") + name + QStringLiteral("\" src=\"") + link +
                   QStringLiteral("\" hidden=\"true\" autostart=\"false\" loop=\"false\" "
                                  "style=\"display: none\">") +
                   QStringLiteral("<a href=\"") + link +
                   QStringLiteral(
                       "\" target=\"_blank\"><img src=\"images/play.gif\" alt=\"Écouter ") +
                   title + QStringLiteral("\" border=\"0\"></a>");
        // Only old Internet Explorer versions read the object inside the conditional comment.
        // Other browsers take it for an ordinary comment and show the video element that follows
        // it.
        case MediaKind::Video:
            return QStringLiteral(
                       "<!--[if IE]><object classid=\"CLSID:6BF52A52-394A-11d3-B153-00C04F79FAA6\" "
                       "width=\"320\" height=\"290\"><param name=\"URL\" value=\"") +
                   link +
                   QStringLiteral(
                       "\"><param name=\"captioningID\" value=\"cc\"><param name=\"AutoStart\" "
                       "value=\"false\"><param name=\"AutoRewind\" value=\"true\"><embed src=\"") +
                   link +
                   QStringLiteral(
                       "\" type=\"application/x-mplayer2\" autostart=\"false\" pluginspage=\"") +
                   kPlayerPage + QStringLiteral("\"></object><![endif]--><video src=\"") + link +
                   QStringLiteral("\" controls preload=\"metadata\" width=\"320\" aria-label=\"") +
                   title + QStringLiteral("\"></video>");
        }
        // Reached only if the kind holds a value outside the four cases; the cell is then left
        // empty.
        return {};
    }

private:
    // The questionnaire, the list of missing files and the trail are held by reference, so they
    // must outlive the copier. This is also how the const call operator can still add to the list
    // and the trail.
    const Questionnaire &m_q;
    QString m_folder;
    QStringList &m_missing;
    ExportTrail &m_trail;
};

// Saves one page and records it. On failure it sets the status and the message and undoes the
// whole export, not just this page, so the caller has only to return the result.
bool writePage(const QString &path, const QString &html, WebExport &result, ExportTrail &trail)
{
    QString error;
    const bool wasThere = ExportTrail::isThere(path);
    // Characters outside the code page have to be turned into references while the text is still
    // Unicode, before it is encoded to single bytes.
    if (!saveFileAtomically(path, cp1252::encode(html::referencesOutsideCp1252(html)), &error)) {
        result.status = WebExport::Status::CannotWrite;
        result.error = pageBytesError(path, error);
        trail.undo();
        return false;
    }
    trail.wrote(path, wasThere);
    result.pages.append(path);
    return true;
}

} // namespace

QString tooFewQuestionsMessage()
{
    return QStringLiteral("Il n'y a pas assez de questions pour créer des pages Web. Augmenter le "
                          "nombre de questions par thème.");
}

// Draws the questions and writes the pages, returning what was written, what was missing and how
// it ended. The first page that fails ends the export at once, with the trail already undone by
// writePage.
WebExport exportWebPages(const Questionnaire &q, const QString &webFolder,
                         const QString &programFolder, RandomSource &random)
{
    WebExport result;
    // Drawn before anything touches the disk, so a questionnaire with too few questions leaves no
    // folder behind.
    const QList<WebQuestion> questions = drawWebQuestions(q, random);
    if (questions.isEmpty()) {
        result.status = WebExport::Status::TooFewQuestions;
        return result;
    }
    const WebOptions &web = q.settings.web;
    QString folder = webFolder;
    // The subfolder and page names are joined with a "/" of their own, so "site//" becomes "site".
    // The size test keeps a lone "/" from being cut to nothing.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    // The title names a folder: "..", a "/" or a control character cannot lead elsewhere.
    if (web.webUseSubfolder && !q.title.isEmpty())
        folder += u'/' + paths::safeFileName(q.title);
    result.folder = folder;
    ExportTrail trail;
    // Making "images" also makes the export folder above it, which the pages need before they can
    // be saved.
    if (!trail.makeFolder(folder + QStringLiteral("/images"))) {
        result.error =
            trail.refusal().isEmpty()
                ? pageBytesError(folder, QStringLiteral("le dossier ne peut pas être créé."))
                : trail.refusal();
        trail.undo();
        return result;
    }
    for (const QString &picture : kInterfacePictures)
        if (copyInto(programFolder + QStringLiteral("/images/") + picture,
                     folder + QStringLiteral("/images"), &trail)
                .isEmpty())
            result.missing.append(programFolder + QStringLiteral("/images/") + picture);

    // The two picture links below must be filled in before the first page is built, since the page
    // functions receive this object.
    webpages::Names names = webpages::pageNames(q);
    const auto copyPicture = [&](bool shown, const QString &path) {
        // A picture, and nothing else: the path comes from the questionnaire file.
        static const QStringList kPictures = {u"png"_qs, u"gif"_qs, u"jpg"_qs, u"jpeg"_qs,
                                              u"bmp"_qs};
        // The suffix is compared in lower case, so "LOGO.PNG" passes. A picture that is switched
        // off, has no path or has another suffix gives an empty link and is not reported as
        // missing.
        if (!shown || path.isEmpty() || !kPictures.contains(QFileInfo(path).suffix().toLower()))
            return QString();
        const QString copied = copyInto(path, folder + QStringLiteral("/images"), &trail);
        if (copied.isEmpty()) {
            result.missing.append(path);
            return QString();
        }
        return html::attribute(html::linkPath(QStringLiteral("images/") + copied));
    };
    names.logoLink = copyPicture(web.webLogo, web.webLogoPath);
    names.titleImageLink = copyPicture(web.webTitleImage, web.webTitleImagePath);
    const int count = int(questions.size());

    // The pages of questions: one per theme, or one per question for the word games.
    const ExamMode mode = webQuizMode(q);
    QList<QList<WebQuestion>> pages;
    for (const WebQuestion &question : questions) {
        const bool oneEach = mode == ExamMode::Hangman || mode == ExamMode::JumbledLetters;
        // Only neighbouring questions are compared. Themes 0, 0, 1 give pages of two questions and
        // one; in the word games the same three give three pages. Taking first() of the last page
        // is sound because a page receives its question right after it is added.
        if (oneEach || pages.isEmpty() || pages.last().first().entry.theme != question.entry.theme)
            pages.append(QList<WebQuestion>());
        pages.last().append(question);
    }

    const QString base = folder + u'/';
    // For this page and the three after it, an empty name means the page is not part of the
    // export, and it is skipped.
    if (!names.options.isEmpty() &&
        !writePage(base + names.options, webpages::optionsPage(q, names), result, trail))
        return result;
    if (!names.welcome.isEmpty() &&
        !writePage(base + names.welcome, webpages::welcomePage(q, names, count), result, trail))
        return result;
    if (!names.help.isEmpty() &&
        !writePage(base + names.help, webpages::helpPage(q), result, trail))
        return result;
    if (!names.results.isEmpty() &&
        !writePage(base + names.results, webpages::resultsPage(q, names, count), result, trail))
        return result;
    const MediaCopier media(q, folder, result.missing, trail);
    for (int number = 1; number <= pages.size(); ++number) {
        const bool last = number == pages.size();
        // Page numbers start at 1 and the list at 0. With three pages, page 1 leads to page 2, and
        // page 3 leads to the results page, or has an empty link when there is none.
        const QString next = last ? names.results : names.questionPage(number + 1);
        if (!writePage(
                base + names.questionPage(number),
                webpages::questionPage(q, number, pages[number - 1], next, last, names, media),
                result, trail))
            return result;
    }
    // The question pages of an earlier, longer export would be reached by nothing but would be
    // copied with the others: they go, now that the new pages are written.
    for (int number = int(pages.size()) + 1; QFileInfo(base + names.questionPage(number)).isFile();
         ++number)
        QFile::remove(base + names.questionPage(number));
    result.firstPage = base + names.first();
    // Lists the media folders found on disk, so one left by an earlier export into the same place
    // is included.
    for (const MediaKind kind : kAllMediaKinds)
        if (QFileInfo(folder + u'/' + kindFolderName(kind)).isDir())
            result.folders.append(kindFolderName(kind));
    // Set last, so a result that says Written has had its pages saved.
    result.status = WebExport::Status::Written;
    return result;
}

// Writes one theme as a single page holding a table, with images copied to a folder beside it.
// Returns false, with a message in `error` when one is given, if the theme does not exist or the
// page cannot be saved.
bool exportThemeTable(const Questionnaire &q, int theme, bool withComments, const QString &path,
                      QString *error)
{
    // Must come before the theme is read. The last theme number belongs to the questionnaire, so
    // it is also checked against the fixed number of slots.
    if (theme < 0 || theme > q.lastTheme || theme >= kThemeSlots) {
        if (error)
            *error = QStringLiteral("ce thème n'existe pas.");
        return false;
    }
    const Theme &t = q.themes[theme];
    const WebOptions &web = q.settings.web;
    const QString imagesFolder = QFileInfo(path).absolutePath() + QStringLiteral("/Images");
    const QString name = plainText(t.name);
    // Turns one cell into HTML: text is converted with or without its formatting as the option
    // says, an image is copied and shown, and other media become an icon followed by the display
    // name. A reference outside the slots gives an empty cell.
    const auto cell = [&](const QString &text) -> QString {
        if (!isMediaReference(text))
            return rtfToHtml(text, web.webFormatted);
        const int index = mediaReferenceIndex(text);
        if (index < 0 || index >= kResourceSlots)
            return QString();
        const MediaResource &resource = q.resources[index];
        if (resource.kind == MediaKind::Image) {
            const QString copied = copyInto(q.resourcePath(index), imagesFolder);
            return QStringLiteral("<img src=\"") +
                   html::attribute(html::linkPath(QStringLiteral("Images/") + copied)) +
                   QStringLiteral("\" alt=\"") + html::attribute(resource.displayName) +
                   QStringLiteral("\">");
        }
        const QString icon = resource.kind == MediaKind::Sound   ? QStringLiteral("Son.bmp")
                             : resource.kind == MediaKind::Music ? QStringLiteral("Musique.bmp")
                                                                 : QStringLiteral("Video.bmp");
        return QStringLiteral("<img src=\"Images/") + icon + QStringLiteral("\" alt=\"\"> ") +
               html::text(resource.displayName);
    };
    // Two columns share the width at 50% each; the comment column makes it three at 33%.
    const QString width = withComments ? QStringLiteral("33%") : QStringLiteral("50%");
    // Leaves the b, font and td tags open. Each use below adds its text and then closes them in
    // the reverse order.
    const QString headerCell =
        QStringLiteral("<td width=\"") + width +
        QStringLiteral("\" bgcolor=\"#99CCFF\"><b><font face=\"Arial\" size=\"2\">");
    // Browsers read a page labelled iso-8859-1 as code page 1252, which is what the bytes saved at
    // the end are.
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
            "content=\"text/html; charset=iso-8859-1\">\r\n<meta name=\"GENERATOR\" "
            "content=\"") +
        productName() + u' ' + productVersion() + QStringLiteral("\">\r\n<title>") +
        html::text(name) + QStringLiteral("</title>\r\n</head>\r\n");
    html += web.webTableTitle
                ? QStringLiteral("<body bgcolor=\"#FFFFFF\">\r\n<p align=\"center\"><b><font "
                                 "face=\"Arial\" size=\"4\">") +
                      html::text(name) + QStringLiteral("</font></b></p>\r\n")
                : QStringLiteral("<body>\r\n");
    html += QStringLiteral("<table width=\"100%\" border=\"0\">\r\n<tr>") + headerCell +
            rtfToHtml(t.questionHeader, false) + QStringLiteral("</font></b></td>") + headerCell +
            rtfToHtml(t.answerHeader, false) + QStringLiteral("</font></b></td>");
    if (withComments)
        html += headerCell + QStringLiteral("Commentaires</font></b></td>");
    html += QStringLiteral("</tr>\r\n");
    // The row count is also held to the number of slots, so a count that is too large cannot read
    // past the row array.
    for (int r = 0; r < t.rowCount && r < kRowSlots; ++r) {
        const QuestionRow &row = t.rows[r];
        html += QStringLiteral("<tr><td>") + cell(row.question) + QStringLiteral("</td><td>") +
                cell(row.answer) + QStringLiteral("</td>");
        if (withComments)
            html += QStringLiteral("<td>") + cell(row.comment) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\r\n");
    }
    html += QStringLiteral("</table>\r\n");
    if (web.webTableDate) {
        // The clock is read once, so the date and the time cannot fall on two sides of midnight.
        // The month name is French whatever the system's language.
        const QDateTime now = QDateTime::currentDateTime();
        html += QStringLiteral("<p align=\"left\"><font color=\"#808080\">Créé le ") +
                QLocale(QLocale::French).toString(now.date(), QStringLiteral("d MMMM yyyy")) +
                QStringLiteral(" à ") + now.toString(QStringLiteral("hh:mm")) +
                QStringLiteral("</font></p>\r\n");
    }
    html += QStringLiteral("</body>\r\n</html>\r\n");
    return saveFileAtomically(path, cp1252::encode(html::referencesOutsideCp1252(html)), error);
}

} // namespace kv
