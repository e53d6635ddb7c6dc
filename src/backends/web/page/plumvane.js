'use strict';
// The page around the game: it loads the art, the font and the save before the first frame (with a
// progress bar), owns the loop (the browser's animation frames), turns touches and the mouse into
// fingers, the back button and Escape into the back key, a hidden page into the game's pause (the save
// written and copied to the browser's database), and offers the save as a file and back.
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const params = new URLSearchParams(location.search);
  const page = {
    bundle: null,
    renderer: null,
    audio: null,
    started: false,
    running: false,
    paused: false,
    last: 0,
    storage: { ok: true, why: '', syncing: false, again: false, timer: 0, failed: false },
    fingers: new Map(), // pointerId -> { index, x, y }
    frameTimes: null, // the benchmark's record
  };
  window.plumvane = page;

  let runtimeReady;
  const runtime = new Promise((resolve) => (runtimeReady = resolve));

  function say(text) {
    const m = $('message');
    m.textContent = text || '';
    m.hidden = !text;
  }

  function progress(done, total, what) {
    $('progress').style.width = Math.round((100 * done) / Math.max(1, total)) + '%';
    $('loading-text').textContent = what;
  }

  // The wasm's handlers (library_plumvane.js forwards to them).
  window.Module = {
    locateFile: (path) => path,
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    onRuntimeInitialized: () => runtimeReady(),
    pvDraw: (commands, heap, texts, bytes) => page.renderer.draw(commands, heap, texts, bytes),
    pvDefine: (kind, id, name) => page.renderer.define(kind, id, name),
    pvAudio: (op, name, volume) => page.audio && page.audio.command(op, name, volume),
    pvStorageChanged: () => scheduleSync(),
  };

  // --- storage: the save folder in the browser's database -------------------------------------------

  const storageLost =
    'Progress cannot be kept in this browser: ';
  // Said once: a message the player tapped away stays away while the reason is the same.
  function storageProblem(why) {
    page.storage.failed = true;
    page.storage.why = why;
    if (page.storage.dismissed === why) return;
    say(storageLost + why + '. The game still plays; export the save from the ⋯ menu to keep it. (Tap to close.)');
  }

  function mountStorage() {
    return new Promise((resolve) => {
      try {
        FS.mkdir('/save');
      } catch (e) {}
      let indexedDBWorks = false;
      try {
        indexedDBWorks = !!window.indexedDB;
      } catch (e) {}
      if (!indexedDBWorks) {
        page.storage.ok = false;
        storageProblem('its storage is turned off for this site');
        resolve();
        return;
      }
      try {
        FS.mount(IDBFS, {}, '/save');
      } catch (e) {
        page.storage.ok = false;
        storageProblem('its storage cannot be opened (' + e + ')');
        resolve();
        return;
      }
      FS.syncfs(true, (err) => {
        if (err) {
          page.storage.ok = false;
          storageProblem('its storage cannot be opened (' + (err.message || err) + ')');
        }
        resolve();
      });
    });
  }

  // The database is written asynchronously, and a page that closes (or reloads) right after its pause
  // may never finish the copy. So a pause also leaves the save in the page's small synchronous store,
  // numbered; the next start plays that copy when the database's last finished copy is older.
  const MIRROR = 'plumvane-save-mirror';
  const MIRRORED = 'plumvane-save-mirror-synced';
  const mirroredFiles = ['plumvane', 'plumvane.bak', 'preferences.json', 'preferences.json.bak'];
  page.mirror = { generation: 0 };

  function mirror() {
    try {
      const files = {};
      for (const name of mirroredFiles) {
        try {
          files[name] = FS.readFile('/save/' + name, { encoding: 'utf8' });
        } catch (e) {}
      }
      localStorage.setItem(MIRROR, JSON.stringify({ generation: ++page.mirror.generation, files }));
    } catch (e) {}
  }

  function restoreMirror() {
    try {
      const m = JSON.parse(localStorage.getItem(MIRROR) || 'null');
      if (!m) return false;
      page.mirror.generation = m.generation;
      if (!(m.generation > Number(localStorage.getItem(MIRRORED) || 0))) return false;
      for (const [name, contents] of Object.entries(m.files)) FS.writeFile('/save/' + name, contents);
      console.log('[Save] The copy written as the page closed is newer than the database\'s; it is used');
      return true;
    } catch (e) {
      return false;
    }
  }

  // Copies the save folder out to the database; one copy at a time, the next one right after.
  function sync(done) {
    const s = page.storage;
    if (!s.ok) {
      if (done) done();
      return;
    }
    if (s.syncing) {
      s.again = true;
      if (done) (s.waiting = s.waiting || []).push(done);
      return;
    }
    s.syncing = true;
    const covers = page.mirror.generation;
    FS.syncfs(false, (err) => {
      s.syncing = false;
      if (!err) {
        try {
          localStorage.setItem(MIRRORED, String(covers));
        } catch (e) {}
      }
      if (err) {
        const full = err && (err.name === 'QuotaExceededError' || /quota|full/i.test(String(err.message || err)));
        storageProblem(full ? 'its storage for this site is full' : 'its storage refused the save (' + (err.message || err) + ')');
      } else if (s.failed) {
        s.failed = false;
        say('');
      }
      const waiting = s.waiting || [];
      s.waiting = [];
      if (done) done(err);
      if (s.again) {
        s.again = false;
        sync(() => waiting.forEach((w) => w()));
      } else {
        waiting.forEach((w) => w());
      }
    });
  }

  function scheduleSync() {
    if (page.storage.timer) return;
    page.storage.timer = setTimeout(() => {
      page.storage.timer = 0;
      sync();
    }, 0);
  }

  // --- loading ---------------------------------------------------------------------------------------

  async function loadBundle() {
    const response = await fetch('bundle.json');
    if (!response.ok) throw new Error('bundle.json: ' + response.status);
    return response.json();
  }

  async function loadArt(bundle) {
    const images = new Map();
    const names = Object.keys(bundle.images);
    let done = 0;
    const total = names.length + 2;
    progress(0, total, 'Loading the art…');
    await Promise.all(
      names.map(async (name) => {
        const img = new Image();
        img.src = bundle.images[name];
        try {
          await img.decode();
          images.set(name, img);
        } catch (e) {
          console.warn('[Render] Image ' + name + ' cannot be decoded; a placeholder stands in');
        }
        progress(++done, total, 'Loading the art… ' + done + ' / ' + names.length);
      }),
    );
    try {
      const face = new FontFace('Quicksand', 'url(' + bundle.font + ')', { weight: 'bold' });
      await face.load();
      document.fonts.add(face);
    } catch (e) {
      console.warn('[Render] The font cannot be loaded (' + e + '); the browser\'s own stands in');
    }
    progress(++done, total, 'Opening the save…');
    return images;
  }

  // --- the screen ------------------------------------------------------------------------------------

  // Drawn at most two pixels per CSS pixel (?dpr=N changes it): a phone's third is barely seen, and
  // it more than doubles what the canvas fills each frame.
  const maxDensity = params.has('dpr') ? Number(params.get('dpr')) || 2 : 2;
  function density() {
    return Math.min(window.devicePixelRatio || 1, maxDensity);
  }

  // The canvas in its pixels; the game sees a phone's 160 pixels per inch times their density.
  function fit() {
    const rect = canvas.getBoundingClientRect();
    const dpr = density();
    const w = Math.max(1, Math.round(rect.width * dpr));
    const h = Math.max(1, Math.round(rect.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    return { w, h, dpi: 160 * dpr };
  }

  function resized() {
    if (!page.started) return;
    const s = fit();
    Module._pv_resize(s.w, s.h, s.dpi);
  }

  // --- input -----------------------------------------------------------------------------------------

  function toScreen(e) {
    const rect = canvas.getBoundingClientRect();
    return { x: ((e.clientX - rect.left) * canvas.width) / rect.width, y: ((e.clientY - rect.top) * canvas.height) / rect.height };
  }

  // The mouse is finger 0, each touch the lowest free index after it.
  function freeIndex(mouse) {
    if (mouse) return 0;
    const used = new Set([...page.fingers.values()].map((f) => f.index));
    let i = 1;
    while (used.has(i)) ++i;
    return i;
  }

  function onDown(e) {
    if (!page.started) return;
    e.preventDefault();
    if (page.audio) page.audio.unlock();
    if (page.fingers.has(e.pointerId)) return;
    const at = toScreen(e);
    const finger = { index: freeIndex(e.pointerType === 'mouse'), x: at.x, y: at.y };
    page.fingers.set(e.pointerId, finger);
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch (err) {}
    Module._pv_finger(0, finger.index, at.x, at.y);
  }

  function onMove(e) {
    const finger = page.fingers.get(e.pointerId);
    if (!finger) return;
    e.preventDefault();
    const at = toScreen(e);
    finger.x = at.x;
    finger.y = at.y;
    Module._pv_finger(1, finger.index, at.x, at.y);
  }

  function onUp(e) {
    const finger = page.fingers.get(e.pointerId);
    if (!finger) return;
    e.preventDefault();
    page.fingers.delete(e.pointerId);
    const at = toScreen(e);
    Module._pv_finger(2, finger.index, at.x, at.y);
  }

  // A touch the browser took away (a system gesture, the page hidden) lifts far off the screen, so
  // it taps nothing: a purchase is made by a whole tap or not at all.
  function cancelFinger(id) {
    const finger = page.fingers.get(id);
    if (!finger) return;
    page.fingers.delete(id);
    Module._pv_finger(1, finger.index, -100000, -100000);
    Module._pv_finger(2, finger.index, -100000, -100000);
  }

  function cancelAll() {
    for (const id of [...page.fingers.keys()]) cancelFinger(id);
  }

  // --- pause, the loop -------------------------------------------------------------------------------

  function pause(hidden) {
    if (!page.started || page.paused === hidden) return;
    page.paused = hidden;
    if (hidden) {
      cancelAll();
      Module._pv_pause(1); // the game writes its save
      mirror();
      sync();
      if (page.audio) page.audio.suspend(true);
    } else {
      page.last = 0;
      Module._pv_pause(0);
      if (page.audio) page.audio.suspend(false);
      requestAnimationFrame(frame);
    }
  }

  function frame(now) {
    if (!page.running || page.paused) return;
    // A frame longer than this (a stall, a tab in the background) counts as this long.
    const delta = page.last ? Math.min(0.25, (now - page.last) / 1000) : 1 / 60;
    page.last = now;
    const t0 = performance.now();
    Module._pv_frame(delta);
    if (page.frameTimes) page.frameTimes.push(performance.now() - t0);
    requestAnimationFrame(frame);
  }

  // --- the save as a file ----------------------------------------------------------------------------

  function text(ptr) {
    return UTF8ToString(ptr);
  }

  function exportSave() {
    const saved = text(Module._pv_export_save());
    if (saved.startsWith('!')) {
      say('Nothing to export: ' + saved.slice(1) + '.');
      return null;
    }
    sync();
    const day = new Date().toISOString().slice(0, 10);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([saved], { type: 'application/json' }));
    link.download = 'plumvane-save-' + day + '.json';
    document.body.appendChild(link);
    link.click();
    setTimeout(() => {
      URL.revokeObjectURL(link.href);
      link.remove();
    }, 1000);
    say('The save is downloaded as ' + link.download + '.');
    return saved;
  }

  function withString(value, use) {
    const bytes = lengthBytesUTF8(value) + 1;
    const ptr = Module._malloc(bytes);
    stringToUTF8(value, ptr, bytes);
    try {
      return use(ptr);
    } finally {
      Module._free(ptr);
    }
  }

  // Checks a file and, when it is a save, makes it the save and starts again on it.
  function importSave(contents, name) {
    const reply = withString(contents, (t) => withString(name, (n) => text(Module._pv_import_save(t, n))));
    if (!reply.startsWith('ok: ')) {
      say('Not imported: ' + reply.replace(/^refused: /, '') + '.');
      return reply;
    }
    page.running = false;
    say('Imported. Starting again with it…');
    sync(() => location.reload());
    return reply;
  }

  function setUpMenu() {
    $('message').addEventListener('click', () => {
      page.storage.dismissed = page.storage.why;
      say('');
    });
    const menu = $('menu');
    $('menu-button').addEventListener('click', () => (menu.hidden = !menu.hidden));
    $('menu-close').addEventListener('click', () => (menu.hidden = true));
    $('export-save').addEventListener('click', () => {
      menu.hidden = true;
      exportSave();
    });
    $('import-save').addEventListener('click', () => $('import-file').click());
    $('import-file').addEventListener('change', async (e) => {
      const file = e.target.files && e.target.files[0];
      menu.hidden = true;
      if (!file) return;
      importSave(await file.text(), file.name);
      e.target.value = '';
    });
  }

  page.state = () => JSON.parse(text(Module._pv_state()));
  page.exportSave = exportSave;
  page.importSave = importSave;
  page.sync = () => new Promise((resolve) => sync(resolve));

  // --- start -----------------------------------------------------------------------------------------

  // The game's module; the frame benchmark's (bench/web) in its place with ?bench.
  function loadModule() {
    const script = document.createElement('script');
    script.src = params.has('bench') ? 'plumvane_web_bench.js' : 'plumvane_web.js';
    script.async = true;
    script.onerror = () => progress(0, 1, 'The game cannot load: ' + script.src + ' is missing');
    document.body.appendChild(script);
  }

  async function start() {
    loadModule();
    setUpMenu();
    if ('serviceWorker' in navigator && window.isSecureContext && !params.has('no-offline'))
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('[Page] No offline copy: ' + e));
    let bundle;
    try {
      bundle = await loadBundle();
    } catch (e) {
      progress(0, 1, 'The game cannot load: ' + e.message);
      return;
    }
    page.bundle = bundle;
    const images = await loadArt(bundle);
    page.renderer = new PlumvaneRenderer(canvas, images);
    page.audio = new PlumvaneAudio(new Map(Object.entries(bundle.sounds)));
    await runtime;
    if (params.has('bench')) {
      $('loading').hidden = true;
      page.fit = fit;
      page.benchReady = true;
      return;
    }
    await mountStorage();
    if (restoreMirror()) scheduleSync();
    progress(1, 1, 'Starting…');

    const s = fit();
    const seed = params.has('seed') ? Number(params.get('seed')) : -1;
    Module._pv_start(s.w, s.h, s.dpi, seed, params.has('bot') ? 1 : 0);
    page.started = true;
    page.running = true;
    $('loading').hidden = true;

    canvas.addEventListener('pointerdown', onDown);
    canvas.addEventListener('pointermove', onMove);
    canvas.addEventListener('pointerup', onUp);
    canvas.addEventListener('pointercancel', (e) => cancelFinger(e.pointerId));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('resize', resized);
    if (window.ResizeObserver) new ResizeObserver(resized).observe(canvas);
    document.addEventListener('visibilitychange', () => pause(document.visibilityState === 'hidden'));
    window.addEventListener('pagehide', () => pause(true));
    window.addEventListener('pageshow', (e) => e.persisted && pause(document.visibilityState === 'hidden'));
    // The back key: Escape, and the browser's back, which stays in the game.
    window.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') Module._pv_back();
    });
    history.pushState({ plumvane: true }, '');
    window.addEventListener('popstate', () => {
      Module._pv_back();
      history.pushState({ plumvane: true }, '');
    });
    requestAnimationFrame(frame);
  }

  start();
})();
