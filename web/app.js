// The page around the game's module: it sizes the canvas, feeds the pointer and the back
// button in, draws each frame's flat drawing (see platform/web/page_drawing.h) on a 2D
// canvas, keeps the settings in the browser's storage and offers the control protocol to
// tests as window.pedalworks.control(line).
'use strict';
(() => {
  const STORE = 'pedalworks.settings';
  const STRIDE = 22, HEADER = 6;
  const OP = { picture: 1, bar: 2, text: 3, dot: 4 };
  const MARGIN = 'rgb(40,44,72)';  // the quiet border around the 16:9 picture
  const params = new URLSearchParams(location.search);
  const forTests = params.has('control');
  let paused = params.has('paused');  // tests step the game themselves: frames only draw
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  let game = null, pictures = null;
  let width = 1, height = 1, dpr = 1;

  // Settings: the game hands over its whole settings text; one storage write keeps it whole.
  function readSettings() {
    try { return localStorage.getItem(STORE); } catch (e) { return null; }  // storage off
  }
  function writeSettings(text) {
    try { localStorage.setItem(STORE, text); return ''; } catch (e) { return String(e.message || e); }
  }

  // Only http and https pages open, each in a tab of its own.
  function openUrl(url) {
    if (/^https?:\/\//i.test(url)) window.open(url, '_blank', 'noopener');
  }

  let wakeLock = null, wantAwake = false;
  function keepAwake(on) {
    wantAwake = on;
    if (!on) { if (wakeLock) wakeLock.release().catch(() => {}); wakeLock = null; return; }
    if (!wakeLock && navigator.wakeLock && document.visibilityState === 'visible')
      navigator.wakeLock.request('screen').then((l) => { wakeLock = l; l.onrelease = () => { wakeLock = null; }; })
        .catch(() => {});
  }
  document.addEventListener('visibilitychange', () => { if (wantAwake) keepAwake(true); });

  function resize() {
    dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (w !== canvas.width || h !== canvas.height) { canvas.width = w; canvas.height = h; }
    width = w; height = h;
  }

  const names = new Map();
  let namesGeneration = -1;
  function name(id) {
    let n = names.get(id);
    if (n === undefined) { n = game.UTF8ToString(game._pw_name(id)); names.set(id, n); }
    return n;
  }

  function rgba(f, i, alpha = 1) {
    return `rgba(${Math.round(f[i] * 255)},${Math.round(f[i + 1] * 255)},${Math.round(f[i + 2] * 255)},${f[i + 3] * alpha})`;
  }

  function clear() {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = MARGIN;
    ctx.fillRect(0, 0, width, height);
  }

  function roundedBar(x0, x1, h, r) {
    const y0 = -h / 2, y1 = h / 2;
    ctx.beginPath();
    ctx.moveTo(x0 + r, y0);
    ctx.arcTo(x1, y0, x1, y1, r);
    ctx.arcTo(x1, y1, x0, y1, r);
    ctx.arcTo(x0, y1, x0, y0, r);
    ctx.arcTo(x0, y0, x1, y0, r);
    ctx.closePath();
  }

  // A frame that finds several of its pictures not made yet (a scene opening) leaves the
  // screen as it was until all of them are in, for at most HOLD frames (then it draws what it
  // has until they are): a scene is never shown half drawn, a card showing where its cover
  // has not come yet. One picture late (an object coming in) follows a frame or two after,
  // while the rest goes on.
  const HOLD = 30;
  let held = 0, drawn = false;
  const pics = [];
  function draw() {
    const ptr = game._pw_commands() >> 2, n = game._pw_command_floats();
    if (!n) return;
    const f = game.HEAPF32.subarray(ptr, ptr + n);
    if (f[1] !== namesGeneration) { names.clear(); namesGeneration = f[1]; }
    const count = f[0];
    pics.length = count;
    for (let k = 0; k < count; ++k) {
      const i = HEADER + k * STRIDE;
      pics[k] = f[i] === OP.picture
        ? pictures.get(name(f[i + 1]), f[i + 16], f[i + 17], f[i + 8], f[i + 9], f[i + 10]) : null;
    }
    const missing = pictures.missing();
    if (!missing) {
      held = 0;
    } else if ((missing > 1 || held) && held < HOLD) {
      ++held;
      if (!drawn) clear();
      return;
    }
    drawn = true;
    clear();
    ctx.save();
    ctx.beginPath();
    ctx.rect(f[2], f[3], f[4], f[5]);
    ctx.clip();
    for (let k = 0; k < count; ++k) {
      const i = HEADER + k * STRIDE;
      const clipped = f[i + 20] >= 0;
      if (clipped) {
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        ctx.rect(f[i + 18], f[i + 19], f[i + 20], f[i + 21]);
        ctx.clip();
      }
      const op = f[i];
      ctx.setTransform(f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6], f[i + 7]);
      if (op === OP.picture) {
        const pic = pics[k];
        if (pic) {
          ctx.globalAlpha = f[i + 11];
          const sw = pic.width, sh = pic.height;
          ctx.drawImage(pic, f[i + 12] * sw, f[i + 13] * sh, Math.max(1e-3, (f[i + 14] - f[i + 12]) * sw),
                        Math.max(1e-3, (f[i + 15] - f[i + 13]) * sh), 0, 0, 1, 1);
        }
      } else if (op === OP.bar) {
        ctx.globalAlpha = 1;
        ctx.fillStyle = rgba(f, i + 8);
        roundedBar(f[i + 12], f[i + 13], f[i + 14], f[i + 15]);
        ctx.fill();
      } else if (op === OP.text) {
        const ax = f[i + 2], ay = f[i + 3], cx = f[i + 4], cy = f[i + 5];
        const sx = Math.hypot(ax, ay), sy = Math.hypot(cx, cy);
        if (sx > 0 && sy > 0) {
          ctx.setTransform(ax / sx, ay / sx, cx / sy, cy / sy, f[i + 6] + (ax + cx) / 2, f[i + 7] + (ay + cy) / 2);
          ctx.globalAlpha = 1;
          ctx.fillStyle = rgba(f, i + 8);
          const text = name(f[i + 1]), most = f[i + 12] * sx;
          ctx.font = `bold ${sy}px PwFont, sans-serif`;
          if (most > 0) {  // longer than its place (a parent's text in a long language): smaller
            const w = ctx.measureText(text).width;
            if (w > most) ctx.font = `bold ${sy * most / w}px PwFont, sans-serif`;
          }
          ctx.textAlign = 'center';
          ctx.textBaseline = 'middle';
          ctx.fillText(text, 0, 0);
        }
      } else if (op === OP.dot) {
        ctx.globalAlpha = 1;
        const g = ctx.createRadialGradient(0.5, 0.5, 0, 0.5, 0.5, 0.5);
        g.addColorStop(0, rgba(f, i + 8));
        g.addColorStop(1, rgba(f, i + 8, 0));
        ctx.fillStyle = g;
        ctx.fillRect(0, 0, 1, 1);
      }
      if (clipped) ctx.restore();
    }
    ctx.restore();
  }

  // Sound: the game's mixer runs with the frames; its sum goes in pieces to the audio
  // thread (sound.js), kept a little ahead of what is heard. Browsers let it start only on
  // a touch.
  const RATE = 44100, AHEAD = 0.1;
  let audio = null, handed = 0;  // frames handed to the audio thread
  function startSound() {
    if (audio || !window.AudioContext) return;
    const ctx = new AudioContext({ sampleRate: RATE, latencyHint: 'interactive' });
    audio = { ctx, node: null };
    ctx.resume().catch(() => {});
    ctx.audioWorklet.addModule('sound.js').then(() => {
      audio.node = new AudioWorkletNode(ctx, 'pedalworks-sound', { outputChannelCount: [2] });
      audio.node.connect(ctx.destination);
      handed = ctx.currentTime * RATE;
    }).catch(() => {});
  }
  function feedSound(seconds) {
    const live = audio && audio.node;
    let frames = Math.round(seconds * RATE);  // before the first touch: heard by no one
    if (live) {
      const now = audio.ctx.currentTime * RATE;
      handed = Math.max(handed, now);  // after a stall, from now on
      frames = Math.floor(now + AHEAD * RATE - handed);
    }
    if (frames <= 0) return;
    const ptr = game._pw_mix(frames) >> 2;
    if (live) {
      if (ptr) {
        const piece = game.HEAPF32.slice(ptr, ptr + 2 * frames);
        audio.node.port.postMessage(piece, [piece.buffer]);
      }
      handed += frames;
    }
  }
  // The time the browser has to spare before its next frame makes the sounds ahead too (the
  // music's measuring pass is about 0.3 s of a laptop's time): the music starts sooner than
  // from the frames' own 2 ms each, and no frame waits for it. Without idle callbacks (some
  // browsers), the frames' share alone.
  const IDLE_MS = 8;
  let idleAsked = false;
  function idle(deadline) {
    idleAsked = false;
    const ms = Math.min(IDLE_MS, deadline.timeRemaining() - 1);
    if (ms > 0.5) game._pw_idle(ms);
  }
  function askIdle() {
    if (idleAsked || !window.requestIdleCallback) return;
    idleAsked = true;
    requestIdleCallback(idle);
  }
  document.addEventListener('visibilitychange', () => {
    if (!audio) return;
    if (document.visibilityState === 'visible') audio.ctx.resume().catch(() => {});
    else audio.ctx.suspend().catch(() => {});
  });

  // The one finger the game follows: the first pointer down, until it lifts, wherever it is
  // by then (the canvas holds it even outside).
  let finger = null;
  let firstTouchDone = false;
  function firstTouch() {
    if (firstTouchDone || forTests) return;
    firstTouchDone = true;
    const root = document.documentElement;
    if (root.requestFullscreen)
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
  }
  function send(e, down) {
    const r = canvas.getBoundingClientRect();
    game._pw_pointer(e.clientX - r.left, e.clientY - r.top, down ? 1 : 0);
  }
  canvas.addEventListener('pointerdown', (e) => {
    if (!game || finger !== null) return;
    finger = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* gone already */ }
    send(e, true);
    startSound();
    firstTouch();
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => {
    if (game && e.pointerId === finger) send(e, true);
  });
  const lift = (e) => {
    if (!game || e.pointerId !== finger) return;
    finger = null;
    send(e, false);
  };
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) canvas.addEventListener(type, lift);
  window.addEventListener('pointerup', lift);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The browser's and the phone's back button, and Escape, ask whether to leave.
  function back() { if (game) game._pw_back(); }
  window.addEventListener('keydown', (e) => { if (e.key === 'Escape') { back(); e.preventDefault(); } });
  // Keys and a switch move the game's focus and act, as on the desktop; the digits answer
  // the grown-up gate, as there: the number row's by where the key lies (whatever the layout
  // prints on it), the keypad's with Num Lock on (off, its 4 is an arrow).
  const focusKeys = { Tab: 'Tab', Enter: 'Return', ' ': 'space', ArrowLeft: 'Left',
                      ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down' };
  const digitOf = (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return undefined;  // the browser's Ctrl+1
    const row = /^Digit([0-9])$/.exec(e.code);
    if (row) return row[1];
    return e.code.startsWith('Numpad') && /^[0-9]$/.test(e.key) ? e.key : undefined;
  };
  window.addEventListener('keydown', (e) => {
    let name = focusKeys[e.key] || digitOf(e);
    if (!name || e.repeat || !game) return;
    if (name === 'Tab' && e.shiftKey) name = 'Shift+Tab';
    startSound();  // a key is a touch for the browser too: a child at a keyboard hears the game
    const text = game.allocateUTF8(name);
    game._pw_key(text);
    game._free(text);
    e.preventDefault();
  });
  // Game controllers, read once a frame: the game turns a button going down into the key a
  // controller gives on the desktop. Only pads in the standard layout, whose buttons are
  // known by their place.
  function readPads() {
    let pads = [];
    try { pads = navigator.getGamepads ? navigator.getGamepads() : []; } catch (e) { /* not allowed in this frame */ }
    for (let i = 0; i < pads.length; ++i) {
      const p = pads[i];
      let held = 0;
      if (p && p.connected && p.mapping === 'standard')
        for (let b = 0; b < Math.min(32, p.buttons.length); ++b) if (p.buttons[b].pressed) held |= 1 << b;
      game._pw_pad(i, held);
    }
  }
  window.addEventListener('popstate', () => { history.pushState({ pedalworks: true }, ''); back(); });

  function closed() {
    canvas.style.display = 'none';
    document.getElementById('closed').style.display = 'flex';
    keepAwake(false);
    if (audio) audio.ctx.close().catch(() => {});
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  let last = 0, firstFrame = 0;
  const work = { frames: 0, ms: 0, worst: 0 };  // the main thread's time in frames
  // The pictures' own work (reading SVGs, starting the next sizes) is a task of its own
  // after each frame, once the frame has gone to the screen: it never holds a frame back.
  const afterFrame = new MessageChannel();
  afterFrame.port1.onmessage = () => {
    const begin = performance.now();
    pictures.work(held > 0 && held < HOLD);
    work.ms += performance.now() - begin;
  };
  function frame(t) {
    const begin = performance.now();
    resize();
    const seconds = last ? (t - last) / 1000 : 1 / 60;
    last = t;
    if (paused) game._pw_size(width, height, dpr);
    readPads();
    const end = paused ? 0 : game._pw_frame(seconds, width, height, dpr);
    if (!paused) feedSound(seconds), askIdle();
    draw();
    afterFrame.port2.postMessage(0);
    const now = performance.now();
    if (!firstFrame) firstFrame = now;
    work.frames++;
    work.ms += now - begin;
    work.worst = Math.max(work.worst, now - begin);
    if (end) return closed();
    requestAnimationFrame(frame);
  }

  async function start() {
    const fontReady = document.fonts.load('bold 32px PwFont').catch(() => {});
    game = await createPedalworks();
    pictures = makePictures((path) => game.FS.readFile(path));
    performance.mark('pedalworks-module');  // compiled, its data unpacked
    game.pwOpenUrl = openUrl;
    game.pwKeepAwake = keepAwake;
    game.pwReadSettings = readSettings;
    game.pwWriteSettings = writeSettings;
    await fontReady;
    const seed = params.has('seed') ? Number(params.get('seed')) >>> 0
                                     : crypto.getRandomValues(new Uint32Array(1))[0];
    const scene = game.allocateUTF8(params.get('scene') || 'Scene1');
    const languages = game.allocateUTF8((navigator.languages || [navigator.language || 'en']).join('\n'));
    const failed = game._pw_start(seed, navigator.onLine ? 1 : 0, forTests ? 1 : 0, scene, languages);
    game._free(scene);
    game._free(languages);
    performance.mark('pedalworks-started');
    if (failed) return closed();
    history.pushState({ pedalworks: true }, '');
    resize();
    requestAnimationFrame(frame);
  }

  window.pedalworks = {
    control: (line) => (game ? game.ccall('pw_control', 'string', ['string'], [String(line)])
                            : '{"error": "the game has not started"}'),
    firstFrame: () => firstFrame,
    pause: (on) => { paused = !!on; },
    work: () => ({ ...work }),
    soundHanded: () => (audio && audio.node ? handed : 0),
    picturesPending: () => (pictures ? pictures.pending() : 0),
    ready: start(),
  };
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
})();
