// What learning platforms read of our exports, checked with readers written by others: the
// published GIFT grammar (gift-pegjs) reads every exported GIFT file to the questions of the
// Moodle XML export of the same questionnaire, and a published SCORM 1.2 run-time (scorm-again),
// acting as the platform in Chromium, records the score, status and time of scripted runs.
// Run by CTest; KV_SUITE_DIR names the staged suite.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { until, pageName, leaving, chooseOptions, serveFolder } from './pagedriving.mjs';

const require = createRequire(import.meta.url);
const giftParser = require('gift-pegjs');
const here = path.dirname(fileURLToPath(import.meta.url));
const suite = process.env.KV_SUITE_DIR;
const cli = path.join(suite, 'kavelio-cli');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kv-platforms-'));
// Copies of the examples: opening a questionnaire holds it, and other tests open the staged ones.
const examples = fs.readdirSync(path.join(suite, 'Exemples'))
  .filter((folder) => fs.existsSync(path.join(suite, 'Exemples', folder, `${folder}.kvf`)))
  .map((folder) => {
    fs.cpSync(path.join(suite, 'Exemples', folder), path.join(work, 'exemples', folder), { recursive: true });
    return path.join(work, 'exemples', folder, `${folder}.kvf`);
  });
let browser;
let server;
let httpRoot;

