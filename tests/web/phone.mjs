// The web build on a phone: Debian's Chromium emulating a 390x844 phone at three device pixels per
// CSS pixel, with touch, loading the bundle from a local server. It plays by tapping the canvas where
// the game says its buttons are, and reads the game's state back from the page.
// usage: node phone.mjs BUNDLE_DIR
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, launchProfile, openPhone, ready, serve } from './browser.mjs';

const bundle = process.argv[2] || new URL('../../build/web', import.meta.url).pathname;
let server;
let browser;

before(async () => {
  server = await serve(bundle);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const state = (page) => page.evaluate(() => window.plumvane.state());
const message = (page) => page.evaluate(() => (document.getElementById('message').hidden ? '' : document.getElementById('message').textContent));
const errors = (log) => log.filter((l) => /page error|Aborted|RuntimeError|\[.*\] .*cannot be (read|decoded)/.test(l));

// The first stage's price button, in CSS pixels, once the game shows it.
async function priceButton(page) {
  await page.waitForFunction(() => window.plumvane.state().firstStagePrice, null, { timeout: 30000 });
  const s = await state(page);
  // The game's pixels are the canvas's, which may be fewer than the device's.
  const dpr = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return c.width / c.getBoundingClientRect().width;
  });
  return { x: s.firstStagePrice.x / dpr, y: s.firstStagePrice.y / dpr, coins: s.coins };
}

// The page going to the background and back, as the browser reports it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Waits until the storage copy is in the browser's database.
const synced = (page) => page.evaluate(() => window.plumvane.sync());

