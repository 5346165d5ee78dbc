// Runs inside elevens.js before main: the saved folders live in the browser's IndexedDB.
// /persist is read back before the game starts; after each complete file replacement the
// engine calls Module.elevensPersist, which copies the folder out in one IndexedDB
// transaction (so a closed tab keeps the old or the new copy), again if a save came
// during a copy.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  ENV.XDG_CONFIG_HOME = '/persist/config';
  ENV.XDG_DATA_HOME = '/persist/data';
  ENV.XDG_STATE_HOME = '/tmp/state';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('elevens-storage');
  FS.syncfs(true, function(error) {
    if (error) console.log('elevens: the saved data could not be read: ' + error);
    removeRunDependency('elevens-storage');
  });
});
(function() {
  var copying = false, again = false;
  Module.elevensSaves = 0;
  Module.elevensPersist = function() {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function(error) {
      copying = false;
      if (error) console.log('elevens: saving to the browser failed: ' + error);
      else Module.elevensSaves++;
      if (again) { again = false; Module.elevensPersist(); }
    });
  };
  Module.elevensReadFile = function(path) {
    try { return FS.readFile(path, {encoding: 'utf8'}); } catch (e) { return null; }
  };
})();