before(async () => {
  browser = await puppeteer.launch({ browser: 'chrome', executablePath: process.env.KV_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'], headless: true, protocolTimeout: 0 });
  fs.copyFileSync(path.join(here, 'node_modules', 'scorm-again', 'dist', 'scorm12.js'), path.join(work, 'scorm12.js'));
  ({ server, url: httpRoot } = await serveFolder(work));
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

function run(args) {
  return execFileSync(cli, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

// The text a reader sees in a piece of HTML or plain text, blanks as one.
function seen(page, html, isHtml) {
  return page.evaluate((html, isHtml) => {
    if (!isHtml) return html.replace(/\s+/g, ' ').trim();
    const box = document.createElement('div');
    box.innerHTML = html.replace(/<br\s*\/?>/gi, ' ');
    return box.textContent.replace(/\s+/g, ' ').trim();
  }, html, isHtml);
}

// The questions of our Moodle XML, as the browser's own XML parser reads them.
function moodleQuestions(page, xml) {
  return page.evaluate((xml) => {
    const doc = new DOMParser().parseFromString(xml, 'application/xml');
    if (doc.querySelector('parsererror')) throw new Error('not XML');
    const text = (node, selector) => node.querySelector(`:scope > ${selector} > text`)?.textContent ?? '';
    const categories = [];
    for (const question of doc.querySelectorAll('quiz > question')) {
      const type = question.getAttribute('type');
      if (type === 'category') {
        categories.push({ path: text(question, 'category'), questions: [] });
        continue;
      }
      categories.at(-1).questions.push({
        type,
        name: text(question, 'name'),
        text: text(question, 'questiontext'),
        feedback: text(question, 'generalfeedback'),
        hasFiles: question.querySelector('file') !== null,
        answers: [...question.querySelectorAll(':scope > answer')].map((a) => ({ text: a.querySelector(':scope > text').textContent, fraction: Number(a.getAttribute('fraction')) })),
      });
    }
    return categories;
  }, xml);
}

const giftType = { shortanswer: 'Short', multichoice: 'MC', truefalse: 'TF', description: 'Description' };

for (const example of examples) {
  test(`${path.basename(example)}: the GIFT export reads, with a published parser, as the same questions`, async (t) => {
    const base = path.join(work, path.basename(example, '.kvf'));
    try {
      run(['export-gift', example, `${base}.gift`]);
    } catch (error) {
      // A questionnaire of sounds has nothing for a platform: said, and nothing written.
      assert.equal(error.status, 2, String(error.stderr));
      assert.ok(!fs.existsSync(`${base}.gift`));
      t.skip('nothing in it can travel');
      return;
    }
    run(['export-moodle', example, `${base}.xml`]);
    const parsed = giftParser.parse(fs.readFileSync(`${base}.gift`, 'utf8'));
    const page = await browser.newPage();
    const categories = await moodleQuestions(page, fs.readFileSync(`${base}.xml`, 'utf8'));
    // GIFT carries no pictures: those questions stay in Moodle XML only.
    const expected = [];
    for (const category of categories) {
      const travelling = category.questions.filter((question) => !question.hasFiles);
      if (travelling.length === 0) continue; // a category of pictures only: not in GIFT at all
      expected.push({ type: 'Category', title: category.path }, ...travelling);
    }
    assert.equal(parsed.length, expected.length);
    for (let i = 0; i < parsed.length; i++) {
      const got = parsed[i];
      const want = expected[i];
      if (want.type === 'Category') {
        assert.equal(got.type, 'Category');
        assert.equal(got.title, want.title);
        continue;
      }
      const where = `${path.basename(example)}, ${want.name}`;
      assert.equal(got.type, giftType[want.type], where);
      assert.equal(got.title, want.name, where);
      const isHtml = got.stem.format === 'html';
      assert.equal(await seen(page, got.stem.text, isHtml), await seen(page, want.text, true), where);
      assert.equal(await seen(page, got.globalFeedback?.text ?? '', isHtml), await seen(page, want.feedback, true), where);
      if (want.type === 'truefalse') {
        assert.equal(got.isTrue, want.answers.find((a) => a.fraction === 100).text === 'true', where);
      } else if (want.type !== 'description') {
        const answers = [];
        for (const choice of got.choices) answers.push({ text: await seen(page, choice.text.text, isHtml && want.type === 'multichoice'), right: choice.isCorrect });
        const wanted = [];
        for (const answer of want.answers) wanted.push({ text: await seen(page, answer.text, want.type === 'multichoice'), right: answer.fraction === 100 });
        assert.deepEqual(answers, wanted, where);
      }
    }
    await page.close();
  });
}

// ---- SCORM ---------------------------------------------------------------------------------

// The files of a ZIP archive of stored files, read through its central directory.
function unzip(file, into) {
  const zip = fs.readFileSync(file);
  const end = zip.length - 22;
  assert.equal(zip.readUInt32LE(end), 0x06054b50, 'no end of central directory');
  let at = zip.readUInt32LE(end + 16);
  for (let i = 0; i < zip.readUInt16LE(end + 10); i++) {
    assert.equal(zip.readUInt32LE(at), 0x02014b50);
    assert.equal(zip.readUInt16LE(at + 10), 0, 'stored');
    const size = zip.readUInt32LE(at + 24);
    const nameLength = zip.readUInt16LE(at + 28);
    const local = zip.readUInt32LE(at + 42);
    const name = zip.subarray(at + 46, at + 46 + nameLength).toString('utf8');
    assert.ok(!name.startsWith('/') && !name.split('/').includes('..'), name);
    const data = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    fs.mkdirSync(path.dirname(path.join(into, name)), { recursive: true });
    fs.writeFileSync(path.join(into, name), zip.subarray(data, data + size));
    at += 46 + nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
  }
}

let packages = 0;
function scormPackage() {
  const name = `scorm${++packages}`;
  const zip = path.join(work, `${name}.zip`);
  run(['export-web', examples.find((e) => e.includes('Europe')), '--scorm', zip, '--mode', '1', '--per-theme', '2']);
  unzip(zip, path.join(work, name));
  const manifest = fs.readFileSync(path.join(work, name, 'imsmanifest.xml'), 'utf8');
  const launch = /<resource[^>]*href="([^"]+)"/.exec(manifest)[1];
  return { name, launch };
}

// The platform: scorm-again's SCORM 1.2 API in the top window, every call recorded, the package
// in a frame.
function hostPage(sco, mastery) {
  const file = `${sco.name}-platform.html`;
  fs.writeFileSync(path.join(work, file), `<!DOCTYPE html><html><head><meta charset="utf-8">
<script src="scorm12.js"></script>
<script>
  const api = new Scorm12API({ logLevel: 5 });
  ${mastery === undefined ? '' : `api.loadFromJSON({ student_data: { mastery_score: '${mastery}' } });`}
  window.calls = [];
  for (const name of ['LMSInitialize', 'LMSSetValue', 'LMSCommit', 'LMSFinish']) {
    const original = api[name].bind(api);
    api[name] = (...args) => { window.calls.push([name, ...args]); return original(...args); };
  }
  window.API = api;
</script></head><body><iframe id="sco" src="${sco.name}/${sco.launch}" width="1000" height="700"></iframe></body></html>`);
  return `${httpRoot}/${file}`;
}

// Plays the quiz in `frame` to its end, answering rightly the questions `right` picks
// (numbered from 0 across the quiz); returns how many were asked.
async function play(frame, right) {
  await leaving(frame, () => frame.click('[name=Suivant]')); // welcome
  await chooseOptions(frame, { training: false });
  let asked = 0;
  while ((await pageName(frame)) !== 'quiz_fin.htm') {
    const count = await frame.evaluate(() => NbQuestions);
    for (let k = 0; k < count; k++, asked++)
      if (right(asked)) await frame.$eval(`[name=Rep${k}]`, (e, k) => { e.value = Solutions[k]; }, k);
    await leaving(frame, () => frame.click('[name=CmdQuestionSuivante]'));
  }
  return asked;
}

for (const [label, right, mastery, status] of [
  ['0 %', () => false, 50, 'failed'],
  ['50 %', (k) => k % 2 === 0, 50, 'passed'],
  ['100 %', () => true, undefined, 'completed'],
]) {
  test(`SCORM 1.2: a run at ${label} reaches the platform's grade book`, async () => {
    const sco = scormPackage();
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('dialog', async (dialog) => { errors.push(dialog.message()); await dialog.accept(); });
    await page.goto(hostPage(sco, mastery));
    const frame = await until(page, () => document.getElementById('sco').contentDocument?.readyState === 'complete') && page.frames().find((f) => f !== page.mainFrame());
    const asked = await play(frame, right);
    let rightCount = 0;
    for (let k = 0; k < asked; k++) if (right(k)) rightCount++;
    const score = String(Math.round(rightCount / asked * 100));
    const calls = await page.evaluate(() => window.calls);
    const set = Object.fromEntries(calls.filter((c) => c[0] === 'LMSSetValue').map((c) => [c[1], c[2]]));
    assert.equal(calls.filter((c) => c[0] === 'LMSInitialize').length, 1);
    assert.equal(set['cmi.core.score.raw'], score);
    assert.equal(set['cmi.core.score.min'], '0');
    assert.equal(set['cmi.core.score.max'], '100');
    assert.equal(set['cmi.core.lesson_status'], status);
    assert.match(set['cmi.core.session_time'], /^\d{4}:\d\d:\d\d$/);
    const names = calls.map((c) => c[0]);
    assert.ok(names.lastIndexOf('LMSCommit') < names.lastIndexOf('LMSFinish'));
    assert.equal(names.at(-1), 'LMSFinish');
    // The run-time itself kept what was sent.
    assert.deepEqual(await page.evaluate(() => [API.cmi.core.score.raw, API.cmi.core.lesson_status, API.lastErrorCode ?? API.LMSGetLastError()]), [score, status, '0']);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('SCORM 1.2: with no platform, the package plays as plain pages, without a word of error', async () => {
  const sco = scormPackage();
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error' && !/Failed to load resource/.test(message.text())) errors.push(message.text()); });
  page.on('dialog', async (dialog) => { errors.push(dialog.message()); await dialog.accept(); });
  await page.goto(`${httpRoot}/${sco.name}/${sco.launch}`);
  const asked = await play(page.mainFrame(), () => true);
  assert.ok(asked > 0);
  assert.equal(await page.$eval('[name=Fausses]', (e) => e.value), '0');
  assert.deepEqual(errors, []);
  await context.close();
});
