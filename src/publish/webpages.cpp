/*
 * Builds the text of the quiz's web pages in memory; no file is written here. pageNames settles
 * the page names first, and an empty name means that page is not part of the quiz, so buttons lead
 * past it. Each page function composes a body, with a script where it needs one, and hands them to
 * page(), which adds the head, the common styles and the cookie functions. In the browser the
 * pages share state through cookies: the options page stores its choices there and the results
 * page reads the counts of right and wrong answers.
 */
#include "publish/webpages.h"

#include "core/product.h"
#include "core/webaddresses.h"
#include "exam/scoring.h"
#include "model/defaulttexts.h"
#include "model/questionnaire.h"
#include "publish/htmltext.h"
#include "publish/rtfhtml.h"
#include "publish/webscripts.h"

namespace kv::webpages {
namespace {

// Fills %1 in the common styles and in the styles that the welcome and results pages add.
const QString kFont = QStringLiteral("Verdana, Arial, Helvetica, sans-serif");

// The common styles, then each page's own. Colours are those of the original pages, darkened
// where they were too light to read on white.
// The common styles, then each page's own. The text colours are those of the original pages,
// moved away from the pages' background colour where they could not be read on it.
QString styles(unsigned background, const QString &own)
{
    // Worked out once because body, .Normal and .SousTitre share it; black is only the starting
    // colour.
    const QString text = html::colour(readableColour(0x000000, background));
    // `own` is added after arg() has run, so its percent signs are not taken for placeholders. It
    // must therefore arrive with its own values already filled in.
    return QStringLiteral("<style type=\"text/css\">\r\n"
                          "body { color: %3 }\r\n"
                          ".Titre { font-family: %1; font-size: 24px; color: %2; "
                          "font-weight: bold }\r\n"
                          ".Normal { font-family: %1; font-size: 12px; color: %3 }\r\n"
                          ".SousTitre { font-family: %1; font-size: 14px; color: %3 }\r\n"
                          "img { max-width: 100%; height: auto }\r\n"
                          "body, legend { overflow-wrap: anywhere; word-wrap: break-word }\r\n"
                          "legend { max-width: 100%; white-space: normal }\r\n"
                          "input, textarea, select { max-width: 100%; box-sizing: border-box }\r\n"
                          "fieldset { min-width: 0 }\r\n"
                          ".Annonce { position: absolute; left: -10000px; width: 1px; height: 1px; "
                          "overflow: hidden }\r\n")
               .arg(kFont, html::colour(readableColour(0x0033CC, background)), text) +
           own + QStringLiteral("</style>");
}

// The pages' colour as 0xRRGGBB (the option keeps it as red + green × 256 + blue × 65536).
unsigned pageBackground(const Questionnaire &q)
{
    // Swaps red and blue: 255 (red only) becomes 0xFF0000 and 16711680 (blue only) becomes
    // 0x0000FF, while green stays in the middle. The unsigned cast keeps the shifts well defined
    // for a negative option, and the masks drop anything above 24 bits.
    const quint32 value = quint32(q.settings.web.webBackColour);
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

// Only `title` is escaped here. The styles, script, onLoad and body go in as they are, so callers
// must pass finished text, and `onLoad` must hold no double quote because it sits inside a quoted
// attribute.
QString page(const Questionnaire &q, const QString &title, const QString &ownStyles,
             const QString &script, const QString &onLoad, const QString &body)
{
    // The page announces iso-8859-1, so the string must be turned into bytes that agree with it,
    // or the accented words are misread. This doctype gives no DTD address, which puts browsers in
    // quirks mode: changing it changes how tables and sizes are laid out.
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
        "<html lang=\"fr\">\r\n<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n");
    html += QStringLiteral("<meta name=\"GENERATOR\" content=\"") + productName() + u' ' +
            productVersion() + QStringLiteral("\">\r\n");
    // Without this, phones lay the page out at desktop width and the narrow-screen rule of the
    // question pages does not apply.
    html += QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, "
                           "initial-scale=1\">\r\n");
    html += QStringLiteral("<title>") + html::text(title) + QStringLiteral("</title>\r\n");
    html += styles(pageBackground(q), ownStyles) + QStringLiteral("\r\n");
    // The cookie functions come first and go into every page. The welcome page passes no script of
    // its own, yet its button calls AllerA, so that function has to come from here.
    html += QStringLiteral("<script type=\"text/javascript\">") + webscripts::cookies() + script +
            QStringLiteral("</script>\r\n");
    html += QStringLiteral("</head>\r\n<body bgcolor=\"") + html::colour(pageBackground(q)) + u'"';
    // The script stands in the head and is read before the body exists. Work that needs the form's
    // fields has to wait for onLoad.
    if (!onLoad.isEmpty())
        html += QStringLiteral(" onLoad=\"") + onLoad + u'"';
    html += QStringLiteral(">\r\n<main>\r\n") + body +
            QStringLiteral("\r\n</main>\r\n</body>\r\n</html>\r\n");
    return html;
}

// The logo, the link to the maker's site and the title (or its picture), as options say.
QString furniture(const Questionnaire &q, const Names &names, const QString &titleText)
{
    // pageNames leaves both picture links empty, so they must be set before the pages are built
    // for the pictures to show. They are inserted unchanged and must already suit an attribute.
    QString html;
    if (!names.logoLink.isEmpty())
        html += QStringLiteral("<img src=\"") + names.logoLink +
                QStringLiteral("\" align=\"right\" alt=\"\">\r\n");
    if (q.settings.web.webSiteLink)
        html += QStringLiteral("<a href=\"") + html::attribute(makerServer()) +
                QStringLiteral("\" target=\"_blank\"><img src=\"images/logokv.gif\" width=\"80\" "
                               "align=\"right\" border=\"0\" alt=\"Créez vous-même vos propres "
                               "questionnaires rapidement !\"></a>\r\n");
    // A title picture wins over the text, which then serves as its alternative text. Question
    // pages pass an empty title: they show the picture if there is one and otherwise get no
    // heading at all.
    if (!names.titleImageLink.isEmpty())
        html += QStringLiteral("<h1><img src=\"") + names.titleImageLink +
                QStringLiteral("\" alt=\"") + html::attribute(titleText) +
                QStringLiteral("\"></h1>\r\n");
    else if (!titleText.isEmpty())
        html += QStringLiteral("<h1 class=\"Titre\" align=\"center\">") + html::text(titleText) +
                QStringLiteral("</h1>\r\n");
    return html;
}

// The name, caption and action are inserted unescaped: captions come as HTML ("Suivant &gt;") and
// actions as attribute text, which goTo prepares. The type "button" keeps a click from submitting
// the form.
QString button(const QString &name, const QString &caption, const QString &onClick,
               bool disabled = false)
{
    return QStringLiteral("<input type=\"button\" name=\"") + name + QStringLiteral("\" value=\"") +
           caption + QStringLiteral("\" onClick=\"") + onClick + u'"' +
           (disabled ? QStringLiteral(" disabled") : QString()) + u'>';
}

// A button's way to `page`; going to the first question page from elsewhere starts a run.
QString goTo(const QString &page, const Names &names)
{
    // With an options page, the welcome page's button leads there without the flag, and the
    // options page's own script passes true when it leaves. Without one, the welcome button goes
    // straight to question page 1 and gets the flag here.
    const bool newRun = page == names.questionPage(1);
    // The order of the three conversions matters, because the browser undoes them from the outside
    // in: first the HTML attribute, then the script string, then the address. Swapping them would
    // break names with quotes, ampersands or spaces.
    return QStringLiteral("AllerA(") + html::attribute(html::scriptString(html::linkPath(page))) +
           (newRun ? QStringLiteral(", true)") : QStringLiteral(")"));
}

} // namespace

