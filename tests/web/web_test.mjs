// The browser tests: pages written by vorlune-bind --web, played in headless
// Chromium.
//
//   node --experimental-websocket tests/web/web_test.mjs --build build --web build-web [--filter TEXT]
//
// --build is a desktop build (vorlune-bind, vorlune-run), --web a web build
// (web/: the runtime and page files; web-test/: vorlune-run for pages).
//
// Golden frames: every example is played by the desktop vorlune-run with a
// fixed seed, its frames written as PNG, and then by vorlune-run built for
// the browser, in the page of the examples, comparing its frames with those
// PNGs: identical pixels on the software renderer. Breakout plays its
// recorded input against the golden frames kept in examples/breakout-test.
//
// The page itself, with the runtime a site ships (tests/web/games/*.lua):
// the start overlay, ostype, arguments from the query string and system;
// the canvas's focus and a key that reaches the game without scrolling;
// a saved file across reloads; a shipped file the script rewrote, kept
// until a new version of the game ships it changed; a message box and a script error as the
// page's dialog with the traceback on the console; a loop that never
// presents while the page still answers; whole-number scaling; presents
// deep in pcalls and coroutines.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { cpSync, copyFileSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './cdp.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '../..');

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? process.argv[i + 1] : fallback;
}
const buildDir = resolve(option('build', 'build'));
const webDir = resolve(option('web', 'build-web'));
const filter = option('filter', '');
const bind = join(buildDir, 'vorlune-bind');
const desktopRun = join(buildDir, 'vorlune-run');
const headless = { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_RENDER_DRIVER: 'software', SDL_AUDIODRIVER: 'dummy' };
delete headless.DISPLAY;

const work = mkdtempSync(join(tmpdir(), 'vorlune-web-test-'));

