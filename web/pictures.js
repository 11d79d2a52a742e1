// The pictures the page draws: each SVG of the art read by the browser once, and made at
// every size a frame asks for ahead of the frames that draw it. A frame never rasterises an
// SVG itself: the browser does that on its raster threads (createImageBitmap at the drawn
// size, the same pixels as drawing the SVG on a canvas), and until a size is in, the
// nearest size made already stands in. Reading an SVG costs the main thread a few
// milliseconds of its own, so one is read a frame, more while the screen waits for them.
'use strict';
// eslint-disable-next-line no-unused-vars
function makePictures(readFile) {
  const READING = 1, READING_WAITED = 3;  // SVGs read at once: a few ms of the main thread each
  const BUDGET_MS = 2, BUDGET_WAITED_MS = 6;  // for starting the next sizes (at least one)
  const KEPT = 600;       // sizes held; beyond that, those no frame drew lately go
  const images = new Map();   // path -> { img, ready, failed }
  const rasters = new Map();  // key -> { path, w, h, tint, rgb, pic, used, making, queued }
  const sizes = new Map();    // path -> Set of untinted rasters made
  const toRead = [];          // paths waiting to be read, first asked first
  let toMake = [];            // untinted rasters waiting to be made, first asked first
  let reading = 0, making = 0, frame = 0;
  const missing = new Set();  // pictures of this frame to come that have nothing to show yet
  let bitmaps = typeof createImageBitmap === 'function';  // else (or if it fails) on a canvas

  function image(path) {
    let e = images.get(path);
    if (!e) {
      e = { img: null, ready: false, failed: false };
      images.set(path, e);
      toRead.push(path);
    }
    return e;
  }
  // A data: URL rather than a blob: the browser takes it with no round trip to its blob
  // store, about a millisecond less of the main thread an SVG.
  const text = new TextDecoder();
  function read(path) {
    const e = images.get(path);
    const done = (ok) => {
      e.ready = ok;
      e.failed = !ok;
      --reading;
    };
    ++reading;
    e.img = new Image();
    e.img.onload = () => done(true);
    e.img.onerror = () => done(false);
    e.img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(text.decode(readFile(path)));
  }

  const keyOf = (path, w, h, tint) => (tint ? `${path}|${w}|${h}|${tint}` : `${path}|${w}|${h}`);
  function entry(path, w, h, tint) {
    const key = keyOf(path, w, h, tint);
    let r = rasters.get(key);
    if (!r) {
      r = { key, path, w, h, tint, rgb: null, pic: null, used: frame, making: false, queued: false };
      rasters.set(key, r);
    }
    r.used = frame;
    return r;
  }
  function made(r, pic) {
    r.pic = pic;
    if (r.tint) return;
    let s = sizes.get(r.path);
    if (!s) sizes.set(r.path, (s = new Set()));
    s.add(r);
  }
  // The nearest size made of a picture: the smallest at least as large, else the largest.
  function standIn(path, w) {
    let best = null;
    for (const r of sizes.get(path) || []) {
      if (!best || (best.w < w ? r.w > best.w : r.w >= w && r.w < best.w)) best = r;
    }
    return best;
  }
  // The tint multiplies the picture's colours, keeping its alpha: blits of a picture made.
  function tinted(r, base) {
    const c = document.createElement('canvas');
    c.width = base.w;
    c.height = base.h;
    const x = c.getContext('2d');
    const [red, green, blue] = r.rgb;
    x.drawImage(base.pic, 0, 0);
    x.globalCompositeOperation = 'multiply';
    x.fillStyle = `rgb(${red * 255},${green * 255},${blue * 255})`;
    x.fillRect(0, 0, base.w, base.h);
    x.globalCompositeOperation = 'destination-in';
    x.drawImage(base.pic, 0, 0);
    made(r, c);
    return c;
  }

  // What a frame draws for a picture at w x h pixels, tinted by r, g, b (1: untinted): the
  // picture at that size, or another size of it while that one is made, or null (one of
  // missing() while it is to come).
  function get(path, w, h, r, g, b) {
    const pic = find(path, w, h, r, g, b);
    if (!pic && !images.get(path).failed) missing.add(path);
    return pic;
  }
  function find(path, w, h, r, g, b) {
    if (image(path).failed) return null;
    const tint = r < 1 || g < 1 || b < 1 ? `${r.toFixed(2)},${g.toFixed(2)},${b.toFixed(2)}` : '';
    const plain = entry(path, w, h, '');
    if (!plain.pic && !plain.making && !plain.queued) {
      plain.queued = true;
      toMake.push(plain);
    }
    const base = plain.pic ? plain : standIn(path, w);
    if (!base || !tint) return base && base.pic;
    const t = entry(path, base.w, base.h, tint);
    if (!t.rgb) t.rgb = [r, g, b];  // the first asked of those its key rounds together
    return t.pic || tinted(t, base);
  }

  function makeOnCanvas(r) {
    const c = document.createElement('canvas');
    c.width = r.w;
    c.height = r.h;
    c.getContext('2d').drawImage(images.get(r.path).img, 0, 0, r.w, r.h);
    made(r, c);
  }
  function make(r) {
    const img = images.get(r.path).img;
    if (!bitmaps) return makeOnCanvas(r);
    r.making = true;
    ++making;
    createImageBitmap(img, { resizeWidth: r.w, resizeHeight: r.h, resizeQuality: 'high' })
      .then((bm) => {
        if (bm.width === r.w && bm.height === r.h) return made(r, bm);
        bitmaps = false;  // a browser that leaves out the size: the canvas from now on
        makeOnCanvas(r);
      })
      .catch(() => {
        bitmaps = false;
        makeOnCanvas(r);
      })
      .finally(() => {
        r.making = false;
        --making;
      });
  }

  // After a frame's drawing: the next SVGs read, and the next sizes started for as long as
  // the frame's budget lasts (at least one a frame). While the screen waits for them, nothing
  // moves on it, so more goes into a frame.
  function work(waited) {
    const begin = performance.now();
    const budget = waited ? BUDGET_WAITED_MS : BUDGET_MS;
    while (toRead.length && reading < (waited ? READING_WAITED : READING)) read(toRead.shift());
    const waiting = [];
    let started = 0;
    for (const r of toMake) {
      const e = images.get(r.path);
      if (r.used < frame - 1 || e.failed) {  // no frame asks for it now (a size passed by)
        r.queued = false;
        rasters.delete(r.key);
      } else if (!e.ready || (started && performance.now() - begin > budget)) {
        waiting.push(r);
      } else {
        r.queued = false;
        ++started;
        make(r);
      }
    }
    toMake = waiting;
    if (rasters.size > KEPT) forgetOld();
    ++frame;
    missing.clear();
  }
  function forgetOld() {
    for (const [key, r] of rasters) {
      if (r.used >= frame - 1 || r.making || r.queued) continue;
      rasters.delete(key);
      const s = sizes.get(r.path);
      if (s) s.delete(r);
      if (r.pic && r.pic.close) r.pic.close();  // a bitmap's pixels go now, not with the collector
    }
  }

  // Pictures a frame asked for that are not in yet (SVGs being read, sizes being made).
  const pending = () => toRead.length + reading + toMake.length + making;
  return { get, work, pending, missing: () => missing.size };
}