// Follows the order in which the visitor meets the pages. Question page 1 is the last resort
// because it depends on no option.
QString Names::first() const
{
    if (!welcome.isEmpty())
        return welcome;
    if (!options.isEmpty())
        return options;
    return questionPage(1);
}

// Fills only the base and the optional page names. Page functions test these names rather than the
// options, so a page and the buttons leading to it stay in step.
Names pageNames(const Questionnaire &q)
{
    const WebOptions &web = q.settings.web;
    Names names;
    // The name comes from the questionnaire file: a name that is no plain file name is not used.
    const QString typed = web.webPageName.trimmed();
    // Keeps the pages inside the chosen folder. "chapitre1" is used as typed; an empty name,
    // "../x", ".cache" or a name of 65 characters falls back to "quiz".
    const bool plainName = !typed.isEmpty() && !typed.startsWith(u'.') && !typed.contains(u'/') &&
                           !typed.contains(u'\\') && typed.size() <= 64;
    names.base = plainName ? typed : QStringLiteral("quiz");
    // With the base "quiz", the welcome page becomes "quiz_bienvenue.htm"; when the option is off,
    // the name stays empty. The help option works the other way round: it hides the page when set.
    if (web.webShowWelcome)
        names.welcome = names.base + QStringLiteral("_bienvenue.htm");
    if (web.webShowOptionsPage)
        names.options = names.base + QStringLiteral("_options.htm");
    if (!web.webHideHelp)
        names.help = names.base + QStringLiteral("_aide.htm");
    if (web.webShowResultsPage)
        names.results = names.base + QStringLiteral("_fin.htm");
    return names;
}

QString welcomePage(const Questionnaire &q, const Names &names, int questionCount)
{
    const WebOptions &web = q.settings.web;
    // Placeholders are replaced before the conversion to HTML, so an inserted title is converted
    // along with the text around it. The quiz type is held within 0 to 5 before the cast: a stored
    // 9 counts as 5 and a negative value as 0.
    const QString text = expandQuizPlaceholders(
        web.webWelcomeText.isEmpty() ? defaults::webWelcomeText() : web.webWelcomeText, q.title,
        ExamMode(qBound(0, int(web.webQuizType), 5)), questionCount);
    // Skips the options page when it has no name. goTo then sees question page 1 as the target and
    // starts the run from here.
    const QString next = names.options.isEmpty() ? names.questionPage(1) : names.options;
    const QString body =
        furniture(q, names, q.title) + QStringLiteral("<div class=\"Normal\">") +
        rtfToHtml(text, web.webFormatted, false, pageBackground(q)) +
        QStringLiteral("</div>\r\n<form name=\"Formulaire\">\r\n<p>") +
        button(QStringLiteral("Suivant"), QStringLiteral("Suivant &gt;"), goTo(next, names)) +
        QStringLiteral("</p>\r\n</form>");
    // The colours are adjusted to the background before they go into the styles, as page() does
    // not touch the values inside `ownStyles`.
    return page(q, q.title,
                QStringLiteral(".Rouge { color: %2 }\r\n.Quiz { font-family: %1; font-size: "
                               "16px; color: %3 }\r\n")
                    .arg(kFont, html::colour(readableColour(0xD00000, pageBackground(q))),
                         html::colour(readableColour(0x0066CC, pageBackground(q)))),
                QString(), QString(), body);
}