describe('a phone plays the web build', () => {
  test('a tap on the first price button buys the stage, and a reload keeps it', async () => {
    const { context, page, log } = await openPhone(browser, server.url);
    try {
      await ready(page);
      const button = await priceButton(page);
      const before = await page.screenshot();
      await page.touchscreen.tap(button.x, button.y);
      await page.waitForFunction((c) => window.plumvane.state().coins !== c, button.coins, { timeout: 10000 });
      const bought = await state(page);
      assert.equal(bought.firstStageUnlocked, true, 'the stage is open after the tap');
      assert.ok(bought.coins < button.coins, `coins went down: ${button.coins} -> ${bought.coins}`);
      await page.waitForTimeout(500);
      assert.notDeepEqual(await page.screenshot(), before, 'the screen changed');
      // The first touch lets the sound out: the music the game asked for plays.
      await page.waitForFunction(() => window.plumvane.audio.music !== null, null, { timeout: 10000 });
      assert.equal(await page.evaluate(() => window.plumvane.audio.context.state), 'running');

      await page.reload();
      await ready(page);
      const again = await state(page);
      assert.equal(again.firstStageUnlocked, true, 'the stage is still open after a reload');
      assert.deepEqual(errors(log), []);
    } finally {
      await context.close();
    }
  });

  test('the page is an installable app that opens and plays offline', async () => {
    const profile = mkdtempSync(join(tmpdir(), 'plumvane-phone-'));
    const context = await launchProfile(profile);
    try {
      const page = await context.newPage();
      const log = [];
      page.on('pageerror', (e) => log.push('page error: ' + e.message));
      await page.goto(server.url);
      await ready(page);
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
          await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
      });
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'the browser would offer the install');
      await context.setOffline(true);
      await page.reload();
      await ready(page);
      const t0 = (await state(page)).gameTime;
      await page.waitForTimeout(300);
      assert.ok((await state(page)).gameTime > t0, 'the game plays with no network');
      assert.deepEqual(errors(log), []);
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });

  test('a damaged save is moved aside and the backup is played', async () => {
    const { context, page, log } = await openPhone(browser, server.url);
    try {
      await ready(page);
      const button = await priceButton(page);
      await page.touchscreen.tap(button.x, button.y);
      await page.waitForFunction(() => window.plumvane.state().firstStageUnlocked, null, { timeout: 10000 });
      // Two writes, so the backup holds the open stage too, then the save itself is cut short.
      await setHidden(page, true);
      await setHidden(page, false);
      await setHidden(page, true);
      await synced(page);
      await page.evaluate(() => {
        // This page must not write over it as it goes.
        window.plumvane.running = false;
        window.plumvane.started = false;
        FS.writeFile('/save/plumvane', '{"version":1,"values":{"sess');
      });
      await synced(page);
      await page.reload();
      await ready(page);
      const files = await page.evaluate(() => FS.readdir('/save'));
      assert.ok(files.some((f) => f.startsWith('plumvane.damaged-')), 'the damaged file is kept: ' + files.join(' '));
      assert.equal((await state(page)).firstStageUnlocked, true, 'the backup is loaded');
      assert.ok(log.some((l) => l.startsWith('[Save]') && /damaged|moved/.test(l)), 'one log line tells the story');
    } finally {
      await context.close();
    }
  });

  const storageCases = [
    {
      name: 'storage turned off',
      init: () => Object.defineProperty(window, 'indexedDB', { get: () => undefined }),
      says: /turned off/,
    },
    {
      name: 'storage full',
      init: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (String(args[1] || '').startsWith('/save/')) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return put.apply(this, args);
        };
      },
      says: /full/,
    },
  ];
  for (const c of storageCases) {
    test(`with ${c.name} the page says once that progress cannot be kept, and the game plays`, async () => {
      const { context, page, log } = await openPhone(browser, server.url, { init: c.init });
      try {
        await ready(page);
        const button = await priceButton(page);
        await page.touchscreen.tap(button.x, button.y);
        await page.waitForFunction(() => window.plumvane.state().firstStageUnlocked, null, { timeout: 10000 });
        await setHidden(page, true); // a sync point
        await synced(page);
        const text = await message(page);
        assert.match(text, /Progress cannot be kept/);
        assert.match(text, c.says);
        assert.equal((text.match(/Progress cannot be kept/g) || []).length, 1, 'one message');
        await setHidden(page, false);
        const t0 = (await state(page)).gameTime;
        await page.waitForTimeout(500);
        assert.ok((await state(page)).gameTime > t0, 'the game goes on');
        assert.deepEqual(errors(log), []);
      } finally {
        await context.close();
      }
    });
  }

  test('import refuses what is not a save of this version, and keeps the current save', async () => {
    const { context, page } = await openPhone(browser, server.url);
    try {
      await ready(page);
      await setHidden(page, true);
      await setHidden(page, false);
      const saved = await page.evaluate(() => FS.readFile('/save/plumvane', { encoding: 'utf8' }));
      const refused = [
        { file: 'notes.txt', text: 'my shopping list', says: /not a Plumvane save: it is not JSON/ },
        { file: 'preferences.json', text: '{"version":1,"values":{"sdk_consent_state":{"type":"string","value":"NE"}}}', says: /no session count/ },
        { file: 'future.json', text: '{"version":7,"values":{"session":{"type":"int64","value":3}}}', says: /newer version of Plumvane/ },
        { file: 'cut.json', text: '{"version":1,"values":{"session":{"type":"int64","value":"x"}}}', says: /damaged/ },
      ];
      for (const r of refused) {
        const reply = await page.evaluate(([t, f]) => window.plumvane.importSave(t, f), [r.text, r.file]);
        assert.match(reply, /^refused: /, r.file);
        assert.match(reply, r.says, r.file);
        assert.match(await message(page), /Not imported/);
        assert.equal(await page.evaluate(() => FS.readFile('/save/plumvane', { encoding: 'utf8' })), saved, 'the save is untouched');
      }
      const t0 = (await state(page)).gameTime;
      await page.waitForTimeout(300);
      assert.ok((await state(page)).gameTime > t0, 'the game goes on');
    } finally {
      await context.close();
    }
  });

  test('an exported save imported on another phone brings the progress over', async () => {
    const first = await openPhone(browser, server.url);
    const second = await openPhone(browser, server.url);
    try {
      await ready(first.page);
      const button = await priceButton(first.page);
      await first.page.touchscreen.tap(button.x, button.y);
      await first.page.waitForFunction(() => window.plumvane.state().firstStageUnlocked, null, { timeout: 10000 });
      const exported = await first.page.evaluate(() => window.plumvane.exportSave());
      assert.match(exported, /"session"/);

      await ready(second.page);
      assert.equal((await state(second.page)).firstStageUnlocked, false);
      const reloaded = second.page.waitForEvent('load');
      const reply = await second.page.evaluate((t) => window.plumvane.importSave(t, 'plumvane-save.json'), exported);
      assert.match(reply, /^ok: /);
      await reloaded;
      await ready(second.page);
      assert.equal((await state(second.page)).firstStageUnlocked, true);
    } finally {
      await first.context.close();
      await second.context.close();
    }
  });

  test('several fingers at once and a page hidden mid-purchase neither crash nor buy by halves', async () => {
    const { context, page, log } = await openPhone(browser, server.url);
    try {
      await ready(page);
      const button = await priceButton(page);
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const onButton = { x: button.x, y: button.y, id: 1 };
      const onSand = { x: 120, y: 770, id: 2 };

      // Down on the button, hidden before the finger lifts: no purchase, and none after it comes back.
      await touch('touchStart', [onButton]);
      await page.waitForTimeout(100);
      await setHidden(page, true);
      await touch('touchEnd', []);
      await setHidden(page, false);
      await page.waitForTimeout(300);
      assert.equal((await state(page)).coins, button.coins, 'no coins spent by a purchase cut off');
      assert.equal((await state(page)).firstStageUnlocked, false);

      // Two fingers down together, one on the button: lifting both buys the stage once.
      await touch('touchStart', [onSand, onButton]);
      await page.waitForTimeout(80);
      await touch('touchEnd', []);
      await page.waitForFunction(() => window.plumvane.state().firstStageUnlocked, null, { timeout: 10000 });
      const s = await state(page);
      assert.ok(s.coins < button.coins && s.coins >= 0, 'paid once: ' + s.coins);
      assert.deepEqual(errors(log), []);
    } finally {
      await context.close();
    }
  });
});
