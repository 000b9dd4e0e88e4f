// The page of a Vorlune game: loads the runtime (vorlune.js, vorlune.wasm)
// and the game's data file, keeps the game's folder in IndexedDB, starts the
// run on a click, scales the canvas, shows message boxes as a dialog and
// says when the run has ended.
//
// index.html sets vorluneGame = {title, name, data}: the game's folder is
// /games/<name>, the working directory of the run, and ./<name> in it is the
// script in the form of a bound executable (the runtime runs it as it runs
// a game made by vorlune-bind). A page may set vorluneOptions before this
// file runs: {env: {NAME: value}} for the run's environment, and
// {autostart: true} to start without the click, and {runtime: 'x.js'} for
// another build of the runtime (the browser tests' vorlune-run.js).
(function () {
  'use strict';

  const game = window.vorluneGame;
  const options = window.vorluneOptions || {};
  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const start = document.getElementById('start');
  const hint = document.getElementById('start-hint');
  const status = document.getElementById('status');
  const folder = '/games/' + game.name;
  // The bound script runs as the executable's own; another runtime (the
  // test runner) is named after itself and runs the script it is given.
  const program = options.runtime ? options.runtime.replace(/\.js$/, '') : game.name;

  // What a test or a curious player can look at.
  const state = (window.vorlunePageState = {
    ready: false, running: false, ended: false, exitStatus: null, boxes: [], saves: 0,
    frames: 0, firstFrameAt: null, // presents, and performance.now() of the first
    savedAtEnd: false, // the game's folder was saved after the run ended
  });

  // arguments(): the query string as words after the executable's name,
  // split at '&' ("?level=3&easy" gives "level=3" and "easy").
  const words = location.search
    .slice(1)
    .split('&')
    .filter((w) => w.length > 0)
    .map((w) => {
      const spaced = w.replace(/\+/g, ' ');
      try {
        return decodeURIComponent(spaced);
      } catch (error) {
        return spaced;  // a stray '%': the word as it is
      }
    });

  const data = fetch(game.data).then((response) => {
    if (!response.ok) throw new Error('cannot load ' + game.data + ': ' + response.status);
    return response.arrayBuffer();
  });

  // The data file: "VORLUNE-WEB-DATA 1\n", then per file "<size> <path>\n"
  // and its bytes. Paths are relative to the game's folder.
  function parseData(buffer) {
    const bytes = new Uint8Array(buffer);
    const decoder = new TextDecoder();
    let at = 0;
    function line() {
      const end = bytes.indexOf(10, at);
      if (end < 0) throw new Error('data file cut short');
      const text = decoder.decode(bytes.subarray(at, end));
      at = end + 1;
      return text;
    }
    if (line() !== 'VORLUNE-WEB-DATA 1') throw new Error(game.data + ' is not a Vorlune data file');
    const files = [];
    while (at < bytes.length) {
      const header = line();
      const space = header.indexOf(' ');
      const size = Number(header.slice(0, space));
      const path = header.slice(space + 1);
      const bad = path === '' || path.startsWith('/') || path.split('/').includes('..');
      if (space < 1 || !Number.isSafeInteger(size) || size < 0 || at + size > bytes.length || bad) {
        throw new Error('damaged entry in ' + game.data + ': ' + header);
      }
      files.push({ path, bytes: bytes.subarray(at, at + size) });
      at += size;
    }
    return files;
  }

  // FNV-1a of a file's bytes: tells whether a shipped file changed between
  // two versions of the game.
  function hash(bytes) {
    let h = 0x811c9dc5;
    for (let i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
    return h.toString(16) + ':' + bytes.length;
  }

  function syncfs(populate) {
    return new Promise((resolve, reject) => Module.FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  }

  // Saves the game's folder to IndexedDB; one save at a time, and one more
  // after it when asked meanwhile.
  let saving = null;
  let saveAgain = false;
  function save() {
    if (saving) {
      saveAgain = true;
      return saving;
    }
    saving = syncfs(false)
      .then(() => state.saves++)
      .catch((error) => console.warn('Vorlune: saving the game folder failed:', error))
      .then(() => {
        saving = null;
        if (saveAgain) {
          saveAgain = false;
          return save();
        }
      });
    return saving;
  }

  // The game's folder: what was saved in IndexedDB, then the shipped files.
  // A shipped file overwrites its saved copy only when this version of the
  // game ships it different from the last one: a file the script rewrote
  // (a high score shipped as 0, say) keeps what the script wrote.
  async function prepareFolder() {
    const FS = Module.FS;
    FS.mkdirTree(folder);
    FS.mount(Module.IDBFS, {}, folder);
    await syncfs(true).catch((error) => console.warn('Vorlune: saved files cannot be read:', error));
    const key = 'vorlune-shipped:' + folder;
    let before = {};
    try {
      before = JSON.parse(localStorage.getItem(key) || '{}');
    } catch (error) {
      before = {};
    }
    const now = {};
    for (const file of parseData(await data)) {
      const path = folder + '/' + file.path;
      const h = hash(file.bytes);
      now[file.path] = h;
      if (before[file.path] === h && FS.analyzePath(path).exists) continue;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, file.bytes);
    }
    try {
      localStorage.setItem(key, JSON.stringify(now));
    } catch (error) {
      console.warn('Vorlune: cannot note the shipped files:', error);
    }
    // The executable's file, read for an appended script: the runtime's
    // own name is an empty file.
    if (!FS.analyzePath(folder + '/' + program).exists) FS.writeFile(folder + '/' + program, '');
    FS.chdir(folder);
  }

  // Whole-number scaling that keeps the aspect; smaller than 1 only when
  // the window is smaller than the game.
  function fit() {
    const stage = canvas.parentElement.getBoundingClientRect();
    const w = canvas.width;
    const h = canvas.height;
    if (!w || !h || !stage.width || !stage.height) return;
    const fits = Math.min(stage.width / w, stage.height / h);
    const scale = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.setProperty('width', w * scale + 'px', 'important');
    canvas.style.setProperty('height', h * scale + 'px', 'important');
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
  fit();

  document.getElementById('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  // Message boxes: a modal dialog; the script goes on when it is closed.
  const box = document.getElementById('box');
  function showBox(title, text, error) {
    state.boxes.push({ title, text, error });
    document.getElementById('box-title').textContent = title;
    document.getElementById('box-text').textContent = text;
    box.classList.toggle('error', error);
    return new Promise((resolve) => {
      box.addEventListener(
        'close',
        () => {
          canvas.focus();
          resolve();
        },
        { once: true }
      );
      box.showModal();
    });
  }

  function ended(code) {
    if (state.ended) return;
    state.running = false;
    state.ended = true;
    state.exitStatus = code;
    state.endedAt = performance.now();
    status.textContent = code === 0 ? 'The game has ended.' : 'The game has ended (status ' + code + ').';
    overlay.classList.remove('hidden');
    start.disabled = true;
    hint.textContent = status.textContent + ' Reload the page to play again.';
    clearInterval(saver);
    save().then(() => (state.savedAtEnd = true));
  }

  let saver = null;  // the timer that saves the game's folder while it runs

  function run() {
    if (!state.ready || state.running || state.ended) return;
    state.running = true;
    overlay.classList.add('hidden');
    status.textContent = '';
    canvas.focus();
    saver = setInterval(save, 2000);
    try {
      Module.callMain(words);
    } catch (error) {
      // exit() from a run that never yielded unwinds to here.
      if (!(error && error.name === 'ExitStatus')) throw error;
    }
  }
  start.addEventListener('click', run);
  canvas.addEventListener('mousedown', () => canvas.focus());
  window.addEventListener('pagehide', save);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') save();
  });

  const env = Object.assign(
    {
      // Keys reach the game only while the canvas has the focus, so the
      // page's own keys still work elsewhere.
      SDL_EMSCRIPTEN_KEYBOARD_ELEMENT: '#canvas',
      // SDL's software renderer: the pixels of the desktop (whose frame copy
      // draws with it too), and faster than WebGL for primitives and text.
      SDL_RENDER_DRIVER: 'software',
    },
    options.env || {}
  );

  window.Module = {
    canvas: canvas,
    thisProgram: './' + program,
    vorlunePage: {
      showBox: showBox,
      presented: () => {
        if (state.frames++ === 0) state.firstFrameAt = performance.now();
      },
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    preRun: [
      () => {
        for (const name in env) Module.ENV[name] = String(env[name]);
        Module.addRunDependency('vorlune-folder');
        prepareFolder().then(
          () => Module.removeRunDependency('vorlune-folder'),
          (error) => {
            console.error('Vorlune:', error);
            hint.textContent = String(error.message || error);
          }
        );
      },
    ],
    onRuntimeInitialized: () => {
      state.ready = true;
      start.disabled = false;
      hint.textContent = 'Click to start';
      if (options.autostart) run();
    },
    onExit: ended,
    onAbort: (what) => {
      console.error('Vorlune: the runtime stopped:', what);
      ended(-1);
    },
  };

  const script = document.createElement('script');
  script.src = options.runtime || 'vorlune.js';
  script.onerror = () => (hint.textContent = 'Cannot load vorlune.js');
  document.body.appendChild(script);
})();
