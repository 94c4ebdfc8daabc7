/*
 * Returns the quiz's browser-side JavaScript as four pieces of text that share one set of global
 * names once they are in a page. The first carries options and run state between pages, the second
 * starts, times, marks and judges a question page, and the last two each run a word game on top of
 * it. A game supplies the Verification, DemarreJeu, MontrerEssais and MontrerJeuJuge that the page
 * script calls. It also redefines AfficherSolutions, so its text must come after the page script
 * for its version to win. The page itself must define values such as NumeroPage, NbQuestions,
 * PageSuivante and the answers.
 */
#include "publish/webscripts.h"

namespace kv::webscripts {

// ObtenirCookie looks in three places in turn: what this page has written (kvEcrits), the address,
// then the browser's cookies. For the names in kvPartie the last step is skipped once the address
// has a Partie, so a missing value reads as null instead of another tab's value; the options still
// fall back to the cookies. EnregistrerCookie must fill kvEcrits as well as the cookie:
// LireEtatAdresse parses the address once and keeps that result, so without kvEcrits a value
// changed on this page would still read as it was on arrival.
QString cookies()
{
    // Names and values are percent-encoded, so the separators of the address cannot appear inside
    // them: the record 1:3:0:111 travels as 1%3A3%3A0%3A111. On reading, the four characters of
    // the prefix are cut off, a piece without a name or with an unknown one is skipped, and one
    // that fails to decode is dropped alone. GarderEtatDansAdresse replaces the fragment only, so
    // the page does not reload and the history gains no entry. AllerA must start a new run before
    // it builds the address, or the next page would receive the old counts; NouvellePartie leaves
    // the options as they are.
    return QStringLiteral(R"JS(
// The values carried from page to page: the options, then the run's own state. Each run (from
// the options page, or from page 1 when there is none) has its identifier, and its state
// travels in the address of its tab, so that two tabs of one quiz keep their own counts even
// where the browser keeps cookies; the cookies are written too, for a page opened on its own.
var kvOptions = ['Temps limite', 'Secondes temps limite', 'Mode entrainement'];
var kvPartie = ['Partie', 'Pages comptees', 'Questions bonnes', 'Questions fausses', 'Page en cours'];
var kvNoms = kvOptions.concat(kvPartie);
var kvEcrits = Object.create(null);
// Whether `objet` holds `nom` itself (an address can name anything, "hasOwnProperty" included).
function Possede(objet, nom) { return Object.prototype.hasOwnProperty.call(objet, nom); }
var kvEtatAdresse = null;
// The values that came with the address.
function LireEtatAdresse() {
  if (kvEtatAdresse !== null) return kvEtatAdresse;
  kvEtatAdresse = Object.create(null);
  var h = window.location.hash;
  if (h && h.indexOf('#kv&') === 0) {
    var morceaux = h.substring(4).split('&');
    for (var i = 0; i < morceaux.length; i++) {
      var egal = morceaux[i].indexOf('=');
      if (egal <= 0) continue;
      try {
        var nom = decodeURIComponent(morceaux[i].substring(0, egal));
        if (kvNoms.indexOf(nom) >= 0) kvEtatAdresse[nom] = decodeURIComponent(morceaux[i].substring(egal + 1));
      } catch (e) {}
    }
  }
  return kvEtatAdresse;
}
// Whether this page's address carries a run.
function PartieDansAdresse() { return Possede(LireEtatAdresse(), 'Partie'); }
function ObtenirValeurCookie(position) {
  var fin = document.cookie.indexOf(';', position);
  if (fin == -1) fin = document.cookie.length;
  return unescape(document.cookie.substring(position, fin));
}
// The value the browser keeps for `nom`, or null.
function CookieNavigateur(nom) {
  var biscuits = document.cookie ? document.cookie.split(';') : [];
  for (var i = 0; i < biscuits.length; i++) {
    var biscuit = biscuits[i].replace(/^\s+/, '');
    if (biscuit.indexOf(nom + '=') === 0) return unescape(biscuit.substring(nom.length + 1));
  }
  return null;
}
function ObtenirCookie(nom) {
  if (Possede(kvEcrits, nom)) return kvEcrits[nom];
  var etat = LireEtatAdresse();
  if (Possede(etat, nom)) return etat[nom];
  // Once the address names its run, the cookies (which another tab may have written since)
  // say nothing of that run.
  if (kvPartie.indexOf(nom) >= 0 && Possede(etat, 'Partie')) return null;
  return CookieNavigateur(nom);
}
function EnregistrerCookie(nom, valeur, expire) {
  if (!expire) expire = new Date(new Date().getTime() + 24 * 60 * 60 * 1000);
  document.cookie = nom + '=' + escape(String(valeur)) + '; expires=' + expire.toUTCString();
  kvEcrits[nom] = String(valeur);
}
// Starts a run: a new identifier, and the pages judged so far (none, or `comptes` when a page
// opened on its own goes on from the browser's cookies).
function NouvellePartie(comptes) {
  EnregistrerCookie('Partie', new Date().getTime().toString(36) + Math.random().toString(36).substring(2, 10));
  EnregistrerCookie('Pages comptees', comptes || '');
  EnregistrerCookie('Questions bonnes', 0);
  EnregistrerCookie('Questions fausses', 0);
  EnregistrerCookie('Page en cours', '');
}
// The carried values, as the fragment of an address.
function EtatEnAdresse() {
  var valeurs = [];
  for (var i = 0; i < kvNoms.length; i++) {
    var valeur = ObtenirCookie(kvNoms[i]);
    if (valeur !== null && valeur !== undefined) valeurs.push(encodeURIComponent(kvNoms[i]) + '=' + encodeURIComponent(valeur));
  }
  return '#kv&' + valeurs.join('&');
}
// Writes the carried values into this page's own address, without leaving it, so that a
// reload or the Back button finds them.
function GarderEtatDansAdresse() {
  try { window.location.replace(EtatEnAdresse()); } catch (e) {}
}
// Goes to `page` with the carried values; `nouvellePartie` starts a run on the way.
function AllerA(page, nouvellePartie) {
  if (!page) return;
  if (nouvellePartie) NouvellePartie();
  window.location.href = page + EtatEnAdresse();
}
function MM_reloadPage(init) {
  if (init == true) with (navigator) {
    if ((appName == 'Netscape') && (parseInt(appVersion) == 4)) {
      document.MM_pgW = innerWidth; document.MM_pgH = innerHeight; onresize = MM_reloadPage;
    }
  } else if (innerWidth != document.MM_pgW || innerHeight != document.MM_pgH) location.reload();
}
MM_reloadPage(true);
// The end of a run, told to whoever listens: a package for a learning platform brings a script
// that reports the score; plain pages have none, and nothing happens.
function SignalerFin(bonnes, fausses) {
  if (typeof window.KavelioFin !== 'function') return;
  try { window.KavelioFin(bonnes, fausses); } catch (e) {}
}
)JS");
}

// DemarrePage depends on its order. The run is settled first, because the judged record and the
// options are read through it. PageCourante is set before DemarreJeu, which subtracts the tries
// already used. If none are left, AfficherSolution judges the page and sets PageResolue, and the
// countdown is then not started. With a limit of 30 seconds and a page begun 12 seconds ago, the
// countdown resumes at 18. When nothing is left, Temps is set to 1 so that OnMinuterie brings it
// to 0 and takes its usual path to the solutions.
QString questionPage()
{
    // Verification must run before JugerPage, because Marquer fills the MarquesPage that JugerPage
    // stores, and before MontrerReponses, which overwrites the reader's answers with the right
    // ones. JugerPage replaces the entry of its page number and sums the totals again from every
    // entry: 1:3:0:111 and 2:2:1:101 give 5 right and 1 wrong, however often a page is recorded.
    // VerifierReponses only shows marks and records nothing; the solutions and QuestionSuivante do
    // record, unless PageResolue is already set. An empty PageSuivante ends the run there, with
    // the totals shown and passed to SignalerFin.
    return QStringLiteral(R"JS(
var Temps = 10;
var Minuterie = null;
var PageResolue = false;
var JustesPage = 0;
var MarquesPage = [];
var PageCourante = null;
function Champ(nom) { return document.Formulaire.elements[nom]; }
function Annoncer(texte) {
  var zone = document.getElementById('Annonce');
  if (zone) zone.textContent = texte;
}
function DemarrePage() {
  // A page reached without its run (opened on its own) starts one; past page 1 it goes on
  // from the counts the browser kept, as the pages always did.
  var jugee = null;
  if (!PartieDansAdresse()) NouvellePartie(PremierePage ? '' : SansPage(CookieNavigateur('Pages comptees') || ''));
  else jugee = ComptesDesPages()[String(NumeroPage)] || null;
  // Without an options page, the options' defaults hold.
  var limite = ObtenirCookie('Temps limite');
  if (limite === null) limite = TempsLimiteParDefaut ? 'true' : 'false';
  var secondes = parseInt(ObtenirCookie('Secondes temps limite'), 10);
  if (isNaN(secondes)) secondes = SecondesParDefaut;
  var entrainement = ObtenirCookie('Mode entrainement');
  if (entrainement === null) entrainement = EntrainementParDefaut ? 'true' : 'false';
  Temps = isNaN(secondes) ? 10 : secondes;
  // A judged page shows the tries it used, and records nothing more.
  PageCourante = jugee ? PageEnCoursEnregistree() : PageEnCours();
  if (entrainement == 'false')
    for (var nom of ['Solution', 'CmdAfficherSolution', 'CmdAfficherSolutions'])
      if (Champ(nom)) Champ(nom).disabled = true;
  if (typeof DemarreJeu == 'function') DemarreJeu();
  // A word game whose tries ran out before a reload shows its solution.
  if (!jugee && typeof Essais != 'undefined' && Essais <= 0) AfficherSolution();
  if (jugee) {
    MontrerJugee(jugee);
    return;
  }
  if (PageResolue) return; // a game whose tries ran out before a reload
  if (limite == 'true') {
    // The countdown goes on from when the page began, a reload giving no time back.
    var restant = Temps - Math.floor((new Date().getTime() - PageCourante.debut) / 1000);
    if (restant <= 0) {
      Temps = 1;
      OnMinuterie();
      return;
    }
    Temps = restant;
    document.FormEnTete.TempsTxt.value = Temps;
    Annoncer('Temps limité : ' + Temps + ' secondes.');
    DemarreMinuterie();
  } else {
    document.FormEnTete.TempsTxt.value = '';
  }
}
// The page under way: when it began and the tries it used ("3:1734567890123:2"), so that a
// reload goes on where it was rather than give the time and the tries again.
function PageEnCours() {
  var page = PageEnCoursEnregistree();
  if (page) return page;
  page = { debut: new Date().getTime(), essais: 0 };
  EnregistrerPageEnCours(page);
  return page;
}
// This page's record as the run carries it, or null.
function PageEnCoursEnregistree() {
  var c = String(ObtenirCookie('Page en cours') || '').split(':');
  if (c.length == 3 && c[0] === String(NumeroPage) && /^\d+$/.test(c[1]) && /^\d+$/.test(c[2])) {
    var debut = parseInt(c[1], 10);
    if (debut <= new Date().getTime()) return { debut: debut, essais: parseInt(c[2], 10) };
  }
  return null;
}
function EnregistrerPageEnCours(page) {
  EnregistrerCookie('Page en cours', NumeroPage + ':' + page.debut + ':' + page.essais);
  GarderEtatDansAdresse();
}
// A try of the word games used up, and kept with the page.
function UnEssaiDeMoins() {
  Essais--;
  if (PageCourante && !PageResolue) {
    PageCourante.essais++;
    EnregistrerPageEnCours(PageCourante);
  }
  MontrerEssais();
}
function DemarreMinuterie() { Minuterie = setTimeout(OnMinuterie, 1000); }
function OnMinuterie() {
  Minuterie = null;
  Temps = Temps - 1;
  document.FormEnTete.TempsTxt.value = Temps;
  if (Temps == 10 || Temps == 5) Annoncer('Il reste ' + Temps + ' secondes.');
  if (Temps <= 0) {
    Annoncer('Le temps est écoulé !');
    alert('Le temps est écoulé !');
    AfficherSolutions();
  } else {
    DemarreMinuterie();
  }
}
function Marquer(k, juste, solutions) {
  MarquesPage[k] = juste ? '1' : '0';
  var champ = Champ('Result' + k);
  if (!champ) return;
  if (juste) champ.value = solutions ? 'OK' : 'Bon';
  else champ.value = solutions ? '' : 'Faux';
}
function Compter(justes) {
  document.FormEnTete.Score.value = justes + '/' + NbQuestions;
  return justes;
}
function VerifierQCM(solutions) {
  var justes = 0;
  for (var k = 0; k < NbQuestions; k++) {
    var juste = Champ('QCM1' + k).checked == (BonnesReponses1[k] == 1) &&
                Champ('QCM2' + k).checked == (BonnesReponses2[k] == 1) &&
                Champ('QCM3' + k).checked == (BonnesReponses3[k] == 1);
    Marquer(k, juste, solutions);
    if (juste) justes++;
  }
  return Compter(justes);
}
function Comparable(texte) {
  texte = String(texte).replace(/^\s+|\s+$/g, '');
  return IgnorerCasse ? texte.toUpperCase() : texte;
}
function VerifierKV(solutions) {
  var justes = 0;
  for (var k = 0; k < NbQuestions; k++) {
    var juste = Comparable(Champ('Rep' + k).value) == Comparable(BonnesReponses[k]);
    Marquer(k, juste, solutions);
    if (juste) justes++;
  }
  return Compter(justes);
}
function VerifierPotPourri(solutions) {
  var justes = 0;
  for (var k = 0; k < NbQuestions; k++) {
    var juste;
    if (Champ('Liste' + k)) juste = Champ('Liste' + k).selectedIndex == BonnesReponses[k];
    else juste = (Champ('Vrai' + k).checked && BonnesReponses[k] == 0) || (Champ('Faux' + k).checked && BonnesReponses[k] == 1);
    Marquer(k, juste, solutions);
    if (juste) justes++;
  }
  return Compter(justes);
}
function VraiFaux(k, vrai) {
  if (vrai && Champ('Vrai' + k).checked) Champ('Faux' + k).checked = false;
  if (!vrai && Champ('Faux' + k).checked) Champ('Vrai' + k).checked = false;
}
function VerifierReponses() { if (!PageResolue) Verification(false); }
function AfficherSolutions() {
  if (PageResolue) return;
  JugerPage(Verification(true));
  MontrerReponses();
}
// A judged page: no countdown, nothing more to check or reveal.
function ArreterPage() {
  if (Minuterie) { clearTimeout(Minuterie); Minuterie = null; }
  document.FormEnTete.TempsTxt.value = '';
  if (Champ('Verifier')) Champ('Verifier').disabled = true;
  if (Champ('Solution')) Champ('Solution').disabled = true;
  // The answers stay as judged.
  var champs = document.Formulaire.elements;
  for (var i = 0; i < champs.length; i++) {
    var champ = champs[i];
    if (champ.tagName == 'SELECT' || champ.type == 'checkbox') champ.disabled = true;
    else if (champ.tagName == 'TEXTAREA' || champ.type == 'text') champ.readOnly = true;
  }
}
// A page judged before, which the browser reloaded or came back to: its marks and the right
// answers are shown, and it counts as it was judged, once.
function MontrerJugee(jugee) {
  PageResolue = true;
  JustesPage = Math.min(jugee[0], NbQuestions);
  for (var k = 0; k < NbQuestions; k++) {
    var champ = Champ('Result' + k);
    if (champ) champ.value = jugee[2] ? (jugee[2].charAt(k) == '1' ? 'Bon' : 'Faux') : '';
  }
  Compter(JustesPage);
  ArreterPage();
  if (typeof MontrerJeuJuge == 'function') MontrerJeuJuge(JustesPage > 0);
  else MontrerReponses();
  Annoncer('Page déjà corrigée : ' + JustesPage + ' réponse(s) juste(s) sur ' + NbQuestions + '.');
}
function MontrerReponses() {
  for (var k = 0; k < NbQuestions; k++) {
    if (Champ('QCM1' + k)) {
      Champ('QCM1' + k).checked = BonnesReponses1[k] == 1;
      Champ('QCM2' + k).checked = BonnesReponses2[k] == 1;
      Champ('QCM3' + k).checked = BonnesReponses3[k] == 1;
    } else if (Champ('Rep' + k)) {
      Champ('Rep' + k).value = Solutions[k];
    } else if (Champ('Liste' + k)) {
      Champ('Liste' + k).selectedIndex = BonnesReponses[k];
    } else if (Champ('Vrai' + k)) {
      Champ('Vrai' + k).checked = BonnesReponses[k] == 0;
      Champ('Faux' + k).checked = BonnesReponses[k] == 1;
    }
  }
}
// The pages judged in this run, by number: [right, wrong, marks], the marks holding '1' or '0'
// question by question ("1:3:0:111;2:2:1:101"). A page is judged once: a reload or the Back
// button shows it judged, and its count is never added twice.
function ComptesDesPages() {
  var comptes = Object.create(null);
  var texte = ObtenirCookie('Pages comptees') || '';
  var morceaux = texte ? texte.split(';') : [];
  for (var i = 0; i < morceaux.length; i++) {
    var c = morceaux[i].split(':');
    if (c.length < 3 || !/^\d+$/.test(c[0])) continue;
    var marques = c.length > 3 && /^[01]*$/.test(c[3]) ? c[3] : '';
    comptes[c[0]] = [Math.max(0, parseInt(c[1], 10) || 0), Math.max(0, parseInt(c[2], 10) || 0), marques];
  }
  return comptes;
}
// The record of a page opened on its own, without that page (its earlier count is replaced).
function SansPage(texte) {
  return texte.split(';').filter(function (m) { return m.split(':')[0] !== String(NumeroPage); }).join(';');
}
// Records this page as judged with `justes` right answers, in the cookies and in the page's
// own address.
function JugerPage(justes) {
  PageResolue = true;
  JustesPage = justes;
  var comptes = ComptesDesPages();
  comptes[String(NumeroPage)] = [justes, NbQuestions - justes, MarquesPage.join('')];
  var bonnes = 0, fausses = 0, texte = [];
  for (var page in comptes) {
    bonnes += comptes[page][0];
    fausses += comptes[page][1];
    texte.push(page + ':' + comptes[page][0] + ':' + comptes[page][1] + ':' + comptes[page][2]);
  }
  EnregistrerCookie('Pages comptees', texte.join(';'));
  EnregistrerCookie('Questions bonnes', bonnes);
  EnregistrerCookie('Questions fausses', fausses);
  GarderEtatDansAdresse();
  ArreterPage();
}
function QuestionSuivante() {
  if (!PageResolue) JugerPage(Verification(false));
  if (Minuterie) { clearTimeout(Minuterie); Minuterie = null; }
  if (PageSuivante) {
    AllerA(PageSuivante);
    return;
  }
  // The last page, without a results page: the score stays on the page.
  var bonnes = parseInt(ObtenirCookie('Questions bonnes'), 10) || 0;
  var fausses = parseInt(ObtenirCookie('Questions fausses'), 10) || 0;
  document.FormEnTete.Score.value = bonnes + '/' + (bonnes + fausses);
  Annoncer('Questionnaire terminé : ' + bonnes + ' réponse(s) juste(s) sur ' + (bonnes + fausses) + '.');
  SignalerFin(bonnes, fausses);
  for (var nom of ['Verifier', 'Solution', 'CmdQuestionSuivante', 'CmdAfficherSolution', 'CmdAfficherSolutions', 'CmdVerifierSolution', 'CmdDonnerLettre'])
    if (Champ(nom)) Champ(nom).disabled = true;
}
function OuvrirAide() {
  // Wide enough for lines that read well; the help page then fits its height to its text.
  window.open(PageAide, 'aide', 'width=560,height=320,scrollbars=yes,toolbar=no,menubar=no,location=no');
}
function VerifPlugIn(ExtensionFile) {
  var types = navigator.mimeTypes;
  if (!types) return false;
  for (var i = 0; i < types.length; i++)
    if (types[i].suffixes && types[i].suffixes.indexOf(ExtensionFile) >= 0 && types[i].enabledPlugin) return true;
  return false;
}
function PlaySound(MyName, MyExtension, MyLoop) {
  var lecteur = document.getElementById(MyName + '_lecteur');
  if (lecteur && lecteur.play) {
    lecteur.loop = !!MyLoop;
    var promesse = lecteur.play();
    if (promesse && promesse['catch']) promesse['catch'](function () {});
    return;
  }
  if (VerifPlugIn(MyExtension) && document.embeds[MyName] && document.embeds[MyName].play) document.embeds[MyName].play();
}
function StopSound(MyName, MyExtension) {
  var lecteur = document.getElementById(MyName + '_lecteur');
  if (lecteur && lecteur.pause) { lecteur.pause(); lecteur.currentTime = 0; return; }
  if (VerifPlugIn(MyExtension) && document.embeds[MyName] && document.embeds[MyName].stop) document.embeds[MyName].stop();
}
)JS");
}

// Devoilees holds one flag per character of Reponse and the mask is rebuilt from it; spaces and
// hyphens start revealed, so A-B C shows as #-# #. A guess opens every matching place: A in ANANAS
// gives A#A#A# and leaves 3 to find. A hit costs nothing, while a miss goes through
// UnEssaiDeMoins, which also saves the count, so 2 tries used before a reload leave 3 of 5.
// DonnerLettre pays one try and then plays the first hidden letter as a guess. It needs more than
// one try left, so a given letter cannot use up the last.
QString hangman()
{
    // Verification looks only at Trouve, so a win must set it before judging, and JugerPage must
    // come before QuestionSuivante, which would otherwise judge the page itself. AfficherSolution
    // judges while Trouve is still false, which records 0 right and 1 wrong, and then reveals the
    // phrase. MontrerJeuJuge records nothing, so MontrerJugee can use it to redraw a page judged
    // earlier. FinDuJeu sets Fini before MontrerEssais, which reads it to disable the letter
    // button; from then on guesses are ignored. The key handler lets whitespace and named keys
    // such as Enter through, so buttons still work from the keyboard.
    return QStringLiteral(R"JS(
var LettreCachee = '#';
var EssaisMaxi = 5;
var Essais = 5;
var Devoilees = [];
var LettresEssayees = '';
var Trouve = false;
var Fini = false;
function Verification(solutions) {
  Marquer(0, Trouve, solutions);
  return Compter(Trouve ? 1 : 0);
}
function MontrerMasque() {
  var texte = '';
  for (var i = 0; i < Reponse.length; i++) texte += Devoilees[i] ? Reponse.charAt(i) : LettreCachee;
  document.Formulaire.TexteReponsePendu.value = texte;
}
function MontrerEssais() {
  document.FormEnTete.Essais.value = Essais + '/' + EssaisMaxi;
  var donner = Champ('CmdDonnerLettre');
  if (donner) donner.disabled = Fini || Essais <= 1;
}
function DemarreJeu() {
  for (var i = 0; i < Reponse.length; i++) {
    var c = Reponse.charAt(i);
    Devoilees[i] = c == ' ' || c == '-';
  }
  LettresEssayees = '';
  Essais = Math.max(0, EssaisMaxi - (PageCourante ? PageCourante.essais : 0));
  MontrerMasque();
  MontrerEssais();
  document.onkeypress = function (e) {
    e = e || window.event;
    var cible = e.target || e.srcElement;
    // Letters typed into a field stay there; on a button or the page they are guesses.
    if (cible && ((cible.tagName == 'INPUT' && cible.type == 'text' && !cible.readOnly) || cible.tagName == 'TEXTAREA')) return true;
    var lettre = e.key !== undefined ? e.key : String.fromCharCode(e.which || e.keyCode);
    if (!lettre || lettre.length != 1 || /\s/.test(lettre)) return true;
    VerifierLettre(lettre);
    return false;
  };
}
function Majuscule(c) { return IgnorerCasse ? c.toUpperCase() : c; }
function FinDuJeu() {
  Fini = true;
  var suivant = Champ('CmdQuestionSuivante');
  if (suivant) suivant.disabled = false;
  MontrerEssais();
}
function VerifierLettre(lettre) {
  if (Fini) return;
  if (lettre.length != 1) { alert("Vous devez taper qu'une seule lettre !"); return; }
  var essayee = Majuscule(lettre);
  if (LettresEssayees.indexOf(essayee) >= 0) { alert("La lettre '" + lettre + "' a déjà été essayée !"); return; }
  LettresEssayees += essayee;
  var trouvee = false;
  var restantes = 0;
  for (var i = 0; i < Reponse.length; i++) {
    if (!Devoilees[i] && Majuscule(Reponse.charAt(i)) == essayee) { Devoilees[i] = true; trouvee = true; }
    if (!Devoilees[i]) restantes++;
  }
  MontrerMasque();
  if (!trouvee) {
    UnEssaiDeMoins();
    alert("Non, la Lettre '" + lettre + "' n'est pas dans la phrase à trouver.");
    if (Essais <= 0) {
      alert("Désolé, vous n'avez pas pu trouvé la réponse après les " + EssaisMaxi + " essais qu'il vous était donnés.");
      AfficherSolution();
    }
    return;
  }
  if (restantes == 0) {
    Trouve = true;
    FinDuJeu();
    JugerPage(Verification(false));
    QuestionSuivante();
  }
}
function DonnerLettre() {
  if (Fini || Essais <= 1) return;
  for (var i = 0; i < Reponse.length; i++) {
    if (!Devoilees[i]) {
      UnEssaiDeMoins();
      VerifierLettre(Reponse.charAt(i));
      return;
    }
  }
}
function AfficherSolution() {
  JugerPage(Verification(true));
  MontrerJeuJuge(false);
}
function MontrerJeuJuge(trouve) {
  Trouve = trouve;
  for (var i = 0; i < Reponse.length; i++) Devoilees[i] = true;
  MontrerMasque();
  if (Champ('CmdAfficherSolutions')) Champ('CmdAfficherSolutions').disabled = true;
  FinDuJeu();
}
function AfficherSolutions() { if (!Fini) AfficherSolution(); }
)JS");
}

// MelangerMot gives each letter a random place from 0 to length - 1, 0 to 3 for CHAT, and draws
// again while that place is taken. There are as many places as letters, so a free one remains for
// each letter and the joined result has no gaps. DemarreJeu shuffles word by word, so LE CHAT
// still shows two letters, a space and four letters. Empty pieces from repeated spaces are
// dropped, since the words are joined again with single spaces. The tries left come from
// PageCourante, which must therefore be set before the game starts.
QString jumbledLetters()
{
    // Comparable trims both texts and, when IgnorerCasse is set, raises them to capitals, so a
    // typed chat with stray spaces matches Chat. Verification reads Trouve rather than the field,
    // because MontrerJeuJuge later writes the answer into that same field. A right answer is
    // judged before QuestionSuivante, which then finds PageResolue set and only moves on. A wrong
    // one is saved by UnEssaiDeMoins before the alert, so a reload does not give the try back. The
    // fifth wrong answer leads to AfficherSolution, which records 0 right and 1 wrong; FinDuJeu
    // then disables the check and solution buttons and enables the next one.
    return QStringLiteral(R"JS(
var EssaisMaxi = 5;
var Essais = 5;
var Trouve = false;
var Fini = false;
function Verification(solutions) {
  Marquer(0, Trouve, solutions);
  return Compter(Trouve ? 1 : 0);
}
function MelangerMot(mot) {
  var places = [];
  for (var i = 0; i < mot.length; i++) {
    var place;
    do { place = Math.round(Math.random() * (mot.length - 1)); } while (places[place] !== undefined);
    places[place] = mot.charAt(i);
  }
  return places.join('');
}
function MontrerEssais() { document.FormEnTete.Essais.value = Essais + '/' + EssaisMaxi; }
function DemarreJeu() {
  var mots = Reponse.split(' ');
  var melanges = [];
  for (var i = 0; i < mots.length; i++) if (mots[i].length > 0) melanges.push(MelangerMot(mots[i]));
  document.Formulaire.TexteReponseLettres.value = melanges.join(' ');
  Essais = Math.max(0, EssaisMaxi - (PageCourante ? PageCourante.essais : 0));
  MontrerEssais();
}
function FinDuJeu() {
  Fini = true;
  if (Champ('CmdQuestionSuivante')) Champ('CmdQuestionSuivante').disabled = false;
  if (Champ('CmdVerifierSolution')) Champ('CmdVerifierSolution').disabled = true;
  if (Champ('CmdAfficherSolution')) Champ('CmdAfficherSolution').disabled = true;
}
function VerifierSolution() {
  if (Fini) return;
  if (Comparable(document.Formulaire.ReponseDonnee.value) == Comparable(Reponse)) {
    Trouve = true;
    FinDuJeu();
    JugerPage(Verification(false));
    QuestionSuivante();
    return;
  }
  UnEssaiDeMoins();
  alert('La réponse n\'est pas correcte. Essayez encore...');
  if (Essais <= 0) {
    alert('Vous n\'avez pas réussi à trouver la réponse au bout de ' + EssaisMaxi + ' essais !');
    AfficherSolution();
  }
}
function AfficherSolution() {
  JugerPage(Verification(true));
  MontrerJeuJuge(false);
}
function MontrerJeuJuge(trouve) {
  Trouve = trouve;
  document.Formulaire.ReponseDonnee.value = Reponse;
  FinDuJeu();
}
function AfficherSolutions() { if (!Fini) AfficherSolution(); }
)JS");
}

} // namespace kv::webscripts
