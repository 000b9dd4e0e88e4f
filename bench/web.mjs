// The web benchmark: sizes of the runtime and of a game's data, page load to
// first frame, and frames per second of the bench scenes and of Breakout in
// headless Chromium, beside the same scenes run by the desktop interpreter
// headless. Not a test: nothing here fails on a figure.
//
//   node --experimental-websocket bench/web.mjs [--build build] [--web build-web] [--runs 3] [--budget 1000]
//
// Writes the "Web" section of bench/RESULTS.md (between its markers; the
// rest of the file is bench/report.py's) and prints it.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { copyFileSync, cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir, cpus, loadavg } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, deflateSync, crc32 } from 'node:zlib';
import { launch } from '../tests/web/cdp.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '..');
function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? process.argv[i + 1] : fallback;
}
const buildDir = resolve(option('build', 'build'));
const webDir = resolve(option('web', 'build-web'));
const runs = Number(option('runs', '3'));
const budget = Number(option('budget', '1000'));
const headless = { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_RENDER_DRIVER: 'software', SDL_AUDIODRIVER: 'dummy' };
delete headless.DISPLAY;

const work = mkdtempSync(join(tmpdir(), 'vorlune-web-bench-'));
cpSync(join(here, 'scenes'), work, { recursive: true });

// The scenes' 32x32 sprite (bench/floor/make_assets draws the desktop one):
// a disc with a ring, opaque inside, transparent outside, as a PNG.
function spritePng() {
  const size = 32;
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; x++) {
      const d = Math.hypot(x - 15.5, y - 15.5);
      const at = y * (size * 4 + 1) + 1 + x * 4;
      const inside = d < 15;
      raw[at] = d < 11 ? 240 : 60;
      raw[at + 1] = d < 11 ? 180 : 120;
      raw[at + 2] = d < 11 ? 40 : 230;
      raw[at + 3] = inside ? 255 : 0;
    }
  }
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body) >>> 0);
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;
  header[9] = 6;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}