QString optionsPage(const Questionnaire &q, const Names &names)
{
    const WebOptions &web = q.settings.web;
    // parseInt takes leading digits, so "30s" gives 30 and an empty field gives NaN. With the
    // limit ticked, NaN, zero or a negative number shows the message and stays on the page; with
    // it unticked, NaN is stored as 0. The choices leave the page as cookies, so renaming one here
    // means renaming it wherever it is read. PremierePage is declared last but is only read on a
    // click, when it is set.
    const QString script = QStringLiteral(R"JS(
function PageSuivante() {
  var f = document.Formulaire;
  var secondes = parseInt(f.txtTempsLimite.value, 10);
  if (f.chkTempsLimite.checked && (isNaN(secondes) || secondes <= 0)) {
    alert('Vous devez spécifier un temps supérieur ou égal à une seconde !');
    f.txtTempsLimite.focus();
    return;
  }
  EnregistrerCookie('Temps limite', f.chkTempsLimite.checked ? 'true' : 'false');
  EnregistrerCookie('Secondes temps limite', isNaN(secondes) ? 0 : secondes);
  EnregistrerCookie('Mode entrainement', f.chkEntrainement.checked ? 'true' : 'false');
  AllerA(PremierePage, true);
}
var PremierePage = )JS") + html::scriptString(html::linkPath(names.questionPage(1))) +
                           QStringLiteral(";\r\n");
    // A disabled box still shows its default, and the script can still read it. The author's
    // setting is therefore stored in the cookies even when the visitor may not change it.
    const QString disabledTime = web.webOptionTimeLimit ? QString() : QStringLiteral(" disabled");
    const QString disabledTraining =
        web.webOptionTraining ? QString() : QStringLiteral(" disabled");
    QString body = furniture(q, names, QStringLiteral("Options du questionnaire"));
    // Pressing Enter in the time field submits the form. The handler treats that as a click on the
    // button, and "return false" keeps the browser from reloading the page.
    body += QStringLiteral("<p class=\"Normal\"><img src=\"images/fleche.gif\" alt=\"\"> "
                           "Sélectionnez les options du questionnaire puis cliquez sur <b>Suivant "
                           "&gt;</b> pour commencer.</p>\r\n"
                           "<form name=\"Formulaire\" onSubmit=\"PageSuivante(); return "
                           "false;\">\r\n<p class=\"Normal\">");
    // The visible label belongs to the number field, since its text ends just before it. The tick
    // box gets a second label, moved off the screen by .Annonce, so that screen readers can name
    // it too.
    body +=
        QStringLiteral("<input type=\"checkbox\" name=\"chkTempsLimite\" id=\"chkTempsLimite\"") +
        (web.webTimeLimitDefault ? QStringLiteral(" checked") : QString()) + disabledTime +
        QStringLiteral("> <label for=\"txtTempsLimite\">Temps limité en secondes :</label> "
                       "<input type=\"text\" name=\"txtTempsLimite\" id=\"txtTempsLimite\" "
                       "size=\"5\" inputmode=\"numeric\" value=\"") +
        QString::number(web.webTimeLimitSeconds) + u'"' + disabledTime +
        QStringLiteral(
            "><label for=\"chkTempsLimite\" class=\"Annonce\">Temps limité</label></p>\r\n");
    body += QStringLiteral("<p class=\"Normal\"><input type=\"checkbox\" name=\"chkEntrainement\" "
                           "id=\"chkEntrainement\"") +
            (web.webTrainingDefault ? QStringLiteral(" checked") : QString()) + disabledTraining +
            QStringLiteral("> <label for=\"chkEntrainement\">Afficher le bouton <b>Solutions</b> "
                           "(mode entraînement)</label></p>\r\n<p>") +
            button(QStringLiteral("Suivant"), QStringLiteral("Suivant &gt;"),
                   QStringLiteral("PageSuivante()")) +
            QStringLiteral("</p>\r\n</form>");
    return page(q, QStringLiteral("Options du questionnaire"), QString(), script, QString(), body);
}

