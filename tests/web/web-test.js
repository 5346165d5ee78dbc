// The browser build played as a person does, in Debian's headless Chromium with software
// WebGL 2, on a phone held sideways (844x390 CSS pixels at device scale 3, touch only):
// the first-run panel, the menu, the card, a match by joystick and buttons, a bot match
// to full time and its result page, and a reload that keeps the settings and counters.
//   node --test tests/web/web-test.js        (scripts/web-test.sh builds and runs it)
// ELEVENS_WEB_DIR names the built page (default build/web); ELEVENS_WEB_SCREENS, when
// set, is where the screenshots of the menu, a match and the result page are written.
'use strict';
const assert = require('assert');
const {spawn} = require('child_process');
const path = require('path');
const {test, before, after} = require('node:test');
const {Browser, sleep} = require('./cdp.js');
const {decode} = require('./png.js');

const root = path.resolve(__dirname, '../..');
const pageDir = process.env.ELEVENS_WEB_DIR || path.join(root, 'build/web');
const screens = process.env.ELEVENS_WEB_SCREENS || '';
const port = 8600 + (process.pid % 300);
const base = `http://127.0.0.1:${port}/index.html`;
const prefsFile = '/persist/config/elevens/prefs.txt';
const S = 3;  // device scale: screenshot pixels per CSS pixel (but for the drawn bot match)

// Where things are on the 844x390 screen (CSS pixels), read off the game's own pictures.
const at = {
  languageClose: [573, 97], playMatch: [166, 140], playMatchFill: [62, 150], sound: [135, 318],
  cardHeader: [200, 50], cardClose: [588, 318], start: [732, 348], startFill: [655, 340], skip: [421, 325],
  shoot: [782, 328], pass: [692, 339], stick: [150, 250],
};

let server, browser;
const seen = [];  // every picture checked, for a failure's message

function greenish([r, g, b]) { return g > 90 && g > r + 50 && g > b + 30; }
async function picture(name) {
  const png = decode(await browser.screenshot(screens && name ? path.join(screens, name) : undefined));
  seen.push(name);
  return png;
}
async function pixel(where) {
  const png = await picture();
  return png.at(where[0] * S, where[1] * S);
}
async function log() { return browser.eval('window.elevensLog.join("\\n")'); }
async function waitLog(pattern, timeoutMs) {
  return browser.waitFor(`window.elevensLog && window.elevensLog.some(l => ${pattern}.test(l))`, timeoutMs,
    `the log line ${pattern}`);
}
// Taps `where` until `done()` holds (a button may only take taps after a moment).
async function tapUntil(where, done, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    await browser.tap(where[0], where[1]);
    await sleep(700);
    if (await done()) return;
    if (Date.now() > end) throw new Error('tapping did not lead to ' + what);
  }
}
async function open(url) {
  await browser.send('Page.navigate', {url});
  await browser.waitFor("document.body && ['running', 'playing-headless', 'ended'].includes(document.body.dataset.state)",
    30000, 'the game to start');
}

before(async () => {
  server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), pageDir, String(port)], {stdio: 'ignore'});
  await sleep(500);
  browser = await Browser.launch({port: port + 1000});
  await browser.send('Page.enable');
  await browser.send('Runtime.enable');
  await browser.phone();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

test('the first run, the menu and the card by touch', async () => {
  const opened = Date.now();
  await open(base);
  await waitLog('/First menu frame/', 30000);
  console.log(`# page open to the first menu frame: ${Date.now() - opened} ms`);
  assert.strictEqual(await browser.eval('Module.canvas.width'), 844 * S, 'the canvas follows the device scale');
  assert.strictEqual(await browser.eval('Module.canvas.height'), 390 * S);
  assert.match(await log(), /WebGL 2\.0/);
  // The first-run language panel covers the menu until it is closed.
  assert.ok(!greenish(await pixel(at.playMatchFill)), 'the language panel is in front');
  await tapUntil(at.languageClose, async () => greenish(await pixel(at.playMatchFill)), 10000, 'the main menu');
  await picture('web-menu.png');
  // A setting changed by touch is stored in the browser's storage and survives a reload.
  const before = await browser.eval(`Module.elevensReadFile('${prefsFile}')`);
  await browser.tap(...at.sound);
  await browser.waitFor(`/\\nSound\\t/.test(Module.elevensReadFile('${prefsFile}')) && Module.elevensSaves > 0`,
    10000, 'the sound setting to be saved');
  const stored = await browser.eval(`Module.elevensReadFile('${prefsFile}')`);
  assert.notStrictEqual(stored, before);
  await sleep(1000);  // the copy to IndexedDB runs after the save
  await open(base);
  await waitLog('/First menu frame/', 30000);
  assert.strictEqual(await browser.eval(`Module.elevensReadFile('${prefsFile}')`), stored);
  await sleep(1000);
  assert.ok(greenish(await pixel(at.playMatchFill)), 'after a reload the menu opens without the first-run panel');
  // PLAY MATCH shows the card first; CLOSE takes taps after its wait, then the team choice.
  await browser.tap(...at.playMatch);
  await browser.waitFor('true', 1000);
  const end = Date.now() + 15000;
  while (!greenish(await pixel(at.cardHeader))) {
    if (Date.now() > end) throw new Error('no card after PLAY MATCH');
    await sleep(300);
  }
  await picture('web-card.png');
  await sleep(3500);  // CLOSE comes after three seconds
  await tapUntil(at.cardClose, async () => !greenish(await pixel(at.cardHeader)) && greenish(await pixel(at.startFill)),
    15000, 'the team choice');
});

