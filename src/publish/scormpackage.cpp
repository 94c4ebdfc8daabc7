/*
 * Packs a questionnaire's web pages into a SCORM 1.2 zip that a learning platform can launch and
 * score. exportScormPackage has the pages written to a temporary folder, lists what is there,
 * builds the manifest from that list and copies the files into the zip, adding a script tag to the
 * pages. In the browser that script opens the session as it loads, then leaves window.KavelioFin
 * for the end of the quiz, called with the counts of right and wrong answers. The output is
 * committed only once the manifest, the script and the listed files have all been added.
 */
#include "publish/scormpackage.h"

#include "core/atomicfile.h"
#include "core/filebytes.h"
#include "core/paths.h"
#include "core/zipwriter.h"
#include "model/questionnaire.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QXmlStreamWriter>

namespace kv {
namespace {

// Looks for the platform's API as SCORM 1.2 says (the frames above, then the opener's), starts
// the session once per page and reports the end. Every call is guarded: a page outside any
// platform, or in a frame of another site, goes on as a plain page.
const char kScormScript[] =
    R"JS(// Kavelio: talks to the learning platform that shows these pages (SCORM 1.2).
(function () {
  function chercherDans(fenetre) {
    for (var essais = 0; fenetre && essais < 8; essais++) {
      try { if (fenetre.API) return fenetre.API; } catch (e) { return null; }
      if (!fenetre.parent || fenetre.parent === fenetre) break;
      fenetre = fenetre.parent;
    }
    return null;
  }
  function trouverApi() {
    var api = chercherDans(window);
    if (!api) {
      try { if (window.opener) api = chercherDans(window.opener); } catch (e) { api = null; }
    }
    return api;
  }
  var api = null;
  try { api = trouverApi(); } catch (e) { api = null; }
  function appel(nom, a, b) {
    if (!api) return '';
    try { return String(b === undefined ? api[nom](a) : api[nom](a, b)); } catch (e) { return ''; }
  }
  function memoire() {
    try { return window.sessionStorage; } catch (e) { return null; }
  }
  // The session starts once: every page of the package loads this script.
  if (api) {
    appel('LMSGetValue', 'cmi.core.lesson_status');
    if (appel('LMSGetLastError') === '301') appel('LMSInitialize', '');
    if (appel('LMSGetValue', 'cmi.core.lesson_status') === 'not attempted')
      appel('LMSSetValue', 'cmi.core.lesson_status', 'incomplete');
    var m = memoire();
    try { if (m && !m.getItem('kavelio-scorm-debut')) m.setItem('kavelio-scorm-debut', String(Date.now())); } catch (e) {}
  }
  function duree(ms) {
    var s = Math.max(0, Math.round(ms / 1000));
    var h = Math.floor(s / 3600), mn = Math.floor(s / 60) % 60, sec = s % 60;
    function deux(n) { return (n < 10 ? '0' : '') + n; }
    return (h < 1000 ? ('000' + h).slice(-4) : String(h)) + ':' + deux(mn) + ':' + deux(sec);
  }
  var signale = false;
  window.KavelioFin = function (bonnes, fausses) {
    if (!api || signale) return;
    signale = true;
    var total = bonnes + fausses;
    var score = total > 0 ? Math.round(bonnes / total * 100) : 0;
    appel('LMSSetValue', 'cmi.core.score.min', '0');
    appel('LMSSetValue', 'cmi.core.score.max', '100');
    appel('LMSSetValue', 'cmi.core.score.raw', String(score));
    var seuil = parseFloat(appel('LMSGetValue', 'cmi.student_data.mastery_score'));
    appel('LMSSetValue', 'cmi.core.lesson_status',
          isNaN(seuil) ? 'completed' : (score >= seuil ? 'passed' : 'failed'));
    var debut = NaN;
    var m = memoire();
    try { if (m) debut = parseInt(m.getItem('kavelio-scorm-debut'), 10); } catch (e) {}
    if (!isNaN(debut)) appel('LMSSetValue', 'cmi.core.session_time', duree(Date.now() - debut));
    appel('LMSSetValue', 'cmi.core.exit', '');
    appel('LMSCommit', '');
    appel('LMSFinish', '');
    try { if (m) m.removeItem('kavelio-scorm-debut'); } catch (e) {}
  };
})();
)JS";

// Describes one organisation with one item, which points to one resource whose href is the launch
// page. `launch` and `files` are relative to the root of the package and must match the names of
// the zip entries.
QByteArray manifest(const Questionnaire &q, const QString &launch, const QStringList &files,
                    int masteryScore)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("manifest"));
    // A new UUID makes two exports of the same questionnaire distinct packages. The prefix also
    // matters: an XML ID cannot begin with a digit, and a bare UUID may.
    xml.writeAttribute(QStringLiteral("identifier"),
                       QStringLiteral("kavelio-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // Both namespaces are declared while the root's start tag is still open, so they hold for the
    // whole document. Later calls that give the adlcp address then get this prefix instead of a
    // generated one.
    xml.writeDefaultNamespace(QStringLiteral("http://www.imsproject.org/xsd/imscp_rootv1p1p2"));
    xml.writeNamespace(QStringLiteral("http://www.adlnet.org/xsd/adlcp_rootv1p2"),
                       QStringLiteral("adlcp"));
    xml.writeStartElement(QStringLiteral("metadata"));
    xml.writeTextElement(QStringLiteral("schema"), QStringLiteral("ADL SCORM"));
    xml.writeTextElement(QStringLiteral("schemaversion"), QStringLiteral("1.2"));
    xml.writeEndElement();
    const QString title = q.title.isEmpty() ? QStringLiteral("Questionnaire") : q.title;
    xml.writeStartElement(QStringLiteral("organizations"));
    // Must equal the identifier of the organization element below, just as the item's
    // identifierref must equal the resource's identifier.
    xml.writeAttribute(QStringLiteral("default"), QStringLiteral("kavelio-organisation"));
    xml.writeStartElement(QStringLiteral("organization"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("kavelio-organisation"));
    xml.writeTextElement(QStringLiteral("title"), title);
    xml.writeStartElement(QStringLiteral("item"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("kavelio-questionnaire"));
    xml.writeAttribute(QStringLiteral("identifierref"), QStringLiteral("kavelio-pages"));
    xml.writeAttribute(QStringLiteral("isvisible"), QStringLiteral("true"));
    xml.writeTextElement(QStringLiteral("title"), title);
    // A negative score leaves the element out. If the platform then gives no number, the script
    // reports "completed" instead of passed or failed. With 80 here, 7 right and 3 wrong answers
    // give 70, so "failed".
    if (masteryScore >= 0)
        xml.writeTextElement(QStringLiteral("http://www.adlnet.org/xsd/adlcp_rootv1p2"),
                             QStringLiteral("masteryscore"), QString::number(masteryScore));
    // Closes item, organization and organizations, because resources must be a direct child of
    // manifest.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("resources"));
    xml.writeStartElement(QStringLiteral("resource"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("kavelio-pages"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("webcontent"));
    // "sco" announces content that calls the platform's API; an "asset" would be shown without a
    // session.
    xml.writeAttribute(QStringLiteral("http://www.adlnet.org/xsd/adlcp_rootv1p2"),
                       QStringLiteral("scormtype"), QStringLiteral("sco"));
    xml.writeAttribute(QStringLiteral("href"), launch);
    for (const QString &file : files) {
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("href"), file);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// A page that loads the platform script before its own.
QByteArray withScormScript(QByteArray page)
{
    const QByteArray tag = QByteArrayLiteral("<script type=\"text/javascript\" src=\"") +
                           kScormScriptName.toString().toLatin1() +
                           QByteArrayLiteral("\"></script>\r\n");
    // Scripts without async or defer run in document order, so standing before the first one makes
    // window.KavelioFin available to the page's own code. A page with no script gets the tag at
    // the end of its head; one with neither is returned unchanged.
    const qsizetype at = page.indexOf("<script");
    if (at >= 0)
        page.insert(at, tag);
    else if (const qsizetype head = page.indexOf("</head>"); head >= 0)
        page.insert(head, tag);
    return page;
}

} // namespace

ScormExport exportScormPackage(const Questionnaire &q, const QString &zipPath,
                               const QString &programFolder, RandomSource &random, int masteryScore)
{
    ScormExport result;
    // The folder name is joined as it stands, so workFolder has to end with a separator. The
    // directory and its contents are deleted when `staging` goes out of scope, on every return, so
    // the files must be read before then.
    QTemporaryDir staging(q.workFolder + QStringLiteral("scorm-XXXXXX"));
    if (!staging.isValid()) {
        result.error = staging.errorString();
        return result;
    }
    const WebExport pages = exportWebPages(q, staging.path(), programFolder, random);
    // Copied before the status is looked at, so the caller receives the list even when the export
    // stops here.
    result.missing = pages.missing;
    if (pages.status == WebExport::Status::TooFewQuestions) {
        result.status = ScormExport::Status::TooFewQuestions;
        return result;
    }
    if (pages.status != WebExport::Status::Written) {
        result.error = pages.error;
        return result;
    }
    // Paths are taken from the folder that exportWebPages reports, which puts its contents at the
    // root of the zip whatever lies above it.
    const QDir root(pages.folder);
    QStringList files;
    // Hidden files are asked for explicitly, since the iterator would otherwise pass over them.
    for (QDirIterator it(pages.folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files.append(root.relativeFilePath(it.next()));
    // Directory iteration has no guaranteed order; sorting keeps the manifest and the entries in a
    // repeatable one.
    files.sort();
    QStringList pageNames;
    // Same relative form as in `files`, because the copying loop recognises pages by comparing
    // these strings.
    for (const QString &page : pages.pages)
        pageNames.append(root.relativeFilePath(page));
    // The script exists only in memory, not in the folder. It is listed for the manifest, and the
    // copying loop has to skip it.
    files.append(kScormScriptName.toString());

    AtomicFile out(zipPath);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = out.errorString();
        return result;
    }
    ZipWriter zip(out);
    bool written =
        zip.addFile(QStringLiteral("imsmanifest.xml"),
                    manifest(q, root.relativeFilePath(pages.firstPage), files, masteryScore)) &&
        zip.addFile(kScormScriptName.toString(), QByteArray(kScormScript));
    for (const QString &file : files) {
        // After a failed entry the remaining turns do nothing, so `written` stays false.
        if (!written || file == kScormScriptName)
            continue;
        QFile source(root.filePath(file));
        if (!openRegularFile(source, source.fileName(), &result.error)) {
            written = false;
            break;
        }
        // One whole file is held in memory at a time. Pages get the script tag; other files are
        // copied byte for byte.
        const QByteArray bytes = source.readAll();
        written = zip.addFile(file, pageNames.contains(file) ? withScormScript(bytes) : bytes);
    }
    // A zip ends with the directory of its entries, so this must follow the last addFile and
    // precede the commit.
    if (written)
        written = zip.finish();
    if (!written) {
        // A message left by a source file that would not open is kept; otherwise the zip writer's
        // is used.
        if (result.error.isEmpty())
            result.error = zip.errorString();
        out.cancelWriting();
        return result;
    }
    // The status becomes Written only after this succeeds, so a failed commit is not reported as a
    // finished package.
    if (!out.commit(&result.error))
        return result;
    result.status = ScormExport::Status::Written;
    return result;
}

} // namespace kv
