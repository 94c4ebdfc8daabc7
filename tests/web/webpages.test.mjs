// The web quiz as pupils meet it: pages exported by kavelio-cli, opened in Debian's Chromium and
// Firefox ESR from disk (file://) and over HTTP, answered in every mode, with the mouse and with
// the keyboard alone, reloaded and gone back in, checked with axe-core, and fed hostile texts.
// Run by CTest; KV_SUITE_DIR names the staged suite.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { until, pageName, leaving, setChecked, chooseOptions, value, serveFolder } from './pagedriving.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const suite = process.env.KV_SUITE_DIR;
const cli = path.join(suite, 'kavelio-cli');
const axeSource = fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kv-web-'));
// A copy of the example: exporting holds the questionnaire, and other tests open the staged one.
fs.cpSync(path.join(suite, 'Exemples', 'Europe'), path.join(work, 'Europe'), { recursive: true });
const example = path.join(work, 'Europe', 'Europe.kvf');
const modes = ['QCM', 'Questions/réponses', 'Vrai/faux', 'Pot pourri', 'Pendu', 'Lettres mélangées'];
// The alerts the pages may show; anything else is a fault (or a script that got in).
const ownAlerts = [
  /^Le temps est écoulé !$/,
  /^Vous devez spécifier un temps supérieur ou égal à une seconde !$/,
  /^Vous devez taper qu'une seule lettre !$/,
  /^La lettre '.' a déjà été essayée !$/,
  /^Non, la Lettre '.' n'est pas dans la phrase à trouver\.$/,
  /^Désolé, vous n'avez pas pu trouvé la réponse/,
  /^La réponse n'est pas correcte\. Essayez encore\.\.\.$/,
  /^Vous n'avez pas réussi à trouver la réponse/,
];
// The fields a pupil reads but never types into: never a Tab stop.
const readOnlyFields = /^(TempsTxt|Score|Essais|Result\d+|TexteReponsePendu|TexteReponseLettres|Justes|Fausses)$/;

// Both engines pupils meet; Firefox through WebDriver BiDi, Chromium through its own protocol.
const engines = [
  { name: 'Chromium', browser: 'chrome', executablePath: process.env.KV_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] },
  { name: 'Firefox', browser: 'firefox', executablePath: process.env.KV_FIREFOX || '/usr/bin/firefox-esr', args: [] },
].filter((engine) => !process.env.KV_ENGINES || process.env.KV_ENGINES.split(',').includes(engine.name));
let server;
let httpRoot;
let exported = 0;

function exportQuiz(questionnaire, name, mode, perTheme = 3) {
  const folder = path.join(work, `${name}-${++exported}`);
  const first = execFileSync(cli, ['export-web', questionnaire, folder, '--mode', String(mode), '--per-theme', String(perTheme)], { encoding: 'utf8' }).trim();
  return { folder: path.dirname(first), first: path.basename(first) };
}

before(async () => {
  await Promise.all(engines.map(async (engine) => {
    engine.instance = await puppeteer.launch({ browser: engine.browser, executablePath: engine.executablePath, args: engine.args, headless: true, protocolTimeout: 0 });
  }));
  ({ server, url: httpRoot } = await serveFolder(work));
});