QString helpPage(const Questionnaire &q)
{
    // The help text is the one of the program's own settings (`exe`), not a web option, with a
    // default when it is empty. Whether it is read as formatted text still follows the web option.
    const QString help =
        q.settings.exe.helpText.isEmpty() ? defaults::helpText() : q.settings.exe.helpText;
    const QString body =
        QStringLiteral("<h1 class=\"Titre\">Aide sur l'utilisation du questionnaire</h1>\r\n"
                       "<p class=\"Normal\"><img src=\"images/fleche.gif\" alt=\"\"> ") +
        rtfToHtml(help, q.settings.web.webFormatted, false, pageBackground(q)) +
        QStringLiteral("</p>\r\n<hr>\r\n<p class=\"Normal\"><a href=\"javascript:window.close()\">"
                       "Fermer cette fen&ecirc;tre</a></p>");
    // Opened by a quiz page, the window grows to show the whole text, within the screen.
    const QString script = QStringLiteral(R"JS(
function AjusterFenetre() {
  if (!window.opener) return;
  var page = document.documentElement;
  var manque = page.scrollHeight - window.innerHeight;
  var place = (screen.availHeight || 600) - window.outerHeight;
  if (manque > 0 && place > 0) {
    try { window.resizeBy(0, Math.min(manque + 8, place)); } catch (e) {}
  }
}
)JS");
    // The adjustment runs on load because the height is known only once the text is laid out. With
    // 900 pixels of text in a window of 600 inside and 680 outside, on a screen of 1080, 300 are
    // lacking and 400 are free: the window grows by 308. With 1200 pixels of text it grows by 400,
    // the free space.
    return page(q, QStringLiteral("Aide sur le questionnaire ") + q.title, QString(), script,
                QStringLiteral("AjusterFenetre()"), body);
}

QString resultsPage(const Questionnaire &q, const Names &names, int questionCount)
{
    const WebOptions &web = q.settings.web;
    // Unlike the welcome text, an empty text has no default here: the page then shows just its
    // heading, the score and the buttons.
    const QString text = expandQuizPlaceholders(
        web.webResultsText, q.title, ExamMode(qBound(0, int(web.webQuizType), 5)), questionCount);
    // A missing, unreadable or negative count is taken as 0, and with no answers the score is 0,
    // which avoids a division by zero. SignalerFin comes before the form test, so it is called
    // even when the score fields are left out. With 7 right and 2 wrong the score is 78, shown as
    // "78 %" or, worked out from that rounded value, "16 / 20".
    QString script = QStringLiteral(R"JS(
function DemarrePage() {
  var justes = parseInt(ObtenirCookie('Questions bonnes'), 10);
  var fausses = parseInt(ObtenirCookie('Questions fausses'), 10);
  if (isNaN(justes) || justes < 0) justes = 0;
  if (isNaN(fausses) || fausses < 0) fausses = 0;
  var score = justes + fausses > 0 ? Math.round(justes / (justes + fausses) * 100) : 0;
  SignalerFin(justes, fausses);
  var f = document.Formulaire;
  if (!f || !f.Score) return;
  f.Justes.value = justes;
  f.Fausses.value = fausses;
  f.Score.value = NoteSur20 ? Math.round(score / 100 * 20) + ' / 20' : score + ' %';
}
// A browser closes only the windows its pages opened: otherwise the page says so.
function Quitter() {
  window.close();
  setTimeout(function () {
    var zone = document.getElementById('Fin');
    if (zone) zone.textContent = 'Le questionnaire est terminé : vous pouvez fermer cette fenêtre.';
  }, 300);
}
)JS");
    // Only the value 0 gives a mark out of 20; any other value gives a percentage.
    script += QStringLiteral("var NoteSur20 = ") +
              (web.webScoreDisplay == 0 ? QStringLiteral("true") : QStringLiteral("false")) +
              QStringLiteral(";\r\n");
    QString body =
        QStringLiteral("<h1 class=\"Titre\">Questionnaire terminé</h1>\r\n<div class=\"Normal\">") +
        rtfToHtml(text, web.webFormatted, false, pageBackground(q)) + QStringLiteral("</div>\r\n");
    body += QStringLiteral("<form name=\"Formulaire\">\r\n");
    // The script finds these fields by name and takes a missing Score field as the sign that no
    // score is shown. Rename or remove them together.
    if (web.webShowScore)
        body += QStringLiteral(
            "<p class=\"Normal\"><label for=\"Justes\">Réponses justes :</label> <input "
            "type=\"text\" "
            "name=\"Justes\" id=\"Justes\" class=\"Juste\" size=\"5\" readonly "
            "tabindex=\"-1\"></p>\r\n"
            "<p class=\"Normal\"><label for=\"Fausses\">Réponses fausses :</label> <input "
            "type=\"text\" name=\"Fausses\" id=\"Fausses\" class=\"Faux\" size=\"5\" "
            "readonly tabindex=\"-1\"></p>\r\n"
            "<p class=\"Normal\"><label for=\"Score\">Score final :</label> <input type=\"text\" "
            "name=\"Score\" id=\"Score\" class=\"Score\" size=\"10\" readonly "
            "tabindex=\"-1\"></p>\r\n");
    QStringList buttons;
    if (web.webQuitButton)
        buttons += button(QStringLiteral("CmdQuitter"), QStringLiteral("Quitter"),
                          QStringLiteral("Quitter()"));
    // The target is question page 1, so goTo adds the flag that starts a new run.
    if (web.webRestartButton)
        buttons += button(QStringLiteral("CmdRecommencer"), QStringLiteral("Recommencer"),
                          goTo(names.questionPage(1), names));
    // Prefers the options page, so that the visitor can choose again before restarting. Without
    // one, first() gives the welcome page or, failing that, question page 1, which starts a new
    // run.
    if (web.webHomeButton)
        buttons += button(QStringLiteral("CmdPageAccueil"), QStringLiteral("Page d'accueil"),
                          goTo(names.options.isEmpty() ? names.first() : names.options, names));
    // Quitter() writes its message into the "Fin" paragraph. It is present and empty from the
    // start because screen readers announce changes to a live region that already exists.
    body += QStringLiteral("<p>") + buttons.join(u' ') +
            QStringLiteral(
                "</p>\r\n<p id=\"Fin\" class=\"Normal\" aria-live=\"polite\"></p>\r\n</form>");
    return page(q, q.title,
                QStringLiteral(".Score { font-family: %1; font-size: 18px }\r\n.Juste { color: "
                               "%2 }\r\n.Faux { color: %3 }\r\n")
                    .arg(kFont, html::colour(readableColour(0x007A00, pageBackground(q))),
                         html::colour(readableColour(0xCC0000, pageBackground(q)))),
                script, QStringLiteral("DemarrePage()"), body);
}

