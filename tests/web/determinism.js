// Plays seeded headless matches in the page and natively and compares the reports
// (wall time aside). Prints how many agree and each one that does not.
//   node tests/web/determinism.js NATIVE_ELEVENS FIRST_SEED COUNT
// ELEVENS_WEB_DIR names the built page (default build/web).
'use strict';
const {execFileSync, spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser, sleep} = require('./cdp.js');

const root = path.resolve(__dirname, '../..');
const [nativeBin, first = '1', count = '50'] = process.argv.slice(2);
const pageDir = process.env.ELEVENS_WEB_DIR || path.join(root, 'build/web');
const port = 8950;

function strip(report) {
  const r = JSON.parse(report);
  delete r.wallSeconds;
  delete r.countersBefore;  // the page keeps its counters between runs; each native run starts afresh
  delete r.countersAfter;
  return JSON.stringify(r);
}

(async () => {
  const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), pageDir, String(port)], {stdio: 'ignore'});
  await sleep(500);
  const b = await Browser.launch({port: port + 1});
  await b.send('Page.enable');
  await b.send('Runtime.enable');
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'elevens-det-'));
  let agree = 0, webWall = 0, nativeWall = 0;
  const differ = [];
  for (let seed = Number(first); seed < Number(first) + Number(count); ++seed) {
    await b.send('Page.navigate', {url: `http://127.0.0.1:${port}/index.html?seed=${seed}&bot=1&headless=1`});
    await b.waitFor("document.body && document.body.dataset.state === 'ended'", 120000, `seed ${seed} in the page`);
    const web = await b.eval("document.getElementById('report').textContent");
    const file = path.join(tmp, `${seed}.json`);
    execFileSync(nativeBin, ['--headless', '--seed', String(seed), '--report', file, '--config-dir', path.join(tmp, 'c' + seed),
      '--data-dir', path.join(tmp, 'd' + seed)], {stdio: 'ignore', env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
    const native = fs.readFileSync(file, 'utf8');
    webWall += JSON.parse(web).wallSeconds || 0;
    nativeWall += JSON.parse(native).wallSeconds || 0;
    if (strip(web) === strip(native)) ++agree;
    else differ.push(`${seed}: web ${JSON.parse(web).score} native ${JSON.parse(native).score}`);
  }
  console.log(`${agree} of ${count} seeds agree; headless wall time: web ${webWall.toFixed(2)} s, native ${nativeWall.toFixed(2)} s`);
  for (const d of differ) console.log('differs: ' + d);
  await b.close();
  server.kill();
  fs.rmSync(tmp, {recursive: true, force: true});
})().catch((e) => { console.error(e); process.exit(1); });
