// Reports a simulation to the learning management system (LMS) that opened
// its page, through the SCORM 1.2 API object the system provides: the score
// of the movie's questions, passed or failed against the pass mark, completed
// for a movie without questions, and the time spent. Without an LMS the page
// plays as any other. The script element carries the export's options:
// data-pass-mark (percent), data-completed-at-end ("1" or "0") and
// data-questions (how many boxes score).
(function () {
  var element = document.currentScript;
  function option(name, fallback) {
    var value = element ? parseInt(element.getAttribute(name), 10) : NaN;
    return isNaN(value) ? fallback : value;
  }
  var passMark = Math.min(100, Math.max(0, option('data-pass-mark', 80)));
  var completedAtEnd = option('data-completed-at-end', 1) !== 0;
  var questions = Math.max(0, option('data-questions', 0));

  // What the page and its tests can read: the API found, the calls that
  // failed with the system's error code and text, the counts.
  var scorm = window.vidlomarScorm = {
    api: null, started: false, finished: false, errors: [],
    correct: 0, incorrect: 0, attempts: 0, scored: false
  };
  var startedAt = new Date().getTime();

  // The standard search: this window and its parents, then the window that
  // opened it and its parents. A parent of another origin cannot be read.
  function searchFrom(win) {
    for (var hops = 0; win && hops < 500; ++hops) {
      try {
        if (win.API) return win.API;
      } catch (e) {
        return null;
      }
      if (!win.parent || win.parent === win) return null;
      win = win.parent;
    }
    return null;
  }
  function findApi() {
    var api = searchFrom(window);
    if (!api && window.opener) {
      try {
        api = searchFrom(window.opener);
      } catch (e) {
        api = null;
      }
    }
    return api;
  }

  function noteError(call) {
    var code = '';
    var text = '';
    try {
      code = String(scorm.api.LMSGetLastError());
      text = String(scorm.api.LMSGetErrorString(code));
    } catch (e) {
      text = String(e);
    }
    scorm.errors.push({call: call, code: code, text: text});
    if (window.console) console.warn('[scorm] ' + call + ' failed: ' + code + ' ' + text);
  }
  // One API call; a call that throws or answers other than "true" is noted
  // and the movie goes on.
  function call(name, args, label) {
    var result;
    try {
      result = String(scorm.api[name].apply(scorm.api, args));
    } catch (e) {
      result = 'false';
    }
    if (result !== 'true') noteError(label || name);
    return result === 'true';
  }
  function setValue(element, value) {
    return call('LMSSetValue', [element, String(value)], 'LMSSetValue ' + element);
  }

  function two(n) {
    return (n < 10 ? '0' : '') + n;
  }
  // CMITimespan: HHHH:MM:SS.SS, hours of two to four digits.
  function sessionTime(ms) {
    var centis = Math.min(Math.floor(ms / 10), 9999 * 360000 + 359999);
    var hours = Math.floor(centis / 360000);
    var minutes = Math.floor(centis / 6000) % 60;
    var seconds = Math.floor(centis / 100) % 60;
    return two(hours) + ':' + two(minutes) + ':' + two(seconds) + '.' + two(centis % 100);
  }
  scorm.sessionTime = sessionTime;

  // The percentage of the questions answered right; questions the movie
  // never reached count as not answered right.
  function percent() {
    var asked = Math.max(questions, scorm.correct + scorm.incorrect);
    return asked > 0 ? Math.round(100 * scorm.correct / asked) : 0;
  }

  function start() {
    scorm.api = findApi();
    if (!scorm.api) return;
    if (!call('LMSInitialize', [''])) {
      scorm.api = null;  // the system refused the session: play on alone
      return;
    }
    scorm.started = true;
    var status = '';
    try {
      status = String(scorm.api.LMSGetValue('cmi.core.lesson_status'));
    } catch (e) {
      status = '';
    }
    if (status === '' || status === 'not attempted') setValue('cmi.core.lesson_status', 'incomplete');
  }

  function reportScore() {
    if (!scorm.started || scorm.finished) return;
    setValue('cmi.core.score.min', 0);
    setValue('cmi.core.score.max', 100);
    setValue('cmi.core.score.raw', percent());
  }

  function finish(reachedEnd) {
    if (!scorm.started || scorm.finished) return;
    if (reachedEnd) {
      if (scorm.scored || questions > 0) {
        reportScore();
        setValue('cmi.core.lesson_status', percent() >= passMark ? 'passed' : 'failed');
      } else if (completedAtEnd) {
        setValue('cmi.core.lesson_status', 'completed');
      }
    }
    setValue('cmi.core.session_time', sessionTime(new Date().getTime() - startedAt));
    call('LMSCommit', ['']);
    scorm.finished = true;
    call('LMSFinish', ['']);
  }

  function command(name, args) {
    name = String(name);
    if (name === 'correct' || name === 'incorrect' || name === 'attempts') {
      scorm[name] = parseInt(args, 10) || 0;
      scorm.scored = true;
      if (name !== 'attempts') reportScore();
    } else if (name === 'vidlomar_end') {
      finish(true);
    }
  }

  // Wraps the page's own handler, which the movie's script block defined
  // before this script.
  var pageHandler = window.vidlomar_DoFSCommand;
  window.vidlomar_DoFSCommand = function (name, args) {
    try {
      command(name, args);
    } catch (e) {
      if (window.console) console.warn('[scorm] ' + e);
    }
    if (typeof pageHandler === 'function') return pageHandler(name, args);
  };

  // Leaving the page before the end keeps the score so far and the time.
  function leave() {
    finish(false);
  }
  window.addEventListener('pagehide', leave);
  window.addEventListener('beforeunload', leave);

  start();
})();
