// A small DevTools-protocol client for the browser tests: starts Debian's chromium
// headless with its software WebGL, opens one page and sends commands to it.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
// Debian's node-ws, also when another node comes first on PATH.
const WebSocket = (() => { try { return require('ws'); } catch (e) { return require('/usr/share/nodejs/ws'); } })();

function getJson(port, route) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port, path: route}, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => { try { resolve(JSON.parse(body)); } catch (e) { reject(e); } });
    }).on('error', reject);
  });
}
// Key names: the DOM's key, its code and the virtual key code.
const kKeys = {
  up: ['ArrowUp', 'ArrowUp', 38], down: ['ArrowDown', 'ArrowDown', 40], left: ['ArrowLeft', 'ArrowLeft', 37],
  right: ['ArrowRight', 'ArrowRight', 39], enter: ['Enter', 'Enter', 13], escape: ['Escape', 'Escape', 27],
  space: [' ', 'Space', 32], shift: ['Shift', 'ShiftLeft', 16], j: ['j', 'KeyJ', 74], t: ['t', 'KeyT', 84],
  d: ['d', 'KeyD', 68], w: ['w', 'KeyW', 87], p: ['p', 'KeyP', 80], q: ['q', 'KeyQ', 81], e: ['e', 'KeyE', 69],
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Browser {
  static async launch({port = 9333, width = 844, height = 390} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'elevens-chromium-'));
    const args = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required', `--remote-debugging-port=${port}`,
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`, '--no-first-run', '--disable-extensions',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding', 'about:blank'];
    // A process group of its own, so closing (or this program ending) ends every helper
    // process Chromium started, its GPU process too.
    const proc = spawn(process.env.CHROMIUM || 'chromium', args, {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
    const endGroup = () => { try { process.kill(-proc.pid, 'SIGKILL'); } catch (e) { /* gone */ } };
    process.on('exit', endGroup);
    for (const sig of ['SIGINT', 'SIGTERM']) process.once(sig, () => { endGroup(); process.exit(1); });
    let stderr = '';
    proc.stderr.on('data', (d) => { stderr += d; });
    let target = null;
    for (let i = 0; i < 100 && !target; ++i) {
      await sleep(100);
      try {
        const list = await getJson(port, '/json/list');
        target = list.find((t) => t.type === 'page');
      } catch (e) { /* not up yet */ }
    }
    if (!target) {
      endGroup();
      throw new Error('chromium did not start: ' + stderr.slice(-2000));
    }
    const b = new Browser(proc, profile);
    await b.connect(target.webSocketDebuggerUrl);
    return b;
  }
  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
  }
  connect(url) {
    return new Promise((resolve, reject) => {
      this.ws = new WebSocket(url, {perMessageDeflate: false, maxPayload: 512 * 1024 * 1024});
      this.ws.on('open', resolve);
      this.ws.on('error', reject);
      this.ws.on('message', (data) => {
        const m = JSON.parse(data);
        if (m.id && this.pending.has(m.id)) {
          const {resolve: ok, reject: bad} = this.pending.get(m.id);
          this.pending.delete(m.id);
          if (m.error) bad(new Error(JSON.stringify(m.error))); else ok(m.result);
        } else if (m.method) {
          for (const l of this.listeners) l(m);
        }
      });
    });
  }
  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({id, method, params}));
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject}));
  }
  on(listener) { this.listeners.push(listener); }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error('page: ' + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  // Waits until `expression` is truthy in the page; returns its value.
  async waitFor(expression, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let v = null;
      try { v = await this.eval(expression); } catch (e) { /* page between loads */ }
      if (v) return v;
      if (Date.now() > end) throw new Error('timed out waiting for ' + (what || expression));
      await sleep(100);
    }
  }
  // A PNG of the page; written to `file` when given.
  async screenshot(file) {
    const r = await this.send('Page.captureScreenshot', {format: 'png'});
    const png = Buffer.from(r.data, 'base64');
    if (file) fs.writeFileSync(file, png);
    return png;
  }
  // The PNG of a small part of the page (CSS pixels): much quicker than the whole page
  // at a high device scale.
  async screenshotOf(x, y, width, height) {
    const r = await this.send('Page.captureScreenshot', {format: 'png', clip: {x, y, width, height, scale: 1}});
    return Buffer.from(r.data, 'base64');
  }
  // Touch points: [{x, y, id}], CSS pixels; an empty list lifts every finger.
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  }
  async tap(x, y, holdMs = 80) {
    await this.touch('touchStart', [{x, y, id: 1}]);
    await sleep(holdMs);
    await this.touch('touchEnd', []);
  }
  // A key pressed and let go, as the page sees it: `key` is a name from kKeys.
  async key(name, holdMs = 60) {
    const k = kKeys[name];
    if (!k) throw new Error('no key ' + name);
    const e = {key: k[0], code: k[1], windowsVirtualKeyCode: k[2], nativeVirtualKeyCode: k[2]};
    await this.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...e});
    await sleep(holdMs);
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', ...e});
  }
  keyDown(name) { const k = kKeys[name]; return this.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: k[0], code: k[1], windowsVirtualKeyCode: k[2], nativeVirtualKeyCode: k[2]}); }
  keyUp(name) { const k = kKeys[name]; return this.send('Input.dispatchKeyEvent', {type: 'keyUp', key: k[0], code: k[1], windowsVirtualKeyCode: k[2], nativeVirtualKeyCode: k[2]}); }
  // A gamepad with the standard layout, for pages opened from now on: the browser's
  // gamepad list holds it, and pad(button) presses one of its buttons (0 A, 1 B, 12 to 15
  // the d-pad up, down, left, right).
  async fakeGamepad() {
    await this.send('Page.addScriptToEvaluateOnNewDocument', {source: `(() => {
      const pad = {id: 'Test pad (standard)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
        axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
      navigator.getGamepads = () => [pad];
      window.elevensTestPad = {
        connect() { const e = new Event('gamepadconnected'); e.gamepad = pad; window.dispatchEvent(e); },
        set(button, down) {
          pad.buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
          pad.timestamp += 1;
        },
      };
    })();`});
  }
  async pad(button, holdMs = 120) {
    await this.eval(`window.elevensTestPad.set(${button}, true)`);
    await sleep(holdMs);
    await this.eval(`window.elevensTestPad.set(${button}, false)`);
  }
  async phone({width = 844, height = 390, scale = 3} = {}) {
    await this.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: scale, mobile: true,
      screenOrientation: {type: 'landscapePrimary', angle: 90}});
    await this.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  }
  async close() {
    try { this.ws.close(); } catch (e) { /* gone */ }
    try { process.kill(-this.proc.pid, 'SIGTERM'); } catch (e) { /* gone */ }
    await sleep(300);
    try { process.kill(-this.proc.pid, 'SIGKILL'); } catch (e) { /* gone */ }
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}
module.exports = {Browser, sleep};
