// The web quiz as pupils meet it: pages exported by kavelio-cli, opened in Debian's Chromium from
// disk (file://) and over HTTP, answered in every mode, checked with axe-core, and fed hostile
// texts. Run by CTest; KV_SUITE_DIR names the staged suite.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const suite = process.env.KV_SUITE_DIR;
const cli = path.join(suite, 'kavelio-cli');
const example = path.join(suite, 'Exemples', 'Europe', 'Europe.kvf');
const axeSource = fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kv-web-'));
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

let browser;
let server;
let httpRoot;

function exportQuiz(questionnaire, name, mode, perTheme = 3) {
  const folder = path.join(work, name);
  const first = execFileSync(cli, ['export-web', questionnaire, folder, '--mode', String(mode), '--per-theme', String(perTheme)], { encoding: 'utf8' }).trim();
  return { folder: path.dirname(first), first: path.basename(first) };
}

before(async () => {
  browser = await chromium.launch({ executablePath: process.env.KV_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
  server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(work, path.normalize(wanted));
    if (!file.startsWith(work) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const types = { '.htm': 'text/html', '.gif': 'image/gif', '.png': 'image/png' };
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  httpRoot = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// A page that records what a pupil would see go wrong: dialogs, script errors, console errors.
async function openPage(options = {}) {
  const context = await browser.newContext({ viewport: options.viewport || { width: 1000, height: 800 } });
  // No wall-clock budget per step: a loaded machine is slow, not wrong. A page that never gets
  // there is stopped by CTest's time-out for the whole file.
  context.setDefaultTimeout(0);
  context.setDefaultNavigationTimeout(0);
  const page = await context.newPage();
  const trouble = { dialogs: [], errors: [] };
  page.on('dialog', async (dialog) => {
    trouble.dialogs.push(dialog.message());
    await dialog.accept();
  });
  page.on('pageerror', (error) => trouble.errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error' && !/Failed to load resource/.test(message.text())) trouble.errors.push(message.text());
  });
  return { page, context, trouble };
}

function urlOf(quiz, page, overHttp) {
  if (overHttp) return `${httpRoot}/${path.relative(work, quiz.folder).split(path.sep).map(encodeURIComponent).join('/')}/${page}`;
  return 'file://' + path.join(quiz.folder, page);
}

// A key press as a French keyboard gives it: Playwright's keyboard inserts letters it has no key
// for (accented ones) without a key press, so those are sent as the key press event itself.
async function typeLetter(page, letter) {
  if (/^[\x20-\x7e]$/.test(letter)) await page.keyboard.type(letter);
  else await page.evaluate((l) => document.dispatchEvent(new KeyboardEvent('keypress', { key: l, bubbles: true })), letter);
}

// Answers every question of the page rightly, as the page's own data says.
async function answerRightly(page, mode) {
  if (mode === 4) {
    await page.waitForFunction(() => document.Formulaire.TexteReponsePendu.value.length > 0);
    const answer = await page.evaluate(() => Reponse);
    const letters = [...new Set([...answer.toUpperCase()].filter((c) => c !== ' ' && c !== '-'))];
    const navigation = page.waitForNavigation();
    for (const letter of letters) await typeLetter(page, letter.toLowerCase());
    await navigation;
    return;
  }
  if (mode === 5) {
    await page.waitForFunction(() => document.Formulaire.TexteReponseLettres.value.length > 0);
    const answer = await page.evaluate(() => Reponse);
    await page.fill('[name=ReponseDonnee]', answer);
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
    return;
  }
  const count = await page.evaluate(() => NbQuestions);
  for (let k = 0; k < count; k++) {
    if (mode === 0) {
      for (const c of [1, 2, 3]) {
        const right = await page.evaluate(([c, k]) => window['BonnesReponses' + c][k], [c, k]);
        if (right === 1) await page.check(`[name=QCM${c}${k}]`);
      }
    } else if (mode === 1) {
      await page.fill(`[name=Rep${k}]`, await page.evaluate((k) => Solutions[k], k));
    } else if (mode === 2) {
      const isFalse = await page.evaluate((k) => BonnesReponses[k], k);
      await page.check(`[name=${isFalse ? 'Faux' : 'Vrai'}${k}]`);
    } else if (mode === 3) {
      await page.selectOption(`[name=Liste${k}]`, { index: await page.evaluate((k) => BonnesReponses[k], k) });
    }
  }
  await page.click('[name=Verifier]');
  for (let k = 0; k < count; k++) assert.equal(await page.inputValue(`[name=Result${k}]`), 'Bon');
  assert.equal(await page.inputValue('[name=Score]'), `${count}/${count}`);
  await Promise.all([page.waitForNavigation(), page.click('[name=CmdQuestionSuivante]')]);
}

async function axeViolations(page) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(async () =>
    axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

for (const overHttp of [false, true]) {
  for (let mode = 0; mode < 6; mode++) {
    test(`${modes[mode]}, ${overHttp ? 'over HTTP' : 'from disk'}: every answer right gives 20 / 20`, async () => {
      const quiz = exportQuiz(example, `mode${mode}-${overHttp ? 'http' : 'disk'}`, mode, 2);
      const { page, context, trouble } = await openPage();
      await page.goto(urlOf(quiz, quiz.first, overHttp));
      await Promise.all([page.waitForNavigation(), page.click('[name=Suivant]')]); // welcome
      await page.uncheck('[name=chkTempsLimite]');
      await Promise.all([page.waitForNavigation(), page.click('[name=Suivant]')]); // options
      let pages = 0;
      while (!page.url().includes('_fin.htm')) {
        assert.ok(++pages < 40, 'the quiz never ends');
        await answerRightly(page, mode);
      }
      const right = Number(await page.inputValue('[name=Justes]'));
      assert.ok(right > 0);
      assert.equal(await page.inputValue('[name=Fausses]'), '0');
      assert.equal(await page.inputValue('[name=Score]'), '20 / 20');
      assert.deepEqual(trouble.errors, []);
      assert.deepEqual(trouble.dialogs, []);
      await context.close();
    });
  }
}

test('showing the solutions counts the page and fills every answer', async () => {
  const quiz = exportQuiz(example, 'solutions', 1, 2);
  const { page, context, trouble } = await openPage();
  await page.goto(urlOf(quiz, 'quiz_options.htm', false));
  await page.uncheck('[name=chkTempsLimite]');
  await Promise.all([page.waitForNavigation(), page.click('[name=Suivant]')]);
  await page.click('[name=Solution]');
  assert.equal(await page.inputValue('[name=Result0]'), '');
  assert.equal(await page.inputValue('[name=Rep0]'), await page.evaluate(() => Solutions[0]));
  assert.ok(await page.isDisabled('[name=Verifier]'));
  await Promise.all([page.waitForNavigation(), page.click('[name=CmdQuestionSuivante]')]);
  assert.equal(await page.evaluate(() => ObtenirCookie('Questions fausses')), '2');
  assert.deepEqual(trouble.errors, []);
  await context.close();
});

test('the countdown ends in its alert, and 0 seconds is refused', async () => {
  const quiz = exportQuiz(example, 'countdown', 0, 2);
  const { page, context, trouble } = await openPage();
  await page.goto(urlOf(quiz, 'quiz_options.htm', false));
  await page.check('[name=chkTempsLimite]');
  await page.fill('[name=txtTempsLimite]', '0');
  await page.click('[name=Suivant]');
  assert.deepEqual(trouble.dialogs, ['Vous devez spécifier un temps supérieur ou égal à une seconde !']);
  assert.ok(page.url().endsWith('quiz_options.htm'));
  await page.fill('[name=txtTempsLimite]', '2');
  await Promise.all([page.waitForNavigation(), page.click('[name=Suivant]')]);
  await page.waitForFunction(() => document.FormEnTete.TempsTxt.value === '');
  assert.equal(trouble.dialogs[1], 'Le temps est écoulé !');
  assert.ok(await page.isDisabled('[name=Solution]'));
  assert.deepEqual(trouble.errors, []);
  await context.close();
});

test('hangman: a wrong letter costs a try, a letter tried twice is told', async () => {
  const quiz = exportQuiz(example, 'hangman', 4, 1);
  const { page, context, trouble } = await openPage();
  await page.goto(urlOf(quiz, 'quiz1.htm', false));
  await page.waitForFunction(() => document.Formulaire.TexteReponsePendu.value.length > 0);
  const answer = (await page.evaluate(() => Reponse)).toUpperCase();
  const wrong = [...'QWXZJK'].find((c) => !answer.includes(c));
  await page.keyboard.type(wrong.toLowerCase());
  await page.keyboard.type(wrong.toLowerCase());
  assert.equal(await page.inputValue('[name=Essais]'), '4/5');
  assert.deepEqual(trouble.dialogs, [`Non, la Lettre '${wrong.toLowerCase()}' n'est pas dans la phrase à trouver.`,
    `La lettre '${wrong.toLowerCase()}' a déjà été essayée !`]);
  assert.ok(await page.isDisabled('[name=CmdQuestionSuivante]'));
  await context.close();
});

test('a page done again after Back counts once, and a crafted address breaks nothing', async () => {
  const quiz = exportQuiz(example, 'back', 1, 2);
  const { page, context, trouble } = await openPage();
  await page.goto(urlOf(quiz, 'quiz_options.htm', true));
  await page.uncheck('[name=chkTempsLimite]');
  await Promise.all([page.waitForNavigation(), page.click('[name=Suivant]')]);
  await answerRightly(page, 1);
  await page.goBack();
  await page.waitForFunction(() => typeof NumeroPage !== 'undefined' && NumeroPage === 1);
  await answerRightly(page, 1);
  const counted = Number(await page.evaluate(() => ObtenirCookie('Questions bonnes')));
  assert.equal(counted, 2);
  assert.equal(await page.evaluate(() => ObtenirCookie('Questions fausses')), '0');
  await page.goto(urlOf(quiz, 'quiz1.htm', true) + '#kv&hasOwnProperty=1&__proto__=2');
  await page.click('[name=Verifier]');
  assert.deepEqual(trouble.errors, []);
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
    const { page, context, trouble } = await openPage();
    await page.goto(urlOf(quiz, 'quiz1.htm', false));
    const shown = await page.locator('legend').allTextContents();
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
      const { page, context, trouble } = await openPage({ viewport: { width, height: 640 } });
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