namespace {

// The values are joined as they are, so texts must already be quoted by html::scriptString. "1"
// and "0" give [1, 0], and an empty list gives [].
QString jsArray(const QStringList &values)
{
    return u'[' + values.join(QStringLiteral(", ")) + u']';
}

// The header: time left, score (or tries left) and the page number, in a frame of pictures.
QString header(ExamMode mode, int number, int questionCount)
{
    // The two word games count tries instead of points. questionPage makes the same test for its
    // buttons, so a new game mode has to be added in both places.
    const bool game = mode == ExamMode::Hangman || mode == ExamMode::JumbledLetters;
    // The question page's own styles set the padding of all cells to 0. The inline style overrides
    // that for the cells with text.
    const QString cell = QStringLiteral("<td class=\"Normal\" style=\"padding: 2px 6px\">");
    // The header is a form of its own, closed before the questions' form opens, since HTML forms
    // cannot be nested. Scripts must reach its fields through FormEnTete. The inner table's EnTete
    // class is what the narrow-screen rule acts on.
    QString html = QStringLiteral(
        "<form name=\"FormEnTete\" onSubmit=\"return false;\" autocomplete=\"off\">\r\n"
        "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" role=\"presentation\">\r\n"
        "<tr><td width=\"12\"><img src=\"images/bord_gauche.gif\" width=\"12\" height=\"12\" "
        "alt=\"\"></td>"
        "<td background=\"images/ligne2_h.gif\"></td>"
        "<td width=\"12\"><img src=\"images/bord_droite.gif\" width=\"12\" height=\"12\" "
        "alt=\"\"></td></tr>\r\n"
        "<tr><td background=\"images/gauche.gif\"></td><td bgcolor=\"#DFF1FF\">\r\n"
        "<table width=\"100%\" role=\"presentation\" class=\"EnTete\"><tr>\r\n");
    html += cell +
            QStringLiteral("<img src=\"images/temps.gif\" alt=\"\"> <label for=\"TempsTxt\">Temps "
                           "restant :</label> <input type=\"text\" name=\"TempsTxt\" "
                           "id=\"TempsTxt\" size=\"4\" readonly tabindex=\"-1\"></td>\r\n");
    // A Score field exists in both cases, hidden in the games, so a script can write to it without
    // knowing the mode.
    if (game)
        html += cell + QStringLiteral(
                           "<img src=\"images/score.gif\" alt=\"\"> <label for=\"Essais\">Essais "
                           "restants :</label> <input type=\"text\" name=\"Essais\" "
                           "id=\"Essais\" size=\"5\" readonly tabindex=\"-1\">"
                           "<input type=\"hidden\" name=\"Score\"></td>\r\n");
    else
        html += cell + QStringLiteral(
                           "<img src=\"images/score.gif\" alt=\"\"> <label for=\"Score\">Score :"
                           "</label> <input type=\"text\" name=\"Score\" id=\"Score\" "
                           "size=\"6\" readonly tabindex=\"-1\"></td>\r\n");
    // The number is that of the page, while the plural depends on how many questions the page
    // holds: page 3 with five questions reads "Questions 3".
    html += cell + QStringLiteral("<img src=\"images/question.gif\" alt=\"\"> ") +
            (questionCount > 1 ? QStringLiteral("Questions") : QStringLiteral("Question")) + u' ' +
            QString::number(number) + QStringLiteral("</td>\r\n");
    // The "Annonce" span is kept off the screen by the style of the same name. It gives scripts a
    // place for messages meant for screen readers.
    html += QStringLiteral(
        "</tr></table>\r\n</td><td background=\"images/droite.gif\"></td></tr>\r\n"
        "<tr><td><img src=\"images/bas_gauche.gif\" width=\"12\" height=\"12\" alt=\"\"></td>"
        "<td background=\"images/ligne3_h.gif\"></td>"
        "<td><img src=\"images/bas_droite.gif\" width=\"12\" height=\"12\" alt=\"\"></td></tr>\r\n"
        "</table>\r\n<span id=\"Annonce\" class=\"Annonce\" "
        "aria-live=\"polite\"></span>\r\n</form>\r\n");
    return html;
}

// The name counts from 0, like the script arrays, and the spoken label counts from 1: k = 0 gives
// "Result0" and "question 1".
QString resultField(int k)
{
    return QStringLiteral(" <input type=\"text\" name=\"Result") + QString::number(k) +
           QStringLiteral(
               "\" size=\"4\" readonly tabindex=\"-1\" aria-label=\"Résultat de la question ") +
           QString::number(k + 1) + QStringLiteral("\">");
}

} // namespace

