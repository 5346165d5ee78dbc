// The browser build played as a person does, in Debian's headless Chromium with software
// WebGL 2, on a phone held sideways (844x390 CSS pixels, touch and keys): the first-run
// panel at device scale 3, then at scale 1 (the same layout, quicker to draw in software)
// the menu by keys, touch and pad, LEADERBOARD and ACHIEVEMENT, the profile picture's fetch,
// the card, a team and a formation, a match by joystick, buttons and keys, RESTART and
// HOME, a match a person plays that counts (its counters kept over a reload), a bot match
// to full time and its result page, and a headless seeded match. The two matches played
// to full time run eight times faster than real time (?speed=8), still drawing every frame.
//   node --test tests/web/web-test.js        (scripts/web-test.sh builds and runs it)
// ELEVENS_WEB_DIR names the built page (default build/web); ELEVENS_WEB_SCREENS, when
// set, is where the screenshots of the menu, the card, a match and the result page are
// written (at device scale 3).
'use strict';
const assert = require('assert');
const {spawn} = require('child_process');
const http = require('http');
const path = require('path');
const {test, before, after} = require('node:test');
const {Browser, sleep} = require('./cdp.js');
const {decode, encode} = require('./png.js');

const root = path.resolve(__dirname, '../..');
const pageDir = process.env.ELEVENS_WEB_DIR || path.join(root, 'build/web');
const screens = process.env.ELEVENS_WEB_SCREENS || '';
const port = 8600 + (process.pid % 300);
const picturePort = port + 400;
const base = `http://127.0.0.1:${port}/index.html`;
const prefsFile = '/persist/config/elevens/prefs.txt';
const servicesFile = '/persist/data/elevens/services.txt';
let scale = 3;  // device scale: screenshot pixels per CSS pixel

// Where things are on the 844x390 screen (CSS pixels), read off the game's own pictures.
const at = {
  languageClose: [573, 97], playMatch: [166, 140], playMatchFill: [62, 150], sound: [135, 318],
  panelHeader: [230, 50], achievement: [186, 259], achievementClose: [421, 339], achievementCloseLow: [380, 352], avatar: [668, 42],
  cardHeader: [200, 50], cardClose: [588, 318], start: [732, 348], startFill: [655, 340],
  teamANext: [292, 281], badgeA: [[220, 268], [236, 268], [228, 292]], formationButton: [122, 349],
  formation0: [732, 93], formation1: [732, 139],
  skip: [421, 325], shoot: [782, 328], sprint: [790, 216], pass: [692, 339], stick: [150, 250],
  resume: [360, 140], restart: [360, 194], home: [360, 248],
};

let server, pictures, browser;
let pictureRequests = 0;

const greenish = ([r, g, b]) => g > 90 && g > r + 50 && g > b + 30;
const yellowish = ([r, g, b]) => r > 170 && g > 120 && b < 100 && r > b + 100;
const bluish = ([r, g, b]) => b > 150 && b > r + 60;
const magenta = ([r, g, b]) => r > 180 && b > 180 && g < 90;

async function picture() { return decode(await browser.screenshot()); }
async function pixel(where) {
  return decode(await browser.screenshotOf(where[0], where[1], 1, 1)).at(0, 0);
}
async function setScale(s) {
  scale = s;
  await browser.phone({scale: s});
  await browser.waitFor(`Module.canvas && Module.canvas.width === ${844 * s}`, 5000, 'the canvas to follow the device scale');
  await sleep(600);
}
// With ELEVENS_WEB_SCREENS set, the page at device scale 3 goes into that folder as `name`
// (drawing a phone's 2532x1170 pixels in software is slow, so only then).
async function keep(name) {
  if (!screens) return;
  const was = scale;
  await setScale(3);
  await sleep(1000);
  await browser.screenshot(path.join(screens, name));
  await setScale(was);
}
async function log() { return browser.eval('window.elevensLog.join("\\n")'); }
async function waitLog(pattern, timeoutMs) {
  return browser.waitFor(`window.elevensLog && window.elevensLog.some(l => ${pattern}.test(l))`, timeoutMs,
    `the log line ${pattern}`);
}
async function countLog(pattern) {
  return browser.eval(`window.elevensLog.filter(l => ${pattern}.test(l)).length`);
}
// Waits until the pixel at `where` passes `test`.
async function waitPixel(where, check, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  while (!check(await pixel(where))) {
    if (Date.now() > end) throw new Error('the screen never showed ' + what);
    await sleep(250);
  }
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
async function openMenu(query = '') {
  await open(base + query);
  await waitLog('/First menu frame/', 30000);
  await waitPixel(at.playMatchFill, greenish, 10000, 'the main menu');
}
async function stored(file = prefsFile) { return browser.eval(`Module.elevensReadFile('${file}')`); }
// The stored counters WinCount, LossCount and TotalGoal (0 when not stored yet).
function counters(prefs) {
  const c = {};
  for (const k of ['WinCount', 'LossCount', 'TotalGoal']) {
    const m = new RegExp(`(?:^|\\n)${k}\\t(-?\\d+)\\t`).exec(prefs || '');
    c[k] = m ? Number(m[1]) : 0;
  }
  return c;
}
// Lets the copy to IndexedDB that follows a save finish before the page goes.
async function settle(savesBefore) {
  await browser.waitFor(`Module.elevensSaves > ${savesBefore}`, 10000, 'the save to reach the browser storage');
  await sleep(500);
}

before(async () => {
  server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), pageDir, String(port)], {stdio: 'ignore'});
  // Another site's picture for the profile: a magenta square, readable from the page (CORS).
  const face = encode(64, 64, () => [230, 20, 230]);
  pictures = http.createServer((req, res) => {
    ++pictureRequests;
    if (req.url !== '/face.png') {
      res.writeHead(404, {'Access-Control-Allow-Origin': '*'});
      res.end('no such picture');
      return;
    }
    res.writeHead(200, {'Content-Type': 'image/png', 'Content-Length': face.length, 'Access-Control-Allow-Origin': '*'});
    res.end(face);
  }).listen(picturePort, '127.0.0.1');
  await sleep(500);
  browser = await Browser.launch({port: port + 1000});
  await browser.send('Page.enable');
  await browser.send('Runtime.enable');
  await browser.phone({scale});
  await browser.fakeGamepad();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (pictures) pictures.close();
});

