// The page around the game: the address's options become the program's command line,
// a loading bar while the data downloads, a message when WebGL 2 is missing, the
// landscape prompt, full screen, sound after the first touch or key (as browsers
// require) and the match report of a seeded run in #report.
(function() {
  'use strict';
  var query = new URLSearchParams(location.search);
  var reportFile = '/tmp/elevens-report.json';
  var headless = query.get('headless') === '1';
  var log = [];
  window.elevensLog = log;  // the game's own log lines, for tests and the curious
  var echo = query.get('log') === '1';

  // The address's options, as on the desktop's command line: ?seed=7&bot=1&headless=1.
  function commandLine() {
    var args = [];
    if (headless) args.push('--headless');
    // Headless, the bot always plays, and the game refuses --bot there.
    if (query.get('bot') === '1' && !headless) args.push('--bot');
    [['seed', '--seed'], ['quality', '--quality'], ['difficulty', '--difficulty'], ['team-a', '--team-a'],
     ['team-b', '--team-b'], ['formation', '--formation'], ['frames', '--frames'], ['menu', '--menu'],
     ['profile-name', '--profile-name'], ['profile-picture', '--profile-picture'], ['speed', '--speed']].forEach(function(p) {
      var v = query.get(p[0]);
      if (v !== null && v !== '') args.push(p[1], v);
    });
    if (query.get('ads-off') === '1') args.push('--ads-off');
    if (query.get('trace') === '1') args.push('--trace');
    // A seeded match the bot plays reports itself; report=1 asks it of a person's match too
    // (which then starts at once, without the menu).
    if ((query.has('seed') && (headless || query.get('bot') === '1')) || query.get('report') === '1') {
      args.push('--report', reportFile);
    }
    return args;
  }

  function show(id, on) { document.getElementById(id).hidden = !on; }
  function fail(text) {
    document.getElementById('failed-text').textContent = text;
    show('failed', true);
    show('loading', false);
  }

  if (headless) document.body.classList.add('headless');
  var probe = document.createElement('canvas');
  if (!headless && !probe.getContext('webgl2')) {
    show('loading', false);
    show('nowebgl', true);
    document.body.dataset.state = 'no-webgl2';
    return;
  }
  if (!headless) document.getElementById('turn').classList.add('active');

  var fill = document.getElementById('loading-fill');
  var text = document.getElementById('loading-text');
  function progress(fraction, label) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (label) text.textContent = label;
  }

  var env = {};
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: commandLine(),
    print: function(line) { log.push(line); if (echo) console.log(line); },
    printErr: function(line) { log.push(line); if (echo) console.warn(line); },
    // "Downloading data... (loaded/total)" while the packed fonts arrive.
    setStatus: function(status) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(status || '');
      if (m) progress(0.2 + 0.7 * Number(m[1]) / Number(m[2]), 'Loading the game data…');
      else if (status) text.textContent = status;
    },
    monitorRunDependencies: function(left) {
      if (left === 0) progress(1, 'Starting…');
    },
    onRuntimeInitialized: function() {
      show('loading', false);
      document.body.dataset.state = headless ? 'playing-headless' : 'running';
      // A drawn match writes its report at full time and goes on to the result page.
      if (!headless && Module.arguments.indexOf('--report') >= 0) {
        var poll = setInterval(function() {
          var report = Module.elevensReadFile(reportFile);
          if (report === null) return;
          document.getElementById('report').textContent = report;
          clearInterval(poll);
        }, 500);
      }
    },
    // The program's last word, with its exit status (the browser may keep the runtime
    // alive after main, so exit callbacks are not relied on).
    elevensEnded: function(code) {
      var report = Module.elevensReadFile(reportFile);
      if (report !== null) document.getElementById('report').textContent = report;
      document.body.dataset.exit = String(code);
      document.body.dataset.state = 'ended';
      // The menu's quit button ends the program; a page cannot close its tab.
      if (!headless) fail(code === 0 ? 'Elevens has closed. Reload the page to play again.' : 'Elevens stopped (' + code + '). Reload the page to play again.');
    },
    onAbort: function(what) { fail('Elevens stopped: ' + what); },
    preRun: [function() {
      // The game's debug log goes to the page's log (and, with ?log=1, the console).
      ENV.ELEVENS_LOG = '1';
      Object.keys(env).forEach(function(k) { ENV[k] = env[k]; });
    }],
  };

  // Browsers start sound only after a gesture: resume SDL's audio on the first one.
  function wakeSound() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function(t) { window.removeEventListener(t, wakeSound, true); });
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function(t) { window.addEventListener(t, wakeSound, true); });

  // Full screen, then landscape where the phone lets the page lock it.
  var button = document.getElementById('fullscreen');
  var canFull = document.documentElement.requestFullscreen || document.documentElement.webkitRequestFullscreen;
  if (canFull && !headless) {
    show('fullscreen', true);
    button.addEventListener('click', function() {
      var el = document.documentElement;
      if (document.fullscreenElement || document.webkitFullscreenElement) {
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
        return;
      }
      var p = (el.requestFullscreen || el.webkitRequestFullscreen).call(el);
      if (p && p.then) p.then(function() {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
      }).catch(function() {});
    });
  }
  // A new device pixel ratio (the page zoomed, the window moved to another screen, a
  // phone's display setting) may come without a resize event: pass it on as one, so the
  // canvas keeps one pixel per device pixel. (Media-query events do not come for every
  // such change, so the ratio is looked at twice a second.)
  var ratio = window.devicePixelRatio;
  setInterval(function() {
    if (window.devicePixelRatio === ratio) return;
    ratio = window.devicePixelRatio;
    window.dispatchEvent(new Event('resize'));
  }, 500);

  // A tap on the page keeps the keyboard with the game.
  Module.canvas.addEventListener('pointerdown', function() { Module.canvas.focus(); });

  progress(0.05, 'Loading the game…');
  var script = document.createElement('script');
  script.src = 'elevens.js';
  script.onerror = function() { fail('The game could not be loaded. Check the connection and reload the page.'); };
  document.body.appendChild(script);
})();
