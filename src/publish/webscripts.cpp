#include "publish/webscripts.h"

namespace kv::webscripts {

QString cookies()
{
    return QStringLiteral(R"JS(
var kvNoms = ['Temps limite', 'Secondes temps limite', 'Mode entrainement', 'Questions bonnes', 'Questions fausses', 'Pages comptees'];
var kvEcrits = Object.create(null);
// Whether `objet` holds `nom` itself (an address can name anything, "hasOwnProperty" included).
function Possede(objet, nom) { return Object.prototype.hasOwnProperty.call(objet, nom); }
var kvEtatAdresse = null;
// The values that came with the address, when the browser keeps no cookie for these pages.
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
        kvEtatAdresse[decodeURIComponent(morceaux[i].substring(0, egal))] = decodeURIComponent(morceaux[i].substring(egal + 1));
      } catch (e) {}
    }
  }
  return kvEtatAdresse;
}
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
  var valeur = CookieNavigateur(nom);
  if (valeur !== null) return valeur;
  var etat = LireEtatAdresse();
  return Possede(etat, nom) ? etat[nom] : null;
}
function EnregistrerCookie(nom, valeur, expire) {
  if (!expire) expire = new Date(new Date().getTime() + 24 * 60 * 60 * 1000);
  document.cookie = nom + '=' + escape(String(valeur)) + '; expires=' + expire.toUTCString();
  kvEcrits[nom] = String(valeur);
}
// Goes to `page`; the values written that the browser did not keep go with the address.
function AllerA(page) {
  if (!page) return;
  var etat = LireEtatAdresse();
  var valeurs = [];
  var perdues = false;
  for (var i = 0; i < kvNoms.length; i++) {
    var nom = kvNoms[i];
    var valeur = Possede(kvEcrits, nom) ? kvEcrits[nom] : (Possede(etat, nom) ? etat[nom] : CookieNavigateur(nom));
    if (valeur === null || valeur === undefined) continue;
    if (CookieNavigateur(nom) !== valeur) perdues = true;
    valeurs.push(encodeURIComponent(nom) + '=' + encodeURIComponent(valeur));
  }
  window.location.href = page + (perdues ? '#kv&' + valeurs.join('&') : '');
}
function MM_reloadPage(init) {
  if (init == true) with (navigator) {
    if ((appName == 'Netscape') && (parseInt(appVersion) == 4)) {
      document.MM_pgW = innerWidth; document.MM_pgH = innerHeight; onresize = MM_reloadPage;
    }
  } else if (innerWidth != document.MM_pgW || innerHeight != document.MM_pgH) location.reload();
}
MM_reloadPage(true);
)JS");
}