after(async () => {
  for (const engine of engines) await engine.instance?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Records what a pupil would see go wrong on `page`: dialogs, script errors, console errors.
function watch(page, trouble) {
  // No wall-clock budget per step: a loaded machine is slow, not wrong. A page that never gets
  // there is stopped by CTest's time-out for the whole file.
  page.setDefaultTimeout(0);
  page.setDefaultNavigationTimeout(0);
  page.on('dialog', async (dialog) => {
    trouble.dialogs.push(dialog.message());
    await dialog.accept();
  });
  page.on('pageerror', (error) => trouble.errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error' && !/Failed to load resource|NS_ERROR/.test(message.text())) trouble.errors.push(message.text());
  });
  return page;
}

// A fresh browsing session (its own cookies) with one page.
async function openPage(engine, options = {}) {
  const context = await engine.instance.createBrowserContext();
  const trouble = { dialogs: [], errors: [] };
  const page = watch(await context.newPage(), trouble);
  await page.setViewport(options.viewport || { width: 1000, height: 800 });
  return { page, context, trouble };
}

function urlOf(quiz, page, overHttp) {
  if (overHttp) return `${httpRoot}/${path.relative(work, quiz.folder).split(path.sep).map(encodeURIComponent).join('/')}/${page}`;
  return 'file://' + path.join(quiz.folder, page);
}

// Waits until the page's own start-up (its onLoad) has run: a fault then fails the test's next
// check rather than leave the test waiting for what never comes.
async function started(page) {
  await until(page, () => document.readyState === 'complete');
  await until(page, () => new Promise((resolve) => setTimeout(() => resolve(true), 0)));
}

// The browser's Back button, back to question page `number`, once its script has run.
async function goBack(page, number) {
  await page.evaluate(() => { setTimeout(() => history.back(), 0); });
  await until(page, (number) => document.readyState === 'complete' && typeof NumeroPage !== 'undefined' && NumeroPage === number, number);
  await started(page);
  assert.ok(await page.evaluate(() => PageResolue), 'the page gone back to is not judged');
}

// The browser's reload button, once the page's script has run again.
async function reload(page) {
  await page.evaluate(() => { window.avantRechargement = true; setTimeout(() => location.reload(), 0); });
  await until(page, () => !window.avantRechargement && document.readyState === 'complete');
  await started(page);
}

const disabled = (page, name) => page.$eval(`[name="${name}"]`, (e) => e.disabled);
// The counts kept so far, once the page's own script is there to read them: a document that
// Firefox brings back is sometimes answered before its scripts are.
const counted = (page) => until(page, () => typeof ObtenirCookie === 'function' && [ObtenirCookie('Questions bonnes'), ObtenirCookie('Questions fausses')].map(Number));

// A key press as a French keyboard gives it: drivers insert letters they have no key for
// (accented ones) without a key press, so those are sent as the key press event itself.
async function typeLetter(page, letter) {
  if (/^[\x20-\x7e]$/.test(letter)) await page.keyboard.type(letter);
  else await page.evaluate((l) => document.dispatchEvent(new KeyboardEvent('keypress', { key: l, bubbles: true })), letter);
}

// Answers every question of the page rightly, as the page's own data says, then goes on.
async function answerRightly(page, mode) {
  if (mode === 4) {
    await until(page, () => document.Formulaire.TexteReponsePendu.value.length > 0);
    const answer = await page.evaluate(() => Reponse);
    const letters = [...new Set([...answer.toUpperCase()].filter((c) => c !== ' ' && c !== '-'))];
    await leaving(page, async () => { for (const letter of letters) await typeLetter(page, letter.toLowerCase()); });
    return;
  }
  if (mode === 5) {
    await until(page, () => document.Formulaire.TexteReponseLettres.value.length > 0);
    await page.$eval('[name=ReponseDonnee]', (e) => { e.value = Reponse; });
    await leaving(page, () => page.click('[name=CmdVerifierSolution]'));
    return;
  }
  const count = await page.evaluate(() => NbQuestions);
  for (let k = 0; k < count; k++) {
    if (mode === 0) {
      for (const c of [1, 2, 3]) {
        const right = await page.evaluate((c, k) => window['BonnesReponses' + c][k], c, k);
        await setChecked(page, `QCM${c}${k}`, right === 1);
      }
    } else if (mode === 1) {
      await page.$eval(`[name=Rep${k}]`, (e, k) => { e.value = Solutions[k]; }, k);
    } else if (mode === 2) {
      const isFalse = await page.evaluate((k) => BonnesReponses[k], k);
      await setChecked(page, `${isFalse ? 'Faux' : 'Vrai'}${k}`, true);
    } else if (mode === 3) {
      await page.$eval(`[name=Liste${k}]`, (e, k) => { e.selectedIndex = BonnesReponses[k]; }, k);
    }
  }
  await page.click('[name=Verifier]');
  for (let k = 0; k < count; k++) assert.equal(await value(page, `Result${k}`), 'Bon');
  assert.equal(await value(page, 'Score'), `${count}/${count}`);
  await leaving(page, () => page.click('[name=CmdQuestionSuivante]'));
}

// The final counts of a quiz played to its results page.
async function results(page) {
  return { right: Number(await value(page, 'Justes')), wrong: Number(await value(page, 'Fausses')), score: await value(page, 'Score') };
}

async function axeViolations(page) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(async () =>
    axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

for (const engine of engines) {
  for (const overHttp of [false, true]) {
    for (let mode = 0; mode < 6; mode++) {
      // Page 1 is left unanswered where a page can be (modes 0 to 3), so the wrong count shows.
      test(`${engine.name}, ${modes[mode]}, ${overHttp ? 'over HTTP' : 'from disk'}: played to the end, the score is known`, async () => {
        const quiz = exportQuiz(example, `mode${mode}-${overHttp ? 'http' : 'disk'}`, mode, 2);
        const { page, context, trouble } = await openPage(engine);
        await page.goto(urlOf(quiz, quiz.first, overHttp));
        await leaving(page, () => page.click('[name=Suivant]')); // welcome
        await chooseOptions(page);
        const skipped = mode <= 3 ? await page.evaluate(() => NbQuestions) : 0;
        if (skipped) await leaving(page, () => page.click('[name=CmdQuestionSuivante]'));
        let pages = 0;
        while ((await pageName(page)) !== 'quiz_fin.htm') {
          assert.ok(++pages < 40, 'the quiz never ends');
          await answerRightly(page, mode);
        }
        const { right, wrong, score } = await results(page);
        assert.ok(right > 0);
        assert.equal(wrong, skipped);
        assert.equal(score, `${Math.round(Math.round(right / (right + wrong) * 100) / 100 * 20)} / 20`);
        assert.deepEqual(trouble.errors, []);
        assert.deepEqual(trouble.dialogs, []);
        await context.close();
      });
    }
  }

  // A judged page stays judged: the browser may refill the form on a reload, or show the page
  // again through Back, and the revealed answers must not count as the pupil's.
  for (const [mode, how] of [[0, 'time-out'], [1, 'time-out'], [3, 'time-out'], [1, 'reveal'], [5, 'reveal']]) {
    test(`${engine.name}, ${modes[mode]}: after a ${how}, a reload and Back count the page as it was judged`, async () => {
      const quiz = exportQuiz(example, `judged${mode}`, mode, 2);
      const { page, context, trouble } = await openPage(engine);
      await page.goto(urlOf(quiz, 'quiz_options.htm', false));
      await chooseOptions(page, how === 'time-out' ? { seconds: 1, training: false } : { training: true });
      const count = await page.evaluate(() => NbQuestions);
      if (how === 'time-out') await until(page, () => PageResolue);
      else await page.click(mode === 5 ? '[name=CmdAfficherSolution]' : '[name=Solution]');
      await reload(page);
      assert.ok(await page.evaluate(() => PageResolue), 'the reloaded page is not judged');
      if (mode === 5) {
        assert.ok(await disabled(page, 'CmdVerifierSolution'));
        assert.equal(await value(page, 'ReponseDonnee'), await page.evaluate(() => Reponse));
      } else {
        assert.ok(await disabled(page, 'Verifier'));
        assert.equal(await value(page, 'Score'), `0/${count}`);
      }
      await leaving(page, () => page.click('[name=CmdQuestionSuivante]'));
      assert.deepEqual(await counted(page), [0, count]);
      // Back to the judged page, and on again: still counted once, as it was.
      await goBack(page, 1);
      await leaving(page, () => page.click('[name=CmdQuestionSuivante]'));
      assert.deepEqual(await counted(page), [0, count]);
      assert.deepEqual(trouble.errors, []);
      assert.ok(trouble.dialogs.every((message) => ownAlerts.some((alert) => alert.test(message))), trouble.dialogs.join('\n'));
      await context.close();
    });
  }

  test(`${engine.name}: a reload gives back neither time nor tries`, async () => {
    const timed = exportQuiz(example, 'reload-time', 1, 2);
    const { page, context, trouble } = await openPage(engine);
    await page.goto(urlOf(timed, 'quiz_options.htm', false));
    await chooseOptions(page, { seconds: 60, training: false });
    await until(page, () => Number(document.FormEnTete.TempsTxt.value) <= 58);
    await reload(page);
    assert.ok(Number(await value(page, 'TempsTxt')) <= 58);

    const letters = exportQuiz(example, 'reload-tries', 5, 1);
    await page.goto(urlOf(letters, 'quiz_options.htm', false));
    await chooseOptions(page);
    for (let wrong = 0; wrong < 2; wrong++) {
      await page.$eval('[name=ReponseDonnee]', (e) => { e.value = 'zzz'; });
      await page.click('[name=CmdVerifierSolution]');
    }
    assert.equal(await value(page, 'Essais'), '3/5');
    await reload(page);
    assert.equal(await value(page, 'Essais'), '3/5');
    // The tries run out: the page is judged, and shows them spent after a reload too.
    for (let wrong = 0; wrong < 3; wrong++) {
      await page.$eval('[name=ReponseDonnee]', (e) => { e.value = 'zzz'; });
      await page.click('[name=CmdVerifierSolution]');
    }
    assert.ok(await page.evaluate(() => PageResolue));
    await reload(page);
    assert.ok(await page.evaluate(() => PageResolue));
    assert.equal(await value(page, 'Essais'), '0/5');
    assert.deepEqual(trouble.errors, []);
    await context.close();
  });

  test(`${engine.name}: an answered page gone back to shows its marks and counts once`, async () => {
    const quiz = exportQuiz(example, 'back', 1, 2);
    const { page, context, trouble } = await openPage(engine);
    await page.goto(urlOf(quiz, 'quiz_options.htm', true));
    await chooseOptions(page);
    await answerRightly(page, 1);
    await goBack(page, 1);
    assert.equal(await value(page, 'Result0'), 'Bon');
    assert.ok(await disabled(page, 'Verifier'));
    await leaving(page, () => page.click('[name=CmdQuestionSuivante]'));
    assert.deepEqual(await counted(page), [2, 0]);
    // A crafted address breaks nothing.
    await page.goto(urlOf(quiz, 'quiz1.htm', true) + '#kv&hasOwnProperty=1&__proto__=2&Partie=x&Pages%20comptees=1:a:b:c;;x');
    await page.click('[name=Verifier]');
    assert.deepEqual(trouble.errors, []);
    await context.close();
  });

  test(`${engine.name}: two tabs of one quiz keep their own counts`, async () => {
    const quiz = exportQuiz(example, 'tabs', 1, 2);
    const { page: first, context, trouble } = await openPage(engine);
    const second = watch(await context.newPage(), trouble);
    // The pupil works in the tab in front.
    const inFront = async (page, action) => { await page.bringToFront(); await action(); };
    for (const page of [first, second]) {
      await inFront(page, async () => {
        await page.goto(urlOf(quiz, 'quiz_options.htm', false));
        await chooseOptions(page);
      });
    }
    await inFront(first, () => answerRightly(first, 1)); // the first tab: page 1 right
    await inFront(second, () => leaving(second, () => second.click('[name=CmdQuestionSuivante]'))); // wrong
    await inFront(first, () => leaving(first, () => first.click('[name=CmdQuestionSuivante]'))); // both wrong
    await inFront(second, () => leaving(second, () => second.click('[name=CmdQuestionSuivante]')));
    assert.deepEqual(await counted(first), [2, 2]);
    assert.deepEqual(await counted(second), [0, 4]);
    assert.deepEqual(trouble.errors, []);
    await context.close();
  });

  // Presses Tab until the control named `name` has the focus; every stop on the way is kept.
  async function tabTo(page, name, stops) {
    for (let presses = 0; presses < 80; presses++) {
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => document.activeElement?.name || document.activeElement?.tagName);
      stops.push(focused);
      if (focused === name) return;
    }
    assert.fail(`the keyboard never reaches ${name}: ${stops.join(' ')}`);
  }

  for (const mode of [0, 1]) {
    test(`${engine.name}, ${modes[mode]}: played with the keyboard alone`, async () => {
      const quiz = exportQuiz(example, `keyboard${mode}`, mode, 2);
      const { page, context, trouble } = await openPage(engine);
      const stops = [];
      await page.goto(urlOf(quiz, quiz.first, false));
      await tabTo(page, 'Suivant', stops);
      await leaving(page, () => page.keyboard.press('Enter'));
      await tabTo(page, 'chkTempsLimite', stops);
      if (await page.evaluate(() => document.Formulaire.chkTempsLimite.checked)) await page.keyboard.press(' ');
      await tabTo(page, 'Suivant', stops);
      await leaving(page, () => page.keyboard.press('Enter'));
      while ((await pageName(page)) !== 'quiz_fin.htm') {
        const count = await page.evaluate(() => NbQuestions);
        for (let k = 0; k < count; k++) {
          if (mode === 0) {
            for (const c of [1, 2, 3]) {
              if ((await page.evaluate((c, k) => window['BonnesReponses' + c][k], c, k)) !== 1) continue;
              await tabTo(page, `QCM${c}${k}`, stops);
              await page.keyboard.press(' ');
            }
          } else {
            await tabTo(page, `Rep${k}`, stops);
            const answer = await page.evaluate((k) => Solutions[k], k);
            for (const letter of answer) await page.keyboard.sendCharacter(letter);
          }
        }
        await tabTo(page, 'CmdQuestionSuivante', stops);
        await leaving(page, () => page.keyboard.press('Enter'));
      }
      const { right, wrong } = await results(page);
      assert.ok(right > 0);
      assert.equal(wrong, 0);
      assert.deepEqual(stops.filter((name) => readOnlyFields.test(name)), []);
      assert.deepEqual(trouble.errors, []);
      await context.close();
    });
  }

  test(`${engine.name}: the help window shows its whole text`, async () => {
    const quiz = exportQuiz(example, 'help', 0, 2);
    const { page, context, trouble } = await openPage(engine);
    await page.goto(urlOf(quiz, 'quiz1.htm', false));
    const popup = new Promise((resolve) => page.once('popup', resolve));
    await page.click('[name=Aide]');
    const help = await popup;
    await until(help, () => document.readyState === 'complete' && document.body.textContent.includes('Fermer'));
    // Its size settles once the page has fitted it.
    let size = null;
    for (let same = 0; same < 5; same++) {
      await sleep(100);
      const now = await help.evaluate(() => `${window.innerWidth}x${window.innerHeight}`);
      if (now !== size) same = 0;
      size = now;
    }
    const fits = await help.evaluate(() => ({
      width: window.innerWidth,
      whole: document.documentElement.scrollHeight <= window.innerHeight || window.outerHeight >= screen.availHeight - 1,
    }));
    assert.ok(fits.width >= 500, `the help window is ${size}`);
    assert.ok(fits.whole, `the help window is ${size} and its text does not fit`);
    assert.deepEqual(trouble.errors, []);
    await context.close();
  });
}

// The tests below need one engine only: the first one chosen.
const oneEngine = engines[0];

test('showing the solutions counts the page and fills every answer', async () => {
  const quiz = exportQuiz(example, 'solutions', 1, 2);
  const { page, context, trouble } = await openPage(oneEngine);
  await page.goto(urlOf(quiz, 'quiz_options.htm', false));
  await chooseOptions(page);
  await page.click('[name=Solution]');
  assert.equal(await value(page, 'Result0'), '');
  assert.equal(await value(page, 'Rep0'), await page.evaluate(() => Solutions[0]));
  assert.ok(await disabled(page, 'Verifier'));
  await leaving(page, () => page.click('[name=CmdQuestionSuivante]'));
  assert.deepEqual(await counted(page), [0, 2]);
  assert.deepEqual(trouble.errors, []);
  await context.close();
});

test('the countdown ends in its alert, and 0 seconds is refused', async () => {
  const quiz = exportQuiz(example, 'countdown', 0, 2);
  const { page, context, trouble } = await openPage(oneEngine);
  await page.goto(urlOf(quiz, 'quiz_options.htm', false));
  await setChecked(page, 'chkTempsLimite', true);
  await page.$eval('[name=txtTempsLimite]', (e) => { e.value = '0'; });
  await page.click('[name=Suivant]');
  assert.deepEqual(trouble.dialogs, ['Vous devez spécifier un temps supérieur ou égal à une seconde !']);
  assert.ok(page.url().endsWith('quiz_options.htm'));
  await page.$eval('[name=txtTempsLimite]', (e) => { e.value = '2'; });
  await leaving(page, () => page.click('[name=Suivant]'));
  await until(page, () => document.FormEnTete.TempsTxt.value === '');
  assert.equal(trouble.dialogs[1], 'Le temps est écoulé !');
  assert.ok(await disabled(page, 'Solution'));
  assert.deepEqual(trouble.errors, []);
  await context.close();
});

test('a page opened on its own starts a run of its own, whatever the cookies kept', async () => {
  const quiz = exportQuiz(example, 'alone', 1, 2);
  const { page, context, trouble } = await openPage(oneEngine);
  await page.goto(urlOf(quiz, 'quiz_options.htm', true));
  await chooseOptions(page, { seconds: 60, training: false });
  // An earlier run's state, as the browser keeps it: page 1 begun long ago, and judged.
  await page.evaluate(() => {
    document.cookie = 'Page en cours=' + escape('1:1000:4');
    document.cookie = 'Pages comptees=' + escape('1:0:2:00');
  });
  await page.goto(urlOf(quiz, 'quiz1.htm', true));
  await started(page);
  assert.ok(Number(await value(page, 'TempsTxt')) > 50);
  assert.equal(await page.evaluate(() => PageResolue), false);
  assert.deepEqual(trouble.dialogs, []);
  await context.close();
});

test('hangman: a wrong letter costs a try, a letter tried twice is told', async () => {
  const quiz = exportQuiz(example, 'hangman', 4, 1);
  const { page, context, trouble } = await openPage(oneEngine);
  await page.goto(urlOf(quiz, 'quiz1.htm', false));
  await until(page, () => document.Formulaire.TexteReponsePendu.value.length > 0);
  const answer = (await page.evaluate(() => Reponse)).toUpperCase();
  const wrong = [...'QWXZJK'].find((c) => !answer.includes(c));
  await page.keyboard.type(wrong.toLowerCase());
  await page.keyboard.type(wrong.toLowerCase());
  assert.equal(await value(page, 'Essais'), '4/5');
  assert.deepEqual(trouble.dialogs, [`Non, la Lettre '${wrong.toLowerCase()}' n'est pas dans la phrase à trouver.`,
    `La lettre '${wrong.toLowerCase()}' a déjà été essayée !`]);
  assert.ok(await disabled(page, 'CmdQuestionSuivante'));
  await context.close();
});

// Questions and answers that try to get out of their text.
const hostile = [
  ['</script><script>alert(1)</script>', 'Paris <img src=x onerror=alert(2)>'],
  ['Guillemets "doubles" et \'simples\'', "l'apostrophe d'Ajaccio"],
  ['Barre \\ oblique \\\\ double', 'a\\b\\\\c'],
  ['<!-- commentaire --> & fin', '"><svg onload=alert(3)>'],
];

test('hostile texts are shown as typed and run nothing', async () => {
  const source = path.join(work, 'hostile.txt');
  fs.writeFileSync(source, hostile.map(([q, a]) => `${q}\t${a}`).join('\n') + '\n', 'utf8');
  const questionnaire = path.join(work, 'Hostile.kvf');
  execFileSync(cli, ['import', example, source, questionnaire, '--theme', '0']);
  for (const mode of [1, 0, 3]) {
    const quiz = exportQuiz(questionnaire, `hostile${mode}`, mode, 200);
    const { page, context, trouble } = await openPage(oneEngine);
    await page.goto(urlOf(quiz, 'quiz1.htm', false));
    const shown = await page.$$eval('legend', (legends) => legends.map((l) => l.textContent));
    for (const [question] of hostile) assert.ok(shown.includes(question), `${question} not shown as typed in ${shown}`);
    if (mode === 1) {
      await page.click('[name=Solution]');
      const solutions = await page.evaluate(() => Solutions);
      for (const [, answer] of hostile) assert.ok(solutions.includes(answer), `${answer} not kept`);
    }
    const pageSource = fs.readFileSync(path.join(quiz.folder, 'quiz1.htm'), 'latin1');
    assert.ok(!pageSource.includes('<script><script>') && !pageSource.includes('onerror=alert(2)>'));
    assert.deepEqual(trouble.dialogs, []);
    assert.deepEqual(trouble.errors, []);
    await context.close();
  }
});

test('every page kind passes axe-core and reflows at 320 pixels', async () => {
  const pagesOf = [];
  for (let mode = 0; mode < 6; mode++) {
    const quiz = exportQuiz(example, `axe${mode}`, mode, 2);
    pagesOf.push([quiz, 'quiz1.htm']);
    if (mode === 0) for (const kind of ['quiz_bienvenue.htm', 'quiz_options.htm', 'quiz_aide.htm', 'quiz_fin.htm']) pagesOf.push([quiz, kind]);
  }
  for (const [quiz, name] of pagesOf) {
    for (const width of [1000, 320]) {
      const { page, context, trouble } = await openPage(oneEngine, { viewport: { width, height: 640 } });
      await page.goto(urlOf(quiz, name, true));
      if (width === 1000) assert.deepEqual(await axeViolations(page), [], `${path.basename(quiz.folder)}/${name}`);
      else assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), `${name} scrolls sideways at 320 px`);
      if (process.env.KAVELIO_SCREENSHOTS && width === 1000)
        await page.screenshot({ path: path.join(process.env.KAVELIO_SCREENSHOTS, `web-${path.basename(path.dirname(quiz.folder))}-${name}.png`), fullPage: true });
      assert.deepEqual(trouble.errors, []);
      await context.close();
    }
  }
});
