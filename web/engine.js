// The engine's browser side, linked into elevens.js: picture downloads with the
// browser's fetch. The transfer follows the desktop's limits: http and https only (also
// where redirects end), a time-out for the answer and one for the whole transfer, and a
// size cap checked while the body streams in.
mergeInto(LibraryManager.library, {
  $elevensFetches: {jobs: {}, next: 0},
  $elevensString__deps: ['malloc'],
  $elevensString: function(s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },

  elevens_fetch_start__deps: ['$elevensFetches'],
  elevens_fetch_start: function(urlPtr, connectMs, totalMs, maxBytes) {
    var id = ++elevensFetches.next;
    var job = {done: false, status: 0, error: '', url: '', body: null, why: '', ctrl: new AbortController()};
    elevensFetches.jobs[id] = job;
    var address = UTF8ToString(urlPtr);
    var finish = function(error) {
      if (job.done) return;
      job.done = true;
      job.error = error;
      if (error) job.body = null;
      clearTimeout(job.answerTimer);
      clearTimeout(job.totalTimer);
    };
    var giveUp = function(why) {
      job.why = why;
      job.ctrl.abort();
      finish(why);
    };
    var tooLarge = 'the answer is larger than ' + maxBytes + ' bytes';
    job.answerTimer = setTimeout(function() { giveUp('no answer within ' + connectMs + ' ms'); }, connectMs);
    job.totalTimer = setTimeout(function() { giveUp('the transfer took longer than ' + totalMs + ' ms'); }, totalMs);
    fetch(address, {signal: job.ctrl.signal, redirect: 'follow', credentials: 'omit'}).then(function(response) {
      clearTimeout(job.answerTimer);
      job.status = response.status;
      job.url = response.url || address;
      if (!/^https?:/i.test(job.url)) return giveUp('only http and https addresses are fetched');
      var declared = Number(response.headers.get('content-length') || 0);
      if (declared > maxBytes) return giveUp(tooLarge);
      if (!response.body) {
        return response.arrayBuffer().then(function(b) {
          if (b.byteLength > maxBytes) return giveUp(tooLarge);
          job.body = new Uint8Array(b);
          finish(response.status >= 400 ? 'HTTP error ' + response.status : '');
        });
      }
      var reader = response.body.getReader();
      var parts = [];
      var size = 0;
      var pump = function() {
        return reader.read().then(function(step) {
          if (job.done) return;
          if (step.done) {
            var body = new Uint8Array(size);
            var at = 0;
            parts.forEach(function(p) { body.set(p, at); at += p.length; });
            job.body = body;
            finish(response.status >= 400 ? 'HTTP error ' + response.status : '');
            return;
          }
          size += step.value.length;
          if (size > maxBytes) return giveUp(tooLarge);
          parts.push(step.value);
          return pump();
        });
      };
      return pump();
    }).catch(function(e) {
      finish(job.why || String((e && e.message) || e));
    });
    return id;
  },

  elevens_fetch_done__deps: ['$elevensFetches'],
  elevens_fetch_done: function(id) {
    var job = elevensFetches.jobs[id];
    return job && job.done ? 1 : 0;
  },
  elevens_fetch_status__deps: ['$elevensFetches'],
  elevens_fetch_status: function(id) {
    var job = elevensFetches.jobs[id];
    return job ? job.status : 0;
  },
  elevens_fetch_error__deps: ['$elevensFetches', '$elevensString'],
  elevens_fetch_error: function(id) {
    var job = elevensFetches.jobs[id];
    return elevensString(job ? job.error : 'unknown request');
  },
  elevens_fetch_url__deps: ['$elevensFetches', '$elevensString'],
  elevens_fetch_url: function(id) {
    var job = elevensFetches.jobs[id];
    return elevensString(job ? job.url : '');
  },
  elevens_fetch_size__deps: ['$elevensFetches'],
  elevens_fetch_size: function(id) {
    var job = elevensFetches.jobs[id];
    return job && job.body ? job.body.length : 0;
  },
  elevens_fetch_copy__deps: ['$elevensFetches'],
  elevens_fetch_copy: function(id, into) {
    var job = elevensFetches.jobs[id];
    if (job && job.body) HEAPU8.set(job.body, into);
  },
  elevens_fetch_forget__deps: ['$elevensFetches'],
  elevens_fetch_forget: function(id) {
    delete elevensFetches.jobs[id];
  },
  elevens_fetch_cancel__deps: ['$elevensFetches'],
  elevens_fetch_cancel: function(id) {
    var job = elevensFetches.jobs[id];
    if (!job || job.done) return;
    job.why = 'cancelled';
    job.ctrl.abort();
    job.done = true;
    job.error = 'cancelled';
  },
  elevens_fetch_running__deps: ['$elevensFetches'],
  elevens_fetch_running: function() {
    var n = 0;
    for (var k in elevensFetches.jobs) if (!elevensFetches.jobs[k].done) ++n;
    return n;
  },
});
