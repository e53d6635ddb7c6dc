// The browser's frame time on the fullest world, in a phone-emulated Chromium (390x844 CSS pixels at
// three device pixels each): the median and 95th percentile over 600 frames of building the draw list
// and drawing it on the canvas, flushed (the canvas read back) so the raster work is counted too.
// usage: node bench/web/frame.mjs BUNDLE_DIR   (bench/web/run builds the bundle and runs this)
import { launch, openPhone, serve } from '../../tests/web/browser.mjs';

const bundle = process.argv[2];
const frames = 600;
const server = await serve(bundle);
const browser = await launch();
try {
  const { page, log } = await openPhone(browser, server.url + '?bench&no-offline' + (process.argv[3] ? '&dpr=' + process.argv[3] : ''));
  await page.waitForFunction(() => window.plumvane && window.plumvane.benchReady, null, { timeout: 60000 });
  const result = await page.evaluate(async (frames) => {
    const p = window.plumvane;
    const s = p.fit();
    if (!Module._pv_bench_start(s.w, s.h, s.dpi)) return { error: 'the fullest world could not be built' };
    const ctx = p.renderer.ctx;
    const flushed = [];
    const unflushed = [];
    let items = 0;
    for (let i = 0; i < 60 + frames; ++i) {
      Module._pv_bench_step();
      const t0 = performance.now();
      items = Module._pv_bench_draw();
      const t1 = performance.now();
      ctx.getImageData(0, 0, 1, 1);
      const t2 = performance.now();
      if (i >= 60) {
        unflushed.push(t1 - t0);
        flushed.push(t2 - t0);
      }
      if (i % 30 === 0) await new Promise((r) => setTimeout(r, 0)); // let the browser breathe
    }
    const stats = (xs) => {
      const sorted = [...xs].sort((a, b) => a - b);
      const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
      return { median: at(0.5), p95: at(0.95), min: sorted[0], max: sorted[sorted.length - 1] };
    };
    return { screen: `${s.w}x${s.h}`, items, frames, flushed: stats(flushed), drawCalls: stats(unflushed) };
  }, frames);
  if (result.error) throw new Error(result.error);
  const f = (v) => v.toFixed(2);
  console.log(`fullest world, ${result.screen} device pixels, ${result.items} draw items, ${result.frames} frames`);
  console.log(`  drawn and flushed: median ${f(result.flushed.median)} ms, p95 ${f(result.flushed.p95)} ms (min ${f(result.flushed.min)}, max ${f(result.flushed.max)})`);
  console.log(`  wasm + canvas calls only: median ${f(result.drawCalls.median)} ms, p95 ${f(result.drawCalls.p95)} ms`);
  const problems = log.filter((l) => /error|could not/i.test(l));
  if (problems.length) console.log('  page said: ' + problems.slice(0, 5).join(' | '));
} finally {
  await browser.close();
  await server.close();
}