writeFileSync(join(work, 'sprite.png'), spritePng());

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const path = normalize(join(work, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
  try {
    const file = statSync(path).isDirectory() ? join(path, 'index.html') : path;
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    response.end(readFileSync(file));
  } catch (error) {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

function bind(script, site, extra = []) {
  const r = spawnSync(join(buildDir, 'vorlune-bind'), ['--web', script, '-o', join(work, site), '--runtime', join(webDir, 'web'), ...extra], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(r.stderr);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (x, d = 1) => (x === undefined || Number.isNaN(x) ? '–' : x.toFixed(d));
const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
const mb = (n) => (n / 1048576).toFixed(2) + ' MiB (' + n.toLocaleString('en') + ' bytes)';

// One page run with autostart; resolves to the page's state and console.
async function pageRun(browser, url, env = {}) {
  const page = await browser.newPage();
  await page.beforeLoad(`window.vorluneOptions = ${JSON.stringify({ autostart: true, env })};`);
  await page.goto(url);
  await page.waitFor('vorlunePageState.ended', 120000, url);
  const state = await page.eval('vorlunePageState');
  const text = page.console.map((c) => c.text).join('\n');
  await page.send('Page.close').catch(() => {});
  return { state, text };
}

function resultFps(text) {
  const m = text.match(/RESULT fps ([0-9.]+)/);
  return m ? Number(m[1]) : NaN;
}

const scenes = [
  ['sprites', [1000, 10000]],
  ['primitives', [100, 1000]],
  ['text', [1, 2]],
  ['mixed', [1]],
];
for (const [scene] of scenes) bind(join(work, scene + '.lua'), 'site-' + scene);
const rows = [];
const browser = await launch();
try {
  for (const [scene, sizes] of scenes) {
    for (const n of sizes) {
      const figures = { webgl: [], software: [], desktop: [] };
      for (let run = 0; run < runs; run++) {
        for (const [renderer, env] of [['webgl', { SDL_RENDER_DRIVER: 'opengles2' }], ['software', {}]]) {
          const { text } = await pageRun(browser, `${origin}/site-${scene}/index.html?x&${n}&${budget}`, env);
          figures[renderer].push(resultFps(text));
        }
        const r = spawnSync(join(buildDir, 'vorlune'), [scene + '.lua', String(n), String(budget)], { cwd: work, env: headless, encoding: 'utf8' });
        figures.desktop.push(resultFps(r.stdout));
      }
      rows.push({ scene, n, webgl: median(figures.webgl), software: median(figures.software), desktop: median(figures.desktop) });
      console.error(`${scene} ${n}: ${JSON.stringify(rows.at(-1))}`);
    }
  }

  // Breakout: its demo plays by itself at the game's own pace (a frame timer
  // of 60 and one present per period); the first frame after page load.
  const examples = join(work, 'examples');
  cpSync(join(source, 'examples'), examples, { recursive: true });
  bind(join(examples, 'breakout.lua'), 'site-breakout', ['--exclude', 'tutorial', '--exclude', 'breakout-test', '--exclude', '*_screenshot.png']);
  const breakout = { fps: [], firstFrame: [], webgl: [] };
  for (let run = 0; run < runs; run++) {
    for (const [key, env] of [['fps', {}], ['webgl', { SDL_RENDER_DRIVER: 'opengles2' }]]) {
      const { state } = await pageRun(browser, `${origin}/site-breakout/index.html?--demo&600`, env);
      const ended = state.endedAt;
      breakout[key].push(((state.frames - 1) * 1000) / (ended - state.firstFrameAt));
      if (key === 'fps') breakout.firstFrame.push(state.firstFrameAt);
    }
  }
  const desktopBreakout = [];
  for (let run = 0; run < runs; run++) {
    const t = Date.now();
    const r = spawnSync(join(buildDir, 'vorlune'), ['breakout.lua', '--demo', '600'], { cwd: examples, env: headless, encoding: 'utf8' });
    if (r.status === 0) desktopBreakout.push((600 * 1000) / (Date.now() - t));
  }

  // Sizes.
  const size = (f) => {
    const bytes = readFileSync(f);
    return { plain: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  };
  const sizes = [
    ['vorlune.wasm', size(join(webDir, 'web', 'vorlune.wasm'))],
    ['vorlune.js', size(join(webDir, 'web', 'vorlune.js'))],
    ['vorlune-page.js + .css + index.html', ['vorlune-page.js', 'vorlune-page.css', 'index.html'].map((f) => size(join(webDir, 'web', f))).reduce((a, b) => ({ plain: a.plain + b.plain, gzip: a.gzip + b.gzip }))],
    ['breakout.data (Breakout and its assets)', size(join(work, 'site-breakout', 'breakout.data'))],
  ];

  const chromium = spawnSync(process.env.CHROMIUM || 'chromium', ['--version'], { encoding: 'utf8' }).stdout.trim();
  const out = [];
  out.push('<!-- web: written by bench/web.mjs -->');
  out.push('## Web');
  out.push('');
  out.push(`\`node --experimental-websocket bench/web.mjs\`, ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, ${chromium} headless (\`--disable-gpu\`: WebGL on SwiftShader, the CPU), ${cpus().length} cores, load average ${loadavg()[0].toFixed(1)}; median of ${runs} runs. Desktop: \`vorlune\` headless on the same machine (SDL's software renderer).`);
  out.push('');
  out.push('| file | size | gzipped |');
  out.push('|---|---|---|');
  for (const [name, s] of sizes) out.push(`| ${name} | ${s.plain >= 1048576 ? mb(s.plain) : kb(s.plain)} | ${s.gzip >= 1048576 ? mb(s.gzip) : kb(s.gzip)} |`);
  out.push('');
  out.push(`Page load to Breakout's first frame (navigation to the first present, the run started without a click): ${fmt(median(breakout.firstFrame), 0)} ms.`);
  out.push('');
  out.push(`Breakout's demo (\`?--demo&600\`: the computer plays 600 frames at the game's own pace, a frame timer of 60 with one present per period): ${fmt(median(breakout.fps))} frames/s in the page (software renderer), ${fmt(median(breakout.webgl))} on WebGL, ${fmt(median(desktopBreakout))} on the desktop.`);
  out.push('');
  out.push('Frames per second of the bench scenes (640×480, as in the tables above; budget ' + budget + ' ms):');
  out.push('');
  out.push('| scene | size | page, software renderer (the default) | page, WebGL | desktop headless | page ÷ desktop (best renderer) |');
  out.push('|---|---|---|---|---|---|');
  for (const r of rows) {
    const best = Math.max(r.webgl, r.software);
    out.push(`| ${r.scene} | ${r.n} | ${fmt(r.software)} | ${fmt(r.webgl)} | ${fmt(r.desktop)} | ${fmt(best / r.desktop, 2)}× |`);
  }
  out.push('<!-- end of web -->');
  const section = out.join('\n') + '\n';
  const results = join(here, 'RESULTS.md');
  let text = existsSync(results) ? readFileSync(results, 'utf8') : '';
  const start = text.indexOf('<!-- web: written by bench/web.mjs -->');
  const end = text.indexOf('<!-- end of web -->');
  if (start >= 0 && end > start) text = text.slice(0, start) + section + text.slice(end + '<!-- end of web -->\n'.length);
  else text = text.replace(/\n*$/, '\n\n') + section;
  writeFileSync(results, text);
  console.log(section);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