QString questionPage()
{
    return QStringLiteral(R"JS(
var Temps = 10;
var Minuterie = null;
var PageResolue = false;
var JustesPage = 0;
function Champ(nom) { return document.Formulaire.elements[nom]; }
function Annoncer(texte) {
  var zone = document.getElementById('Annonce');
  if (zone) zone.textContent = texte;
}
function DemarrePage() {
  // Without an options page, the options' defaults hold.
  var limite = ObtenirCookie('Temps limite');
  if (limite === null) limite = TempsLimiteParDefaut ? 'true' : 'false';
  var secondes = parseInt(ObtenirCookie('Secondes temps limite'), 10);
  if (isNaN(secondes)) secondes = SecondesParDefaut;
  var entrainement = ObtenirCookie('Mode entrainement');
  if (entrainement === null) entrainement = EntrainementParDefaut ? 'true' : 'false';
  Temps = isNaN(secondes) ? 10 : secondes;
  if (limite == 'true') {
    document.FormEnTete.TempsTxt.value = Temps;
    Annoncer('Temps limité : ' + Temps + ' secondes.');
    DemarreMinuterie();
  } else {
    document.FormEnTete.TempsTxt.value = '';
  }
  if (entrainement == 'false')
    for (var nom of ['Solution', 'CmdAfficherSolution', 'CmdAfficherSolutions'])
      if (Champ(nom)) Champ(nom).disabled = true;
  if (typeof DemarreJeu == 'function') DemarreJeu();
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
  JustesPage = Verification(true);
  if (Minuterie) { clearTimeout(Minuterie); Minuterie = null; }
  document.FormEnTete.TempsTxt.value = '';
  PageResolue = true;
  if (Champ('Verifier')) Champ('Verifier').disabled = true;
  if (Champ('Solution')) Champ('Solution').disabled = true;
  MontrerReponses();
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
// The answers of each page, by page number ("1:3:0;2:2:1"): a page done again (after the
// browser's Back button) replaces its own count instead of adding to the total.
function ComptesDesPages() {
  var comptes = {};
  var texte = PremierePage ? '' : (ObtenirCookie('Pages comptees') || '');
  var morceaux = texte ? texte.split(';') : [];
  for (var i = 0; i < morceaux.length; i++) {
    var c = morceaux[i].split(':');
    if (c.length == 3 && /^\d+$/.test(c[0])) comptes[c[0]] = [parseInt(c[1], 10) || 0, parseInt(c[2], 10) || 0];
  }
  return comptes;
}
function QuestionSuivante() {
  if (!PageResolue) JustesPage = Verification(false);
  if (Minuterie) { clearTimeout(Minuterie); Minuterie = null; }
  var comptes = ComptesDesPages();
  comptes[String(NumeroPage)] = [JustesPage, NbQuestions - JustesPage];
  var bonnes = 0, fausses = 0, texte = [];
  for (var page in comptes) {
    bonnes += comptes[page][0];
    fausses += comptes[page][1];
    texte.push(page + ':' + comptes[page][0] + ':' + comptes[page][1]);
  }
  EnregistrerCookie('Pages comptees', texte.join(';'));
  EnregistrerCookie('Questions bonnes', bonnes);
  EnregistrerCookie('Questions fausses', fausses);
  if (PageSuivante) {
    AllerA(PageSuivante);
    return;
  }
  // The last page, without a results page: the score stays on the page.
  document.FormEnTete.Score.value = bonnes + '/' + (bonnes + fausses);
  Annoncer('Questionnaire terminé : ' + bonnes + ' réponse(s) juste(s) sur ' + (bonnes + fausses) + '.');
  for (var nom of ['Verifier', 'Solution', 'CmdQuestionSuivante', 'CmdAfficherSolution', 'CmdAfficherSolutions', 'CmdVerifierSolution', 'CmdDonnerLettre'])
    if (Champ(nom)) Champ(nom).disabled = true;
}
function OuvrirAide() {
  window.open(PageAide, 'aide', 'width=400,height=200,scrollbars=yes,toolbar=no,menubar=no,location=no');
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

QString hangman()
{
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
  Essais = EssaisMaxi;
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
    Essais--;
    MontrerEssais();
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
    JustesPage = Verification(false);
    PageResolue = true;
    QuestionSuivante();
  }
}
function DonnerLettre() {
  if (Fini || Essais <= 1) return;
  for (var i = 0; i < Reponse.length; i++) {
    if (!Devoilees[i]) {
      Essais--;
      MontrerEssais();
      VerifierLettre(Reponse.charAt(i));
      return;
    }
  }
}
function AfficherSolution() {
  for (var i = 0; i < Reponse.length; i++) Devoilees[i] = true;
  MontrerMasque();
  JustesPage = Verification(true);
  PageResolue = true;
  if (Minuterie) { clearTimeout(Minuterie); Minuterie = null; }
  document.FormEnTete.TempsTxt.value = '';
  if (Champ('CmdAfficherSolutions')) Champ('CmdAfficherSolutions').disabled = true;
  FinDuJeu();
}
function AfficherSolutions() { if (!Fini) AfficherSolution(); }
)JS");
}

QString jumbledLetters()
{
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
  Essais = EssaisMaxi;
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
    JustesPage = Verification(false);
    PageResolue = true;
    QuestionSuivante();
    return;
  }
  Essais--;
  MontrerEssais();
  alert('La réponse n\'est pas correcte. Essayez encore...');
  if (Essais <= 0) {
    alert('Vous n\'avez pas réussi à trouver la réponse au bout de ' + EssaisMaxi + ' essais !');
    AfficherSolution();
  }
}
function AfficherSolution() {
  document.Formulaire.ReponseDonnee.value = Reponse;
  JustesPage = Verification(true);
  PageResolue = true;
  if (Minuterie) { clearTimeout(Minuterie); Minuterie = null; }
  document.FormEnTete.TempsTxt.value = '';
  FinDuJeu();
}
function AfficherSolutions() { if (!Fini) AfficherSolution(); }
)JS");
}

} // namespace kv::webscripts