test('the first run on a phone, and a setting kept over a reload', async () => {
  const opened = Date.now();
  await open(base);
  await waitLog('/First menu frame/', 30000);
  console.log(`# page open to the first menu frame: ${Date.now() - opened} ms`);
  assert.strictEqual(await browser.eval('Module.canvas.width'), 844 * 3, 'the canvas follows the device scale');
  assert.strictEqual(await browser.eval('Module.canvas.height'), 390 * 3);
  const start = await log();
  assert.match(start, /WebGL 2\.0/);
  assert.doesNotMatch(start, /was not found|cannot load the font/, 'every font the game draws with is in the page');
  // The first-run language panel covers the menu until it is closed.
  await sleep(1000);
  assert.ok(!greenish(await pixel(at.playMatchFill)), 'the language panel is in front');
  await tapUntil(at.languageClose, async () => greenish(await pixel(at.playMatchFill)), 10000, 'the main menu');
  if (screens) await browser.screenshot(path.join(screens, 'web-menu.png'));
  await setScale(1);
  // A setting changed by touch is stored in the browser's storage and survives a reload.
  const before = await stored();
  const saves = await browser.eval('Module.elevensSaves');
  await browser.tap(...at.sound);
  await browser.waitFor(`/\\nSound\\t/.test(Module.elevensReadFile('${prefsFile}'))`, 10000, 'the sound setting to be saved');
  const changed = await stored();
  assert.notStrictEqual(changed, before);
  await settle(saves);
  await openMenu();
  assert.strictEqual(await stored(), changed);
  assert.match(changed, /\nFTL\t1\t/, 'the first-run choice is stored');
});

test('LEADERBOARD by keys and ACHIEVEMENT by touch sign in the local profile; its picture is fetched', async () => {
  assert.doesNotMatch(await stored(), /\nLogin\t1\t/, 'not signed in yet');
  // Down to PLAY MATCH, down to LEADERBOARD, Enter.
  await browser.key('down');
  await sleep(300);
  await browser.key('down');
  await sleep(300);
  await browser.key('enter');
  await waitPixel(at.panelHeader, greenish, 10000, 'the leaderboard');
  await browser.waitFor(`/\\nLogin\\t1\\t/.test(Module.elevensReadFile('${prefsFile}'))`, 10000, 'the sign-in to be stored');
  assert.ok(await stored(servicesFile), 'the local profile is stored');
  await browser.key('escape');
  await waitPixel(at.panelHeader, (p) => !greenish(p), 5000, 'the leaderboard closed by Escape');
  await browser.tap(...at.achievement);
  await waitPixel(at.panelHeader, greenish, 10000, 'the achievements');
  await tapUntil(at.achievementClose, async () => !greenish(await pixel(at.panelHeader)), 10000, 'the achievements closed');

  // The profile's picture from another site: a missing one is logged, a real one is drawn.
  await openMenu(`?profile-picture=http://127.0.0.1:${picturePort}/missing.png`);
  await waitLog('/Profile picture .*404/', 10000);
  assert.ok(!magenta(await pixel(at.avatar)));
  const requests = pictureRequests;
  await openMenu(`?profile-picture=http://127.0.0.1:${picturePort}/face.png`);
  await waitPixel(at.avatar, magenta, 10000, 'the fetched profile picture');
  assert.strictEqual(pictureRequests, requests + 1, 'one request for the picture');
  assert.match(await stored(servicesFile), /face\.png/, 'the picture address is kept with the profile');

  // A pad: the d-pad down three times to ACHIEVEMENT, A opens it, B closes it.
  await waitLog('/game controller connected/', 5000);
  for (const button of [13, 13, 13]) {
    await browser.pad(button);
    await sleep(300);
  }
  await browser.pad(0);
  await waitPixel(at.achievementCloseLow, greenish, 10000, 'the achievements opened by the pad');
  await browser.pad(1);
  await waitPixel(at.panelHeader, (p) => !greenish(p), 5000, 'the achievements closed by B');
});