test('a match by touch: joystick, shoot and pass, two fingers at once', async () => {
  await browser.tap(...at.start);
  await waitLog('/Scene 1 loaded/', 30000);
  // The kick-off: skip the walk-out, then hold pass to play it; the shoot button shows
  // once the ball is in open play.
  const redButton = async () => {
    const [r, g, b] = await pixel(at.shoot);
    return r > 150 && r > g + 60 && r > b + 60;
  };
  // Once the kick-off is played no more taps: a tap on the pitch is the floating joystick
  // and one on pass plays the ball away, and the shoot button goes with it.
  const end = Date.now() + 120000;
  for (let played = false; !played;) {
    if (Date.now() > end) throw new Error('the kick-off was never played');
    await browser.tap(...at.skip);
    await sleep(1500);
    await browser.tap(at.pass[0], at.pass[1], 500);
    for (let k = 0; k < 4 && !played; ++k) {
      await sleep(400);
      played = await redButton();
    }
  }
  const live = await picture('web-match.png');
  // Run with the left thumb while the right one shoots, then pass.
  const [sx, sy] = at.stick;
  await browser.touch('touchStart', [{x: sx, y: sy, id: 1}]);
  for (let i = 1; i <= 8; ++i) {
    await browser.touch('touchMove', [{x: sx + 10 * i, y: sy - 4 * i, id: 1}]);
    await sleep(100);
  }
  await browser.touch('touchStart', [{x: sx + 80, y: sy - 32, id: 1}, {x: at.shoot[0], y: at.shoot[1], id: 2}]);
  await sleep(350);
  await browser.touch('touchEnd', [{x: sx + 80, y: sy - 32, id: 1}]);
  await sleep(600);
  await browser.touch('touchEnd', []);
  await browser.tap(at.pass[0], at.pass[1], 200);
  await sleep(1000);
  const later = await picture();
  assert.ok(later.differenceFrom(live) > 4, 'the match moved on under the thumbs');
  assert.doesNotMatch(await log(), /Aborted|RuntimeError/);
  const frames = await browser.eval('Module.elevensFrames');
  assert.ok(frames > 50, `frames were drawn (${frames})`);
});

test('a bot match from the page reaches full time and the result page', {timeout: 900000}, async () => {
  // At device scale 1: software WebGL draws a phone's 2532x1170 pixels too slowly for a
  // whole match at real speed on a small machine.
  await browser.phone({scale: 1});
  const started = Date.now();
  await open(`${base}?seed=5&bot=1&quality=0`);
  await browser.waitFor("document.getElementById('report').textContent.length > 0", 840000, 'the report at full time');
  console.log(`# drawn bot match, seed 5: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  const report = JSON.parse(await browser.eval("document.getElementById('report').textContent"));
  assert.strictEqual(report.seed, 5);
  assert.ok(report.result, 'the report has a result');
  await sleep(3000);
  await browser.eval("document.getElementById('report').hidden = true");
  await browser.phone();
  await sleep(1500);
  await picture('web-result.png');
});

test('a reload after a bot match keeps what was stored', async () => {
  const stored = await browser.eval(`Module.elevensReadFile('${prefsFile}')`);
  assert.match(stored, /\nFTL\t1\t/, 'the first-run choice is stored');
  await sleep(1000);
  await open(base);
  await waitLog('/First menu frame/', 30000);
  assert.strictEqual(await browser.eval(`Module.elevensReadFile('${prefsFile}')`), stored);
  await sleep(1000);
  assert.ok(greenish(await pixel(at.playMatchFill)), 'the main menu, not the first-run panel');
});

test('a headless seeded match writes its report into #report', async () => {
  const started = Date.now();
  await open(`${base}?seed=3&bot=1&headless=1`);
  await browser.waitFor("document.body.dataset.state === 'ended'", 120000, 'the headless match');
  console.log(`# headless match, seed 3, page open to report: ${Date.now() - started} ms`);
  assert.strictEqual(await browser.eval('document.body.dataset.exit'), '0');
  const report = JSON.parse(await browser.eval("document.getElementById('report').textContent"));
  assert.strictEqual(report.seed, 3);
  assert.deepStrictEqual(Object.keys(report.teamAStats).sort(), Object.keys(report.teamBStats).sort());
});
