// Driving the generated quiz pages as a pupil does, shared by the browser tests. Every helper
// takes a Puppeteer page or frame: a quiz shown inside a learning platform's frame is driven the
// same way as one in its own tab.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

// Waits until `condition` holds in the page, whichever document it shows by then. The page is
// asked itself: a document the browser brings back from its cache (Back) is not always seen by
// the driver as a navigation.
export async function until(page, condition, ...args) {
  for (;;) {
    try {
      const result = await page.evaluate(condition, ...args);
      if (result) return result;
    } catch {
      // The document went away while asked: ask the next one.
    }
    await sleep(20);
  }
}

export const pageName = (page) => until(page, () => document.readyState === 'complete' && decodeURIComponent(location.pathname.split('/').pop()));

// Runs `action`, which leaves the page for another document, and waits until that one is up.
// (The pages change their own address's fragment on the way, which is no new page.)
export async function leaving(page, action) {
  const from = await pageName(page);
  await action();
  await until(page, (from) => document.readyState === 'complete' && decodeURIComponent(location.pathname.split('/').pop()) !== from, from);
}

export const value = (page, name) => page.$eval(`[name="${name}"]`, (e) => e.value);

export async function setChecked(page, name, checked) {
  if ((await page.$eval(`[name="${name}"]`, (e) => e.checked)) !== checked) await page.click(`[name="${name}"]`);
}

// The options page: time limit (seconds, or off) and training mode, then on to page 1.
export async function chooseOptions(page, { seconds = 0, training = true } = {}) {
  await setChecked(page, 'chkTempsLimite', seconds > 0);
  if (seconds > 0) await page.$eval('[name=txtTempsLimite]', (e, s) => { e.value = s; }, String(seconds));
  await setChecked(page, 'chkEntrainement', training);
  await leaving(page, () => page.click('[name=Suivant]'));
}

// The files of `root` over HTTP on a free local port, nothing outside it; resolves to the
// server and its address.
export async function serveFolder(root) {
  const types = { '.htm': 'text/html', '.html': 'text/html', '.js': 'text/javascript', '.gif': 'image/gif', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(wanted));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}` };
}