// --- a static server for the work folder -----------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const path = normalize(join(work, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
  let file = path;
  try {
    if (!path.startsWith(work)) throw new Error('outside');
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    response.end(body);
  } catch (error) {
    response.writeHead(404);
    response.end('not found');
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

function run(program, args, options = {}) {
  const r = spawnSync(program, args, { encoding: 'utf8', env: headless, timeout: 120000, ...options });
  return { status: r.status, out: (r.stdout || '') + (r.stderr || '') };
}

function bindSite(script, site, extra = []) {
  const r = run(bind, ['--web', script, '-o', join(work, site), '--runtime', join(webDir, 'web'), ...extra]);
  if (r.status !== 0) throw new Error('vorlune-bind --web failed: ' + r.out);
}

function query(words) {
  return '?' + words.map((w) => encodeURIComponent(w)).join('&');
}

// A tab with vorluneOptions set before the page's scripts.
async function openPage(browser, url, options) {
  const page = await browser.newPage();
  if (options) await page.beforeLoad(`window.vorluneOptions = ${JSON.stringify(options)};`);
  await page.goto(url);
  return page;
}

function consoleText(page) {
  return page.console.map((c) => c.text).join('\n');
}

async function waitConsole(page, pattern, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (!pattern.test(consoleText(page))) {
    if (Date.now() > end) throw new Error(`console never showed ${pattern}; it has:\n${consoleText(page)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function startByClick(page) {
  await page.waitFor('vorlunePageState.ready', 30000, 'the runtime to load');
  const before = await page.eval(`({overlay: !document.getElementById('overlay').classList.contains('hidden'),
    title: document.getElementById('game-title').textContent, hint: document.getElementById('start-hint').textContent})`);
  check(before.overlay && before.hint === 'Click to start', 'the start overlay shows before the click: ' + JSON.stringify(before));
  await page.click('#start');
  await page.waitFor(`vorlunePageState.running || vorlunePageState.ended`, 5000, 'the run to start');
  return before;
}

async function ended(page, timeoutMs = 30000) {
  await page.waitFor('vorlunePageState.ended', timeoutMs, 'the run to end');
  return page.eval('vorlunePageState.exitStatus');
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const tests = [];
function test(name, body) {
  if (!filter || name.includes(filter)) tests.push({ name, body });
}

// --- golden frames -----------------------------------------------------------
const examples = join(work, 'examples');
cpSync(join(source, 'examples'), examples, { recursive: true });
// Frames of each example by the desktop runner: the reference for the page.
const exampleFrames = { hello: '30,120', sprites: '30,120', animation: '30,120', particles: '30,120', sound: '30,120', bmpfont: '30,120' };

let examplesBound = false;
function examplesSite() {
  if (examplesBound) return;
  // The pointer starts where each driver puts it: both runs move it first.
  writeFileSync(join(examples, 'web-input.txt'), '1 mouse 320 240\n');
  breakoutBestReference();
  for (const [name, at] of Object.entries(exampleFrames)) {
    const r = run(desktopRun, [`${name}.lua`, '--seed', '1', '--frames', '120', '--input', 'web-input.txt', '--shots', `web-golden/${name}`, '--at', at], { cwd: examples });
    if (r.status !== 0) throw new Error(`desktop vorlune-run ${name}.lua failed (${r.status}): ${r.out}`);
  }
  bindSite(join(examples, 'breakout.lua'), 'examples-site', ['--exclude', 'tutorial', '--exclude', '*_screenshot.png']);
  for (const f of ['vorlune-run.js', 'vorlune-run.wasm']) copyFileSync(join(webDir, 'web-test', f), join(work, 'examples-site', f));
  examplesBound = true;
}

// Plays a game with vorlune-run in the page: exit status 0 and its summary
// line, which names the frames compared and failed.
async function runnerInPage(browser, words) {
  examplesSite();
  const options = { runtime: 'vorlune-run.js', autostart: true, env: { SDL_RENDER_DRIVER: 'software' } };
  // --window: the page's canvas and audio rather than SDL's dummy drivers
  // (the dummy audio driver needs a thread, which a page has not).
  const page = await openPage(browser, `${origin}/examples-site/index.html${query([...words, '--window'])}`, options);
  const status = await ended(page, 90000);
  const summary = page.console.map((c) => c.text).filter((t) => t.startsWith('vorlune-run:'));
  check(status === 0, `status ${status}; console:\n${consoleText(page)}`);
  return summary.join('\n');
}

test('golden frames: Breakout plays its recorded input and matches', async (browser) => {
  const summary = await runnerInPage(browser, ['breakout.lua', '--seed', '1', '--input', 'breakout-test/input.txt', '--expect', 'breakout-test/golden']);
  check(/697 frames, .* 3 frames compared, 0 failed/.test(summary), 'summary: ' + summary);
});

// Breakout keeps its best score in a file only in a page. The reference is
// the same game told it is in a page, on the desktop: a game played to its
// end with a score, then the title screen of the next run, which shows it.
const overInput = '1 mouse 320 240\n' + [99, 400, 700, 1000].map((f) => `${f} key Space down\n${f} key Space up\n`).join('');
function breakoutBestReference() {
  writeFileSync(join(examples, 'over-input.txt'), overInput);
  const ref = join(work, 'breakout-best-reference');
  cpSync(examples, ref, { recursive: true });
  const script = join(ref, 'breakout.lua');
  writeFileSync(script, readFileSync(script, 'utf8').replace('ostype() == "Web"', 'true'));
  for (const args of [['--input', 'over-input.txt', '--frames', '1300'],
                      ['--input', 'web-input.txt', '--frames', '40', '--shots', join(examples, 'best-golden'), '--at', '30']]) {
    const r = run(desktopRun, ['breakout.lua', '--seed', '1', ...args], { cwd: ref });
    if (r.status !== 0) throw new Error(`desktop vorlune-run breakout.lua ${args.join(' ')} failed (${r.status}): ${r.out}`);
  }
  check(/^[1-9]\d*\n$/.test(readFileSync(join(ref, 'breakout.best'), 'utf8')), 'the reference game ended with a score');
}

test('page: Breakout keeps its best score across reloads', async (browser) => {
  examplesSite();
  const options = { runtime: 'vorlune-run.js', autostart: true, env: { SDL_RENDER_DRIVER: 'software' } };
  const url = (words) => `${origin}/examples-site/index.html${query(['breakout.lua', '--seed', '1', ...words, '--window'])}`;
  const page = await openPage(browser, url(['--input', 'over-input.txt', '--frames', '1300']), options);
  check((await ended(page, 90000)) === 0, consoleText(page));
  await page.waitFor('vorlunePageState.savedAtEnd', 10000, 'the folder to be saved');
  const next = await openPage(browser, url(['--input', 'web-input.txt', '--frames', '40', '--expect', 'best-golden', '--at', '30']), options);
  check((await ended(next, 90000)) === 0, consoleText(next));
  const summary = next.console.map((c) => c.text).filter((t) => t.startsWith('vorlune-run:')).join('\n');
  check(/1 frames compared, 0 failed/.test(summary), 'the title shows the best score of the last run: ' + summary);
});

for (const [name, at] of Object.entries(exampleFrames)) {
  test(`golden frames: ${name} matches the desktop runner's frames`, async (browser) => {
    const summary = await runnerInPage(browser, [`${name}.lua`, '--seed', '1', '--frames', '120', '--input', 'web-input.txt', '--expect', `web-golden/${name}`, '--at', at]);
    check(/120 frames, .* 2 frames compared, 0 failed/.test(summary), 'summary: ' + summary);
  });
}

// --- the page with the shipped runtime -------------------------------------
const games = join(work, 'games');
cpSync(join(here, 'games'), games, { recursive: true });
const bound = new Set();
function gameSite(name) {
  if (!bound.has(name)) bindSite(join(games, name + '.lua'), 'site-' + name);
  bound.add(name);
  return `${origin}/site-${name}/index.html`;
}

test('page: ostype, arguments from the query string, system finds no program', async (browser) => {
  const page = await openPage(browser, gameSite('env') + '?level=3&two+words');
  const overlay = await startByClick(page);
  check(overlay.title === 'env', 'title on the overlay: ' + overlay.title);
  const status = await ended(page);
  const text = consoleText(page);
  check(status === 217, `status ${status}:\n${text}`);
  check(text.includes('ostype=Web'), text);
  check(text.includes('arguments=[./env level=3 two words ]'), text);
  check(text.includes('An unhandled error occurred: Executable not found: "ls"'), text);
  check(!text.includes('not reached'), text);
  const shown = await page.eval(`document.getElementById('start-hint').textContent`);
  check(/ended \(status 217\)/.test(shown), 'the page says the run ended: ' + shown);
});

test('page: a saved file survives a reload', async (browser) => {
  const page = await openPage(browser, gameSite('save'));
  for (let run = 0; run < 3; run++) {
    if (run > 0) {
      page.console.length = 0;
      await page.reload();
    }
    await startByClick(page);
    check((await ended(page)) === 0, consoleText(page));
    check(consoleText(page).includes(`best=${run}`), `run ${run}:\n${consoleText(page)}`);
    await page.waitFor('vorlunePageState.savedAtEnd', 10000, 'the folder to be saved');
  }
});

test('page: a shipped file the script rewrote is kept until a new version ships it changed', async (browser) => {
  // A game folder of its own: level.txt beside the script.
  const folder = join(work, 'shipped-game');
  cpSync(join(games, 'shipped.lua'), join(folder, 'shipped.lua'));
  const ship = (level) => {
    writeFileSync(join(folder, 'level.txt'), level + '\n');
    bindSite(join(folder, 'shipped.lua'), 'site-shipped');
  };
  ship(1);
  const page = await openPage(browser, `${origin}/site-shipped/index.html`);
  const play = async (expected, reload) => {
    if (reload) {
      page.console.length = 0;
      await page.reload();
    }
    await startByClick(page);
    check((await ended(page)) === 0, consoleText(page));
    check(consoleText(page).includes('level=' + expected), `expected level=${expected}:\n${consoleText(page)}`);
    await page.waitFor('vorlunePageState.savedAtEnd', 10000, 'the folder to be saved');
  };
  await play(1, false);
  await play(2, true);  // the script's own write, not the shipped 1
  ship(7);              // a new version of the game ships another level.txt
  await play(7, true);
  await play(8, true);
});

test('page: a message box and a script error as dialogs, the traceback on the console', async (browser) => {
  const page = await openPage(browser, gameSite('error'));
  await startByClick(page);
  await page.waitFor(`document.getElementById('box').open`, 10000, 'the message box');
  let box = await page.eval(`({title: document.getElementById('box-title').textContent, text: document.getElementById('box-text').textContent})`);
  check(box.title === 'Hello' && box.text === 'from the page', JSON.stringify(box));
  check(!consoleText(page).includes('after the box'), 'the script waits for the box');
  await page.click('#box-ok');
  await page.waitFor(`document.getElementById('box').open && document.getElementById('box-title').textContent === 'Error'`, 10000, 'the error box');
  box = await page.eval(`({text: document.getElementById('box-text').textContent})`);
  check(/:4: boom$/.test(box.text), 'error box: ' + JSON.stringify(box));
  const text = consoleText(page);
  check(text.includes('after the box'), text);
  check(text.includes('Error: ' + box.text), text);
  check(/stack traceback:[\s\S]*in function 'inner'[\s\S]*in function 'middle'/.test(text), text);
  await page.click('#box-ok');
  check((await ended(page)) === 0, consoleText(page));
});

test('page: a loop that never presents lets the page answer; whole-number scaling', async (browser) => {
  const page = await openPage(browser, gameSite('busy'));
  await startByClick(page);
  let slowest = 0;
  const until = Date.now() + 2500;
  while (Date.now() < until) {
    const t = Date.now();
    await page.eval('1 + 1');
    slowest = Math.max(slowest, Date.now() - t);
  }
  check(!consoleText(page).includes('busy loop done'), 'the loop ran for three seconds');
  check(slowest < 500, `the page took ${slowest} ms to answer`);
  check((await ended(page)) === 0, consoleText(page));
  check(consoleText(page).includes('busy loop done'), consoleText(page));
  const size = await page.eval(`({w: canvas.width, h: canvas.height, cssW: parseFloat(canvas.style.width), cssH: parseFloat(canvas.style.height)})`);
  const scale = size.cssW / size.w;
  check(size.w === 320 && size.h === 200 && Number.isInteger(scale) && scale >= 2 && size.cssH / size.h === scale,
    'canvas size and scale: ' + JSON.stringify(size));
});

test('page: presents and waits 30 pcalls deep and in a coroutine', async (browser) => {
  const page = await openPage(browser, gameSite('deep'));
  await startByClick(page);
  check((await ended(page)) === 0, consoleText(page));
  check(consoleText(page).includes('pcalls: bottom') && consoleText(page).includes('coroutine: bottom, again bottom'), consoleText(page));
  check(page.exceptions.length === 0, page.exceptions.join('\n'));
});

test('page: the canvas has the focus and keys reach the game', async (browser) => {
  const page = await openPage(browser, gameSite('keys'));
  await startByClick(page);
  check((await page.eval('document.activeElement.id')) === 'canvas', 'the canvas has the focus');
  await page.waitFor('vorlunePageState.frames > 2', 10000, 'the game to present');
  const scroll = await page.eval('window.scrollY');
  for (const type of ['rawKeyDown', 'keyUp']) {
    await page.send('Input.dispatchKeyEvent', { type, key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 });
  }
  check((await ended(page)) === 0, consoleText(page));
  check(consoleText(page).includes('key=81'), 'scancode of the Down arrow: ' + consoleText(page));
  check((await page.eval('window.scrollY')) === scroll, 'the page did not scroll');
});

// --- run ----------------------------------------------------------------------
let failed = 0;
const browser = await launch();
try {
  for (const t of tests) {
    const started = Date.now();
    try {
      await t.body(browser);
      console.log(`ok    ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed++;
      console.log(`FAIL  ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)\n      ${String(error.stack || error).replace(/\n/g, '\n      ')}`);
    }
  }
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(`${tests.length - failed} of ${tests.length} browser tests passed`);
process.exit(failed ? 1 : 0);
