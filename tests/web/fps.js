// Frames per second of a drawn bot match in headless Chromium (software WebGL), for each
// graphics level, at 1280x720 and on a phone held sideways (844x390 at device scale 3).
//   node tests/web/fps.js        (ELEVENS_WEB_DIR names the built page, default build/web)
'use strict';
const {spawn} = require('child_process');
const path = require('path');
const {Browser, sleep} = require('./cdp.js');

const root = path.resolve(__dirname, '../..');
const pageDir = process.env.ELEVENS_WEB_DIR || path.join(root, 'build/web');
const port = 8970;

(async () => {
  const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), pageDir, String(port)], {stdio: 'ignore'});
  await sleep(500);
  const b = await Browser.launch({port: port + 1});
  await b.send('Page.enable');
  await b.send('Runtime.enable');
  const screens = [['1280x720', {width: 1280, height: 720, scale: 1}], ['844x390@3', {width: 844, height: 390, scale: 3}]];
  for (const [name, screen] of screens) {
    await b.phone(screen);
    for (const q of [0, 1, 2]) {
      await b.send('Page.navigate', {url: `http://127.0.0.1:${port}/index.html?seed=3&bot=1&quality=${q}`});
      await b.waitFor("document.body && document.body.dataset.state === 'running'", 30000);
      await sleep(6000);  // past the walk-out, into play
      const f0 = await b.eval('Module.elevensFrames'), t0 = Date.now();
      await sleep(8000);
      const f1 = await b.eval('Module.elevensFrames');
      console.log(`${name} quality ${q}: ${((f1 - f0) * 1000 / (Date.now() - t0)).toFixed(1)} fps`);
    }
  }
  await b.close();
  server.kill();
})().catch((e) => { console.error(e); process.exit(1); });