test('PLAY MATCH by keys, the card, a team and a formation by touch', async () => {
  await openMenu();
  for (const k of ['down', 'down', 'up', 'enter']) {
    await browser.key(k);
    await sleep(300);
  }
  await waitPixel(at.cardHeader, greenish, 15000, 'the card after PLAY MATCH');
  await keep('web-card.png');
  await sleep(3000);  // CLOSE comes after three seconds; Enter presses it
  const end = Date.now() + 10000;
  while (!greenish(await pixel(at.startFill))) {
    if (Date.now() > end) throw new Error('Enter did not close the card');
    await browser.key('enter');
    await sleep(700);
  }
  // The next team for team A: its badge changes.
  const badge = async () => { const png = await picture(); return at.badgeA.map(([x, y]) => png.at(x * scale, y * scale)); };
  const first = await badge();
  await browser.tap(...at.teamANext);
  await sleep(800);
  const next = await badge();
  assert.ok(first.some((p, i) => Math.abs(p[0] - next[i][0]) + Math.abs(p[1] - next[i][1]) + Math.abs(p[2] - next[i][2]) > 60),
    `team A's badge changed (${JSON.stringify(first)} then ${JSON.stringify(next)})`);
  await browser.tap(...at.formationButton);
  await waitPixel(at.formation0, yellowish, 5000, 'the formation view with 4-4-2 chosen');
  await browser.tap(...at.formation1);
  await waitPixel(at.formation1, yellowish, 5000, 'the second formation chosen');
  assert.ok(!yellowish(await pixel(at.formation0)));
  await browser.tap(...at.start);
  await waitLog('/Scene 1 loaded/', 30000);
  const line = (await log()).split('\n').find((l) => /Scene 1 loaded/.test(l));
  const m = /: (.+) v (.+), formation (\d+)$/.exec(line);
  assert.ok(m, line);
  assert.notStrictEqual(m[1], 'Riverside', 'the team chosen plays, not the first one');
  assert.strictEqual(m[2], 'Westfield');
  assert.strictEqual(m[3], '1', 'the formation chosen plays');
});