// Two texts grow side by side: `form` with the visible fields and `script` with the expected
// answers. They meet through the index k, which numbers the fields and is also the position in the
// arrays, so each question must add exactly one entry to each array its mode uses.
QString questionPage(const Questionnaire &q, int number, const QList<WebQuestion> &questions,
                     const QString &next, bool last, const Names &names, const MediaLink &mediaLink)
{
    const WebOptions &web = q.settings.web;
    const ExamMode mode = webQuizMode(q);
    const bool formatted = web.webFormatted != 0;
    const int count = int(questions.size());
    // An empty result from mediaLink means that the cell is to be shown as text. `name` identifies
    // the media on the page, so each call on a page needs a different one.
    const auto cellHtml = [&](const QString &cell, const QString &name, bool linked = true) {
        const QString media = mediaLink(cell, name, linked);
        return media.isEmpty() ? rtfToHtml(cell, formatted, false, pageBackground(q)) : media;
    };

    QString script = webscripts::questionPage();
    script +=
        QStringLiteral("var NbQuestions = ") + QString::number(count) + QStringLiteral(";\r\n");
    script +=
        QStringLiteral("var NumeroPage = ") + QString::number(number) + QStringLiteral(";\r\n");
    // These settings also fill the options page. They are repeated in each question page so that
    // the script has them even when the quiz has no options page.
    script += QStringLiteral("var TempsLimiteParDefaut = ") +
              (web.webTimeLimitDefault ? QStringLiteral("true") : QStringLiteral("false")) +
              QStringLiteral(";\r\nvar SecondesParDefaut = ") +
              QString::number(web.webTimeLimitSeconds) +
              QStringLiteral(";\r\nvar EntrainementParDefaut = ") +
              (web.webTrainingDefault ? QStringLiteral("true") : QStringLiteral("false")) +
              QStringLiteral(";\r\n");
    // Here PremierePage is true or false, whereas on the options page the same name holds the
    // address of the first question page. The two scripts are never on one page.
    script += QStringLiteral("var PremierePage = ") +
              (number == 1 ? QStringLiteral("true") : QStringLiteral("false")) +
              QStringLiteral(";\r\n");
    script += QStringLiteral("var IgnorerCasse = ") +
              (q.settings.ignoreCase ? QStringLiteral("true") : QStringLiteral("false")) +
              QStringLiteral(";\r\n");
    // `next` and the help name may be empty. The buttons that would use them are then left out
    // further down.
    script += QStringLiteral("var PageSuivante = ") + html::scriptString(html::linkPath(next)) +
              QStringLiteral(";\r\nvar PageAide = ") +
              html::scriptString(html::linkPath(names.help)) + QStringLiteral(";\r\n");

    // The browser does not refill the answers on a reload: a judged page shows its own.
    QString form = QStringLiteral(
        "<form name=\"Formulaire\" onSubmit=\"return false;\" autocomplete=\"off\">\r\n");
    // The first three lists hold one column of choices each, with one entry per question.
    // `expected` is what the script compares with and `solutions` is the open answer as written;
    // modes that do not use a list leave it empty.
    QStringList right1, right2, right3, expected, solutions;
    for (int k = 0; k < count; ++k) {
        const WebQuestion &question = questions[k];
        const QString id = QString::number(k);
        const QString questionName = QStringLiteral("Question") + id;
        form += QStringLiteral("<fieldset style=\"border: 0; padding: 0; margin: 0 0 12px 0\">\r\n"
                               "<legend class=\"SousTitre\"><b>") +
                cellHtml(question.asked, questionName) + QStringLiteral("</b></legend>\r\n");
        // The answer goes into the script without its formatting or outer spaces, neither of which
        // a visitor could be expected to type.
        const QString answer = plainText(question.expected).trimmed();
        // The word games' buttons: their own, then "Afficher la solution" unless hidden; the
        // answer goes to the page's script.
        const auto wordGame = [&](const QString &ownButton, const QString &solutionName) {
            // The caller has already opened the paragraph, and it is closed below, after the
            // buttons. The games use field names without an index and a single Reponse variable,
            // so they suit a page with one question.
            form += ownButton;
            if (!web.webHideResults)
                form += u' ' + button(solutionName, QStringLiteral("Afficher la solution"),
                                      QStringLiteral("AfficherSolution()"));
            form += QStringLiteral("</p>\r\n");
            script += QStringLiteral("var Reponse = ") + html::scriptString(answer) +
                      QStringLiteral(";\r\n");
        };
        switch (mode) {
        case ExamMode::MultipleChoice:
            for (int c = 0; c < 3; ++c) {
                // The choice from 1 to 3 comes first, then the question's index: the second choice
                // of the first question is "QCM20". As the choice is always one digit, "QCM112"
                // can only be choice 1 of index 12.
                const QString name = QStringLiteral("QCM%1%2").arg(c + 1).arg(k);
                // The whole choice sits inside the label, so a click on its text ticks the box.
                // That is why its media is asked for without a link, which would take the click,
                // and under a name ending in "m", distinct from the box's.
                form += QStringLiteral("<div class=\"Normal\"><input type=\"checkbox\" name=\"") +
                        name + QStringLiteral("\" id=\"") + name +
                        QStringLiteral("\"> <label for=\"") + name + QStringLiteral("\">") +
                        cellHtml(question.choices.cells[c], name + QStringLiteral("m"), false) +
                        QStringLiteral("</label></div>\r\n");
            }
            // The answers are stored by column: a question whose first and third choices are right
            // adds 1, 0 and 1 to the three lists.
            right1 += question.choices.right[0] ? QStringLiteral("1") : QStringLiteral("0");
            right2 += question.choices.right[1] ? QStringLiteral("1") : QStringLiteral("0");
            right3 += question.choices.right[2] ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case ExamMode::OpenAnswer:
            form +=
                QStringLiteral("<div class=\"Normal\"><textarea name=\"Rep") + id +
                QStringLiteral("\" cols=\"50\" rows=\"2\" aria-label=\"Réponse à la question ") +
                QString::number(k + 1) + QStringLiteral("\"></textarea></div>\r\n");
            // The comparison text is lowered here when case is ignored, and IgnorerCasse tells the
            // script so. The solution keeps its capitals: for "Paris" the page holds "paris" to
            // compare and "Paris" to show.
            expected += html::scriptString(q.settings.ignoreCase ? answer.toLower() : answer);
            solutions += html::scriptString(answer);
            break;
        case ExamMode::TrueFalse:
            // Two tick boxes stand for one answer. Each click passes the question's index and the
            // side chosen to VraiFaux, so the names "Vrai" and "Faux" must carry the same index as
            // the call.
            form += QStringLiteral("<div class=\"Normal\">") +
                    cellHtml(question.proposedCell, QStringLiteral("Proposition") + id) +
                    QStringLiteral(
                        "</div>\r\n<div class=\"Normal\"><input type=\"checkbox\" name=\"Vrai") +
                    id + QStringLiteral("\" id=\"Vrai") + id +
                    QStringLiteral("\" onClick=\"VraiFaux(") + id +
                    QStringLiteral(", true)\"> <label for=\"Vrai") + id +
                    QStringLiteral("\">C'est vrai</label> <input type=\"checkbox\" name=\"Faux") +
                    id + QStringLiteral("\" id=\"Faux") + id +
                    QStringLiteral("\" onClick=\"VraiFaux(") + id +
                    QStringLiteral(", false)\"> <label for=\"Faux") + id +
                    QStringLiteral("\">C'est faux</label></div>\r\n");
            // The number follows the order of the boxes, not the truth of the proposal: 0 stands
            // for "C'est vrai" and 1 for "C'est faux".
            expected += question.proposalFalse ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case ExamMode::Potpourri: {
            // The prompt is itself an option and takes position 0 in the browser's list, so the
            // first real choice is at position 1. Adding or removing a line before the choices
            // shifts them against the stored potpourriIndex.
            form +=
                QStringLiteral("<div class=\"Normal\"><select name=\"Liste") + id +
                QStringLiteral("\" aria-label=\"Réponse à la question ") + QString::number(k + 1) +
                QStringLiteral(
                    "\">\r\n<option selected>------ Sélectionnez la réponse -----</option>\r\n");
            for (const QString &choice : question.potpourri)
                form += QStringLiteral("<option>") + html::text(choice) +
                        QStringLiteral("</option>\r\n");
            form += QStringLiteral("</select></div>\r\n");
            expected += QString::number(question.potpourriIndex);
            break;
        }
        case ExamMode::Hangman:
            // The field is read-only and out of the tab order: it displays the answer's state, and
            // the script fills it.
            form += QStringLiteral(
                "<p class=\"Normal\"><label for=\"TexteReponsePendu\">Tapez les lettres "
                "qui composent la réponse à trouver :</label><br><input type=\"text\" "
                "name=\"TexteReponsePendu\" id=\"TexteReponsePendu\" size=\"50\" "
                "readonly tabindex=\"-1\"></p>\r\n<p>");
            wordGame(button(QStringLiteral("CmdDonnerLettre"), QStringLiteral("Donner une lettre"),
                            QStringLiteral("DonnerLettre()")),
                     QStringLiteral("CmdAfficherSolutions"));
            break;
        case ExamMode::JumbledLetters:
            // The first field shows the jumbled letters and cannot be edited; the second takes the
            // visitor's answer. Key code 13 is Enter, which checks the answer just as the button
            // does, while the form's own submission stays blocked.
            form += QStringLiteral(
                "<p class=\"Normal\"><label for=\"TexteReponseLettres\">Réponse avec "
                "ses lettres en désordre :</label><br><input type=\"text\" "
                "name=\"TexteReponseLettres\" id=\"TexteReponseLettres\" size=\"50\" "
                "readonly tabindex=\"-1\"></p>\r\n<p class=\"Normal\"><label "
                "for=\"ReponseDonnee\"><b>Votre "
                "réponse avec les lettres dans le bon ordre</b> :</label><br><input "
                "type=\"text\" name=\"ReponseDonnee\" id=\"ReponseDonnee\" size=\"50\" "
                "onKeyDown=\"if (event.keyCode == 13) VerifierSolution();\"></p>\r\n<p>");
            wordGame(button(QStringLiteral("CmdVerifierSolution"),
                            QStringLiteral("Vérifier la réponse"),
                            QStringLiteral("VerifierSolution()")),
                     QStringLiteral("CmdAfficherSolution"));
            break;
        }
        // Closes the fieldset opened at the top of the loop, whatever the mode added in between.
        form += QStringLiteral("<div class=\"Normal\">") + resultField(k) +
                QStringLiteral("</div>\r\n</fieldset>\r\n");
    }
    // A second switch is needed because the arrays are complete only after the last question.
    // Except in the games, each branch defines Verification, so the common script can call one
    // name whatever the mode.
    switch (mode) {
    case ExamMode::MultipleChoice:
        script += QStringLiteral("var BonnesReponses1 = ") + jsArray(right1) +
                  QStringLiteral(";\r\nvar BonnesReponses2 = ") + jsArray(right2) +
                  QStringLiteral(";\r\nvar BonnesReponses3 = ") + jsArray(right3) +
                  QStringLiteral(";\r\nfunction Verification(s) { return VerifierQCM(s); }\r\n");
        break;
    case ExamMode::OpenAnswer:
        script += QStringLiteral("var BonnesReponses = ") + jsArray(expected) +
                  QStringLiteral(";\r\nvar Solutions = ") + jsArray(solutions) +
                  QStringLiteral(";\r\nfunction Verification(s) { return VerifierKV(s); }\r\n");
        break;
    case ExamMode::TrueFalse:
    case ExamMode::Potpourri:
        // These two modes share a check because each expects a single number per question.
        script +=
            QStringLiteral("var BonnesReponses = ") + jsArray(expected) +
            QStringLiteral(";\r\nfunction Verification(s) { return VerifierPotPourri(s); }\r\n");
        break;
    case ExamMode::Hangman:
        // Added after the loop, so that Reponse is already declared when this code is read.
        script += webscripts::hangman();
        break;
    case ExamMode::JumbledLetters:
        script += webscripts::jumbledLetters();
        break;
    }

    // The word games carry their own check and solution buttons beside the question, so the
    // general ones are left out at the foot of the page.
    const bool game = mode == ExamMode::Hangman || mode == ExamMode::JumbledLetters;
    QStringList buttons;
    if (!names.help.isEmpty())
        buttons +=
            button(QStringLiteral("Aide"), QStringLiteral("Aide"), QStringLiteral("OuvrirAide()"));
    if (!web.webHideCheck && !game)
        buttons += button(QStringLiteral("Verifier"), QStringLiteral("Vérifier les réponses"),
                          QStringLiteral("VerifierReponses()"));
    if (!web.webHideResults && !game)
        buttons += button(QStringLiteral("Solution"), QStringLiteral("Afficher les solutions"),
                          QStringLiteral("AfficherSolutions()"));
    // Without a following page there is no button. In the games it starts disabled, so the visitor
    // cannot move on until a script enables it.
    if (!next.isEmpty())
        buttons += button(QStringLiteral("CmdQuestionSuivante"),
                          last ? QStringLiteral("Terminer") : QStringLiteral("Question suivante"),
                          QStringLiteral("QuestionSuivante()"), game);
    form += QStringLiteral("<p>") + buttons.join(u' ') + QStringLiteral("</p>\r\n</form>");

    // One label serves the whole page and comes from the theme of its first question. With no
    // questions the first theme is used, so the questionnaire must have at least one.
    const Theme &theme = q.themes[questions.isEmpty() ? 0 : questions.first().entry.theme];
    const QString label = web.webInverted ? theme.inverseQuestionLabel : theme.questionLabel;
    // The empty title keeps the quiz's name out of the page's heading; it still appears in the
    // browser's title bar through page().
    QString body = furniture(q, names, QString()) + header(mode, number, count);
    body += QStringLiteral("<p style=\"font-family: Verdana, Arial, Helvetica, sans-serif\"><img "
                           "src=\"images/fleche.gif\" alt=\"\"> <b>") +
            rtfToHtml(label, formatted, false, pageBackground(q)) + QStringLiteral("</b></p>\r\n") +
            form;
    // Below 600 pixels the header's cells are stacked instead of side by side. DemarrePage runs on
    // load, once both forms and their fields exist.
    return page(q, q.title,
                QStringLiteral("table, tr, td { border: 0px; margin: 0px; padding: 0px }\r\n"
                               "@media (max-width: 600px) { .EnTete td { display: block } }\r\n"),
                script, QStringLiteral("DemarrePage()"), body);
}

} // namespace kv::webpages
