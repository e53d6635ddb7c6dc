// A phone in Debian's Chromium for the web build's tests and benchmark: the bundle served from a
// local server of its own, the page opened at 390x844 CSS pixels, three device pixels each, by touch.
import { execFileSync } from 'node:child_process';
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.wav': 'audio/wav', '.ttf': 'font/ttf', '.txt': 'text/plain',
  '.webmanifest': 'application/manifest+json',
};

// Serves `folder` on 127.0.0.1 at a free port.
export async function serve(folder) {
  const root = resolve(folder);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(root, path));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      statSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

// The browser found on PATH; no sandbox only where it cannot have one (as root).
function browserOptions() {
  let executablePath;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      executablePath = execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
      if (executablePath) break;
    } catch {}
  }
  if (!executablePath) throw new Error('no chromium on PATH: run scripts/install-deps');
  // A small /dev/shm (containers, CI) must not crash the renderer.
  const args = ['--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath, args, headless: true };
}

export async function launch() {
  return chromium.launch(browserOptions());
}

// A phone with a profile of its own on disk: unlike a private window, a browser installs apps there.
export async function launchProfile(folder) {
  return chromium.launchPersistentContext(folder, { ...browserOptions(), ...phone });
}

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A new phone (its own storage) on the page; `init` runs in the page before its scripts.
export async function openPhone(browser, url, { init, storageState } = {}) {
  const context = await browser.newContext({ ...phone, storageState });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url);
  return { context, page, log };
}

// Waits until the game has started and its world is ready.
export async function ready(page, timeout = 60000) {
  await page.waitForFunction(() => window.plumvane && window.plumvane.started && window.plumvane.state().ready, null, { timeout });
}