test('a match by touch and keys, then RESTART and HOME from the pause panel', async () => {
  const t0 = Date.now();
  const mark = (what) => console.log(`# ${what}: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  // The kick-off: skip the walk-out, then hold pass to play it (when it is ours); the
  // sprint button shows once the ball is in open play, whoever has it.
  const inPlay = async () => {
    const [r, g, b] = await pixel(at.sprint);
    return r > 170 && g > 90 && g < 190 && b < 80;
  };
  // Once the kick-off is played no more taps: a tap on the pitch is the floating joystick
  // and one on pass plays the ball away.
  const end = Date.now() + 240000;
  for (let played = false; !played;) {
    if (Date.now() > end) throw new Error('the kick-off was never played');
    await browser.tap(...at.skip);
    await sleep(1500);
    await browser.tap(at.pass[0], at.pass[1], 500);
    for (let k = 0; k < 4 && !played; ++k) {
      await sleep(400);
      played = await inPlay();
    }
  }
  mark('kick-off played');
  await keep('web-match.png');
  const live = await picture();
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
  // The keyboard: run right and up with a sprint, shoot, pass. What they do depends on
  // where play has gone (a restart may be waiting), so the checks below are on what keys
  // always do: Escape pauses, Enter resumes, P pauses, arrows and Enter choose RESTART.
  await browser.keyDown('shift');
  await browser.keyDown('right');
  await browser.key('w', 600);
  await browser.keyUp('right');
  await browser.keyUp('shift');
  await browser.key('space', 300);
  await browser.key('j', 100);
  assert.doesNotMatch(await log(), /Aborted|RuntimeError/);
  const frames = await browser.eval('Module.elevensFrames');
  assert.ok(frames > 50, `frames were drawn (${frames})`);
  mark('touch and keys');

  const paused = async () => bluish(await pixel(at.resume)) && bluish(await pixel(at.restart)) && bluish(await pixel(at.home));
  const waitPaused = async (what) => {
    const until = Date.now() + 5000;
    while (!(await paused())) {
      if (Date.now() > until) throw new Error('no pause panel after ' + what);
      await sleep(200);
    }
  };
  await browser.key('escape');
  await waitPaused('Escape');
  await browser.key('enter');  // RESUME has the focus
  await waitPixel(at.restart, (p) => !bluish(p), 5000, 'play resumed by Enter');
  // P pauses; down to RESTART, Enter: the match scene is built again.
  const matches = await countLog('/Scene 1 loaded/');
  await browser.key('p');
  await waitPaused('P');
  await browser.key('down');
  await sleep(300);
  await browser.key('enter');
  await browser.waitFor(`window.elevensLog.filter(l => /Scene 1 loaded/.test(l)).length > ${matches}`, 15000, 'the restart');
  mark('restart');
  // Paused again, then HOME by touch: back to the menu.
  await sleep(1500);
  await browser.key('escape');
  await waitPaused('Escape in the restarted match');
  await tapUntil(at.home, async () => (await countLog('/Scene 0 loaded/')) > 0, 10000, 'the menu after HOME');
  await waitPixel(at.playMatchFill, greenish, 10000, 'the main menu after HOME');
  mark('home');
});

test('a match a person plays counts, and a reload keeps its counters', {timeout: 300000}, async () => {
  const saves = await browser.eval('Module.elevensSaves');
  const before = counters(await stored());
  // Straight into a match (report=1), eight times faster than real time; the person passes,
  // throws in and presses the half-time panel's button with keys until full time.
  const started = Date.now();
  await open(`${base}?report=1&speed=8&ads-off=1`);
  const reportFile = '/tmp/elevens-report.json';
  while (!(await browser.eval(`Module.elevensReadFile('${reportFile}') !== null`))) {
    if (Date.now() - started > 240000) throw new Error('the match never reached full time');
    for (const k of ['j', 't', 'enter']) await browser.key(k, 40);
    await sleep(300);
  }
  console.log(`# a person's match at 8 times real speed: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  const report = JSON.parse(await stored(reportFile));
  assert.ok(['win', 'loss', 'tie'].includes(report.result), report.result);
  const [a, b] = report.score;
  assert.deepStrictEqual(report.countersBefore, before, 'the match started from the stored counters');
  const want = {WinCount: before.WinCount + (a > b ? 1 : 0), LossCount: before.LossCount + (a < b ? 1 : 0),
    TotalGoal: Math.max(before.TotalGoal, a)};
  assert.deepStrictEqual(report.countersAfter, want, `the counters after ${a}-${b}`);
  // A 0-0 tie changes no counter; any other result stores at least one.
  const end = Date.now() + 5000;
  while (JSON.stringify(counters(await stored())) !== JSON.stringify(want) && Date.now() < end) await sleep(200);
  assert.deepStrictEqual(counters(await stored()), want, 'the counters are stored');
  if (JSON.stringify(want) !== JSON.stringify(before)) await settle(saves);
  await openMenu();
  assert.deepStrictEqual(counters(await stored()), want, 'the counters survive a reload');
});

test('a bot match from the page reaches full time and the result page, and stores nothing', {timeout: 300000}, async () => {
  const kept = await stored();
  const started = Date.now();
  await open(`${base}?seed=5&bot=1&quality=0&speed=8`);
  await browser.waitFor("document.getElementById('report').textContent.length > 0", 240000, 'the report at full time');
  console.log(`# drawn bot match, seed 5, at 8 times real speed: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  const report = JSON.parse(await browser.eval("document.getElementById('report').textContent"));
  assert.strictEqual(report.seed, 5);
  assert.ok(['win', 'loss', 'tie'].includes(report.result), report.result);
  await browser.eval("document.getElementById('report').hidden = true");
  await keep('web-result.png');
  // A match the bot played counts for nobody: the stored data is as it was, and a reload
  // opens the menu, not the first-run panel.
  assert.strictEqual(await stored(), kept);
  await openMenu();
  assert.strictEqual(await stored(), kept);
});

test('a headless seeded match writes its report into #report', async () => {
  const started = Date.now();
  await open(`${base}?seed=3&bot=1&headless=1`);
  await browser.waitFor("document.body.dataset.state === 'ended'", 120000, 'the headless match');
  console.log(`# headless match, seed 3, page open to report: ${Date.now() - started} ms`);
  assert.strictEqual(await browser.eval('document.body.dataset.exit'), '0');
  const report = JSON.parse(await browser.eval("document.getElementById('report').textContent"));
  assert.strictEqual(report.seed, 3);
  assert.ok(['win', 'loss', 'tie'].includes(report.result), report.result);
  assert.deepStrictEqual(Object.keys(report.teamAStats).sort(), Object.keys(report.teamBStats).sort());
});
