'use strict';
// Draws the game's frame on a 2D canvas from the numbers the wasm hands over (the layout is written in
// WebCanvasRenderer.hpp). It follows the desktop renderer: passes clipped to their viewports, sprites
// as quads from their four corners (tint, flips and turns included), sprites under pictured masks cut
// pixel by pixel at the masks' alpha cut-off, other masks as clip rectangles, and texts laid out run by
// run with their inline icons. Rasters of the art are kept per size, like the desktop's.
class PlumvaneRenderer {
  constructor(canvas, images) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.images = images; // name without extension -> HTMLImageElement, decoded before the first frame
    this.imageIds = []; // id -> { name, img } (img null when the picture is missing)
    this.fontIds = [];
    this.rasters = new Map(); // "id|w|h" -> { canvas, used }
    this.tinted = new Map(); // "id|w|h|rgb" -> { canvas, used }
    this.bitmaps = new Map(); // "id|w|h" -> { data, used }: pixels for the mask cuts
    this.composed = new Map(); // composition key -> { canvas, used }
    this.widths = new Map(); // "size|text" -> width
    this.frame = 0;
    this.decoder = new TextDecoder();
    this.family = 'Quicksand, "DejaVu Sans", sans-serif';
    this.metrics = null;
    this.warned = new Set();
    this.clips = [];
    this.pieces = [];
    this.rowWidths = [];
    this.maxPixels = 4096;
  }

  static placeholder = 'rgba(255,0,255,';

  define(kind, id, name) {
    if (kind === 1) {
      this.fontIds[id] = name;
      return;
    }
    const key = name.replace(/^\/+/, '').replace(/\.(svg|png)$/i, '');
    const img = this.images.get(key) || null;
    if (!img && !this.warned.has(key)) {
      this.warned.add(key);
      console.warn('[Render] Image ' + name + ' is not in the bundle; a placeholder stands in');
    }
    this.imageIds[id] = { name: key, img };
  }

  // The font's line height and ascent per pixel of font size, measured once.
  fontMetrics() {
    if (this.metrics) return this.metrics;
    const ctx = this.ctx;
    ctx.font = 'bold 100px ' + this.family;
    const m = ctx.measureText('Hg');
    const ascent = m.fontBoundingBoxAscent || 80;
    const descent = m.fontBoundingBoxDescent || 20;
    this.metrics = { height: (ascent + descent) / 100, ascent: ascent / 100 };
    return this.metrics;
  }

  draw(cmd, heap, textPtr, textBytes) {
    const ctx = this.ctx;
    this.heap = heap;
    this.textPtr = textPtr;
    this.textBytes = textBytes;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    let p = 0;
    const passes = cmd[p++];
    // Black first, as on the desktop, unless the first pass clears the whole canvas anyway.
    const first = passes > 0 ? PlumvaneRenderer.pixels(cmd[1], cmd[2], cmd[3], cmd[4]) : null;
    if (!first || cmd[5] === 0 || first.x > 0 || first.y > 0 || first.w < this.canvas.width || first.h < this.canvas.height) {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }
    for (let pass = 0; pass < passes; ++pass) {
      const vp = PlumvaneRenderer.pixels(cmd[p], cmd[p + 1], cmd[p + 2], cmd[p + 3]);
      const clear = cmd[p + 4] !== 0;
      const bg = PlumvaneRenderer.rgb(cmd[p + 5], cmd[p + 6], cmd[p + 7]);
      const items = cmd[p + 8];
      p += 9;
      const visible = vp.w > 0 && vp.h > 0;
      if (visible && clear) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = bg;
        ctx.fillRect(vp.x, vp.y, vp.w, vp.h);
      }
      if (visible) {
        ctx.save();
        ctx.beginPath();
        ctx.rect(vp.x, vp.y, vp.w, vp.h);
        ctx.clip();
      }
      for (let i = 0; i < items; ++i) p = this.item(cmd, p, vp, visible);
      if (visible) ctx.restore();
    }
    this.endFrame();
  }

  // Reads one item at p, draws it when its pass shows, and returns where the next one starts.
  item(cmd, p, vp, visible) {
    const item = {
      kind: cmd[p],
      mask: cmd[p + 1],
      r: cmd[p + 2],
      g: cmd[p + 3],
      b: cmd[p + 4],
      a: cmd[p + 5],
      maskCount: cmd[p + 6],
      masks: p + 7,
      at: 0,
    };
    p += 7 + item.maskCount * 10;
    item.at = p;
    if (item.kind === 0) {
      p += 11;
    } else {
      p += 16 + cmd[p + 15] * 7;
    }
    if (visible) this.drawClipped(cmd, item, vp);
    return p;
  }

  drawClipped(cmd, item, vp) {
    const ctx = this.ctx;
    if (item.mask !== 0 && item.maskCount > 0 && item.kind === 0) {
      const cut = this.compose(cmd, item);
      if (cut) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = PlumvaneRenderer.unit(item.a);
        ctx.drawImage(this.tint(cut.canvas, cut.key, item), cut.x, cut.y, cut.w, cut.h);
        return;
      }
    }
    const clips = this.clips;
    clips.length = 0;
    if (item.mask === 0 || item.maskCount === 0) {
      this.drawPlain(cmd, item);
      return;
    }
    // The rectangle around the masks: exact for masks without pictures, the fallback otherwise.
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (let k = 0; k < item.maskCount; ++k) {
      const m = item.masks + k * 10;
      for (let c = 0; c < 4; ++c) {
        x0 = Math.min(x0, cmd[m + 2 * c]);
        x1 = Math.max(x1, cmd[m + 2 * c]);
        y0 = Math.min(y0, cmd[m + 2 * c + 1]);
        y1 = Math.max(y1, cmd[m + 2 * c + 1]);
      }
    }
    const mask = PlumvaneRenderer.pixels(x0, y0, x1 - x0, y1 - y0);
    const vx = vp.x, vy = vp.y, vr = vp.x + vp.w, vb = vp.y + vp.h;
    if (item.mask === 1) {
      clips.push(PlumvaneRenderer.intersect(vp, mask));
    } else {
      // The viewport less the mask: the bands above and below it, and beside it.
      const top = mask.y, bottom = mask.y + mask.h, left = mask.x, right = mask.x + mask.w;
      clips.push(PlumvaneRenderer.intersect(vp, { x: vx, y: vy, w: vp.w, h: top - vy }));
      clips.push(PlumvaneRenderer.intersect(vp, { x: vx, y: bottom, w: vp.w, h: vb - bottom }));
      clips.push(PlumvaneRenderer.intersect(vp, { x: vx, y: top, w: left - vx, h: bottom - top }));
      clips.push(PlumvaneRenderer.intersect(vp, { x: right, y: top, w: vr - right, h: bottom - top }));
    }
    for (const clip of clips) {
      if (clip.w <= 0 || clip.h <= 0) continue;
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(clip.x, clip.y, clip.w, clip.h);
      ctx.clip();
      this.drawPlain(cmd, item);
      ctx.restore();
    }
  }

  drawPlain(cmd, item) {
    if (item.kind === 0) this.sprite(cmd, item);
    else this.text(cmd, item);
  }

  sprite(cmd, item) {
    const p = item.at;
    const image = cmd[p + 8];
    if (image < 0) {
      this.fillQuad(cmd, p, item, 1);
      return;
    }
    const raster = this.raster(image, cmd[p + 9], cmd[p + 10]);
    if (!raster) {
      this.placeholder(cmd, p, item.a);
      return;
    }
    this.drawQuad(raster.canvas, raster.key, cmd, p, item);
  }

  // Draws a picture onto the quad whose corners start at p: its image corners pinned to them.
  drawQuad(source, key, cmd, p, color) {
    const ctx = this.ctx;
    const w = source.width, h = source.height;
    const x0 = cmd[p], y0 = cmd[p + 1];
    const ux = cmd[p + 2] - x0, uy = cmd[p + 3] - y0, vx = cmd[p + 6] - x0, vy = cmd[p + 7] - y0;
    ctx.globalAlpha = PlumvaneRenderer.unit(color.a);
    const picture = this.tint(source, key, color);
    if (Math.abs(ux - w) < 0.5 && Math.abs(vy - h) < 0.5 && Math.abs(uy) < 0.01 && Math.abs(vx) < 0.01) {
      // A raster made for its size: copied pixel for pixel, which is also the cheapest draw.
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(picture, Math.round(x0), Math.round(y0));
      ctx.imageSmoothingEnabled = true;
      return;
    }
    ctx.setTransform(ux / w, uy / w, vx / h, vy / h, x0, y0);
    ctx.drawImage(picture, 0, 0);
  }

  fillQuad(cmd, p, color, alpha) {
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = PlumvaneRenderer.rgba(color.r, color.g, color.b, color.a * alpha);
    ctx.beginPath();
    ctx.moveTo(cmd[p], cmd[p + 1]);
    ctx.lineTo(cmd[p + 2], cmd[p + 3]);
    ctx.lineTo(cmd[p + 4], cmd[p + 5]);
    ctx.lineTo(cmd[p + 6], cmd[p + 7]);
    ctx.closePath();
    ctx.fill();
  }

  placeholder(cmd, p, alpha) {
    this.fillQuad(cmd, p, { r: 1, g: 0, b: 1, a: alpha }, 1);
    const ctx = this.ctx;
    ctx.strokeStyle = PlumvaneRenderer.rgba(74 / 255, 58 / 255, 92 / 255, alpha);
    ctx.stroke();
  }

  // The picture at exactly w x h pixels.
  raster(id, w, h) {
    const entry = this.imageIds[id];
    if (!entry || !entry.img) return null;
    w = Math.min(Math.max(1, w | 0), this.maxPixels);
    h = Math.min(Math.max(1, h | 0), this.maxPixels);
    const key = id + '|' + w + '|' + h;
    let r = this.rasters.get(key);
    if (!r) {
      const canvas = PlumvaneRenderer.surface(w, h);
      canvas.getContext('2d').drawImage(entry.img, 0, 0, w, h);
      r = { canvas, key, used: 0 };
      this.rasters.set(key, r);
    }
    r.used = this.frame;
    return r;
  }

  // The colour mod of the desktop: the picture's colours times the tint, its alpha kept.
  tint(source, key, c) {
    if (c.r >= 0.999 && c.g >= 0.999 && c.b >= 0.999) return source;
    const k = key + '|' + Math.round(c.r * 255) + ',' + Math.round(c.g * 255) + ',' + Math.round(c.b * 255);
    let t = this.tinted.get(k);
    if (!t) {
      const canvas = PlumvaneRenderer.surface(source.width, source.height);
      const g = canvas.getContext('2d');
      g.drawImage(source, 0, 0);
      g.globalCompositeOperation = 'multiply';
      g.fillStyle = PlumvaneRenderer.rgb(c.r, c.g, c.b);
      g.fillRect(0, 0, canvas.width, canvas.height);
      g.globalCompositeOperation = 'destination-in';
      g.drawImage(source, 0, 0);
      t = { canvas, used: 0 };
      this.tinted.set(k, t);
    }
    t.used = this.frame;
    return t.canvas;
  }

  // The picture's pixels at w x h (straight RGBA), for the mask cuts.
  bitmap(id, w, h) {
    const r = this.raster(id, w, h);
    if (!r) return null;
    let b = this.bitmaps.get(r.key);
    if (!b) {
      const data = r.canvas.getContext('2d', { willReadFrequently: true }).getImageData(0, 0, w, h).data;
      b = { data, w, h, used: 0 };
      this.bitmaps.set(r.key, b);
    }
    b.used = this.frame;
    return b;
  }

  // Cuts a sprite by its masks' pictures, as the desktop's mask composer does; null leaves it to
  // the rectangle rule (a turned sprite or mask, no pictured mask, art that does not load).
  compose(cmd, item) {
    if (item.mask !== 1 && item.mask !== 2) return null;
    const p = item.at;
    if (!PlumvaneRenderer.upright(cmd, p)) return null;
    let pictured = false;
    for (let k = 0; k < item.maskCount; ++k) {
      const m = item.masks + k * 10;
      if (!PlumvaneRenderer.upright(cmd, m)) return null;
      pictured = pictured || cmd[m + 8] >= 0;
    }
    if (!pictured) return null;
    const dst = PlumvaneRenderer.bounds(cmd, p);
    const w = Math.round(dst.w), h = Math.round(dst.h);
    if (w < 1 || h < 1 || w > this.maxPixels || h > this.maxPixels) return null;
    const flipX = cmd[p + 2] < cmd[p], flipY = cmd[p + 7] < cmd[p + 1];
    const image = cmd[p + 8];
    let art = null;
    if (image >= 0) {
      art = this.bitmap(image, w, h);
      if (!art) return null;
    }
    const inside = item.mask === 1;
    const places = [];
    let key = image + '|' + w + ',' + h + ',' + ((flipX ? 1 : 0) | (flipY ? 2 : 0) | (inside ? 4 : 0));
    for (let k = 0; k < item.maskCount; ++k) {
      const m = item.masks + k * 10;
      const r = PlumvaneRenderer.bounds(cmd, m);
      const place = {
        bitmap: null,
        x: Math.round(r.x - dst.x),
        y: Math.round(r.y - dst.y),
        w: Math.round(r.w),
        h: Math.round(r.h),
        flipX: cmd[m + 2] < cmd[m],
        flipY: cmd[m + 7] < cmd[m + 1],
        cutoff: Math.round(Math.min(1, Math.max(0, cmd[m + 9])) * 128),
      };
      if (place.w < 1 || place.h < 1) continue; // a flat mask covers nothing
      if (cmd[m + 8] >= 0 && place.w <= this.maxPixels && place.h <= this.maxPixels)
        place.bitmap = this.bitmap(cmd[m + 8], place.w, place.h);
      places.push(place);
      key += '|' + (place.bitmap ? cmd[m + 8] : '') + '|' + place.x + ',' + place.y + ',' + place.w + ',' +
        place.h + ',' + ((place.flipX ? 1 : 0) | (place.flipY ? 2 : 0)) + ',' + (place.bitmap ? place.cutoff : 0);
    }
    let c = this.composed.get(key);
    if (!c) {
      const canvas = PlumvaneRenderer.surface(w, h);
      const g = canvas.getContext('2d');
      const out = g.createImageData(w, h);
      const px = out.data;
      for (let y = 0; y < h; ++y) {
        for (let x = 0; x < w; ++x) {
          let o = -1;
          if (art) {
            o = ((flipY ? h - 1 - y : y) * w + (flipX ? w - 1 - x : x)) * 4;
            if (art.data[o + 3] === 0) continue;
          }
          let covered = false;
          for (const pl of places) {
            const mx = x - pl.x, my = y - pl.y;
            if (mx < 0 || my < 0 || mx >= pl.w || my >= pl.h) continue;
            if (!pl.bitmap) {
              covered = true;
              break;
            }
            const ma = pl.bitmap.data[((pl.flipY ? pl.h - 1 - my : my) * pl.w + (pl.flipX ? pl.w - 1 - mx : mx)) * 4 + 3];
            // alpha / 255 > cutoff / 128, in whole numbers
            if (ma * 128 > pl.cutoff * 255) {
              covered = true;
              break;
            }
          }
          if (covered !== inside) continue;
          const d = (y * w + x) * 4;
          if (art) {
            px[d] = art.data[o];
            px[d + 1] = art.data[o + 1];
            px[d + 2] = art.data[o + 2];
            px[d + 3] = art.data[o + 3];
          } else {
            px[d] = px[d + 1] = px[d + 2] = px[d + 3] = 255;
          }
        }
      }
      g.putImageData(out, 0, 0);
      c = { canvas, key, used: 0 };
      this.composed.set(key, c);
    }
    c.used = this.frame;
    return { canvas: c.canvas, key, x: dst.x, y: dst.y, w: dst.w, h: dst.h };
  }

  textWidth(size, text) {
    const key = size + '|' + text;
    let w = this.widths.get(key);
    if (w === undefined) {
      w = this.ctx.measureText(text).width;
      this.widths.set(key, w);
    }
    return w;
  }

  text(cmd, item) {
    const p = item.at;
    const lineHeight = cmd[p + 6];
    const runs = cmd[p + 15];
    if (runs === 0 || !(lineHeight >= 1)) return;
    const ctx = this.ctx;
    const metrics = this.fontMetrics();
    const size = Math.max(1, Math.round(lineHeight / metrics.height));
    ctx.font = 'bold ' + size + 'px ' + this.family;
    const pieces = this.pieces;
    pieces.length = 0;
    const rows = this.rowWidths;
    rows.length = 1;
    rows[0] = 0;
    for (let r = 0; r < runs; ++r) {
      const q = p + 16 + r * 7;
      const color = { r: cmd[q], g: cmd[q + 1], b: cmd[q + 2], a: cmd[q + 3] };
      const icon = cmd[q + 4];
      if (icon !== -1) {
        const entry = icon >= 0 ? this.imageIds[icon] : null;
        const img = entry ? entry.img : null;
        const aspect = img && img.naturalHeight > 0 ? img.naturalWidth / img.naturalHeight : 1;
        const width = lineHeight * 0.9 * aspect;
        pieces.push({ icon: true, image: img ? icon : -1, color, x: rows[rows.length - 1], width, row: rows.length - 1 });
        rows[rows.length - 1] += width;
        continue;
      }
      const start = this.textPtr + cmd[q + 5];
      const text = this.decoder.decode(this.heap.subarray(start, start + cmd[q + 6]));
      const parts = text.split('\n');
      for (let k = 0; k < parts.length; ++k) {
        if (k > 0) rows.push(0);
        const part = parts[k];
        if (part.length === 0) continue;
        const width = this.textWidth(size, part);
        pieces.push({ icon: false, text: part, color, x: rows[rows.length - 1], width, row: rows.length - 1 });
        rows[rows.length - 1] += width;
      }
    }
    const height = lineHeight * rows.length;
    const valign = cmd[p + 9];
    const top = valign === 0 ? 0 : valign === 1 ? -height * 0.5 : -height;
    const align = cmd[p + 8];
    // The layout's axes: right along the text, down across it.
    ctx.setTransform(cmd[p + 2], cmd[p + 3], cmd[p + 4], cmd[p + 5], cmd[p], cmd[p + 1]);
    const baseline = Math.round((lineHeight - size * metrics.height) * 0.5) + size * metrics.ascent;
    const place = (piece) => {
      const rowWidth = rows[piece.row];
      const left = align === 0 ? 0 : align === 1 ? -rowWidth * 0.5 : -rowWidth;
      return { x0: Math.round(left + piece.x), rowTop: Math.round(top + lineHeight * piece.row) };
    };
    // Every outline before any fill, so one piece's ring never covers the next one's letters.
    const outline = cmd[p + 10];
    if (outline > 0) {
      ctx.globalAlpha = 1;
      ctx.lineJoin = 'round';
      ctx.lineWidth = outline * 2;
      ctx.strokeStyle = PlumvaneRenderer.rgba(cmd[p + 11], cmd[p + 12], cmd[p + 13], cmd[p + 14]);
      for (const piece of pieces) {
        if (piece.icon) continue;
        const at = place(piece);
        ctx.strokeText(piece.text, at.x0, at.rowTop + baseline);
      }
    }
    for (const piece of pieces) {
      const { x0, rowTop } = place(piece);
      ctx.globalAlpha = PlumvaneRenderer.unit(piece.color.a);
      if (piece.icon) {
        const s = lineHeight * 0.9;
        const y0 = rowTop + (lineHeight - s) * 0.5;
        const raster = piece.image >= 0 ? this.raster(piece.image, Math.round(piece.width), Math.round(s)) : null;
        if (raster) {
          ctx.drawImage(raster.canvas, x0, y0, piece.width, s);
        } else {
          ctx.fillStyle = PlumvaneRenderer.placeholder + '1)';
          ctx.fillRect(x0, y0, piece.width, s);
        }
        continue;
      }
      ctx.globalAlpha = 1;
      ctx.fillStyle = PlumvaneRenderer.rgba(piece.color.r, piece.color.g, piece.color.b, piece.color.a);
      ctx.fillText(piece.text, x0, rowTop + baseline);
    }
  }

  // Frees what recent frames did not use: old sizes, finished animations, texts no longer shown.
  endFrame() {
    ++this.frame;
    if (this.frame % 30 !== 0) return;
    const sweep = (map, frames) => {
      for (const [k, v] of map) if (this.frame - v.used > frames) map.delete(k);
    };
    sweep(this.rasters, 240);
    sweep(this.bitmaps, 240);
    sweep(this.tinted, 240);
    sweep(this.composed, 2);
    if (this.widths.size > 4000) this.widths.clear();
  }

  static surface(w, h) {
    if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  static unit(v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
  }

  static rgb(r, g, b) {
    const c = (v) => Math.round(PlumvaneRenderer.unit(v) * 255);
    return 'rgb(' + c(r) + ',' + c(g) + ',' + c(b) + ')';
  }

  static rgba(r, g, b, a) {
    const c = (v) => Math.round(PlumvaneRenderer.unit(v) * 255);
    return 'rgba(' + c(r) + ',' + c(g) + ',' + c(b) + ',' + PlumvaneRenderer.unit(a) + ')';
  }

  // Whole pixels around a rectangle, as the desktop's ToPixels.
  static pixels(x, y, w, h) {
    const x0 = Math.floor(x), y0 = Math.floor(y);
    const x1 = Math.ceil(x + w), y1 = Math.ceil(y + h);
    return { x: x0, y: y0, w: Math.max(0, x1 - x0), h: Math.max(0, y1 - y0) };
  }

  static intersect(a, b) {
    const x0 = Math.max(a.x, b.x), y0 = Math.max(a.y, b.y);
    const x1 = Math.min(a.x + a.w, b.x + b.w), y1 = Math.min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return { x: 0, y: 0, w: 0, h: 0 };
    return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
  }

  // Four corners at p form an upright rectangle, to a hundredth of a pixel.
  static upright(cmd, p) {
    const e = 0.01;
    return Math.abs(cmd[p + 1] - cmd[p + 3]) < e && Math.abs(cmd[p] - cmd[p + 6]) < e &&
      Math.abs(cmd[p + 5] - cmd[p + 7]) < e && Math.abs(cmd[p + 2] - cmd[p + 4]) < e;
  }

  static bounds(cmd, p) {
    let x0 = cmd[p], y0 = cmd[p + 1], x1 = x0, y1 = y0;
    for (let c = 1; c < 4; ++c) {
      x0 = Math.min(x0, cmd[p + 2 * c]);
      x1 = Math.max(x1, cmd[p + 2 * c]);
      y0 = Math.min(y0, cmd[p + 2 * c + 1]);
      y1 = Math.max(y1, cmd[p + 2 * c + 1]);
    }
    return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
  }
}
