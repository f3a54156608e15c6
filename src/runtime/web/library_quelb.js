// The functions the C++ backend imports (web_platform.cpp). Each hands over to the page object
// that backend.js makes as Module.page; only the asynchronous wait knows about ASYNCIFY.
mergeInto(LibraryManager.library, {
  quelb_now_ms: function () {
    return performance.now();
  },
  quelb_seconds_since_midnight: function () {
    var now = new Date();
    return (
      now.getHours() * 3600 +
      now.getMinutes() * 60 +
      now.getSeconds() +
      now.getMilliseconds() / 1000
    );
  },
  quelb_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].sleep(timeoutMs, wakeUp);
    });
  },
  quelb_wake: function () {
    Module['page'].wake();
  },
  quelb_present: function (rgba, bytes, top, bottom, text, lit) {
    Module['page'].present(
      HEAPU8.subarray(rgba, rgba + bytes),
      top,
      bottom,
      text ? UTF8ToString(text) : null,
      lit !== 0,
    );
  },
  quelb_audio_open: function (sampleRate) {
    return Module['page'].openAudio(sampleRate) ? 1 : 0;
  },
  quelb_audio_rest: function (rest) {
    Module['page'].restAudio(rest !== 0);
  },
  quelb_audio_pulling: function () {
    return Module['page'].audioPulling() ? 1 : 0;
  },
  // `correct` and `answered` are the score, `soundOn` whether the tune is on; under 0 when the
  // announcement carries none.
  quelb_announce: function (kind, text, correct, answered, soundOn) {
    const facts = {};
    if (correct >= 0) facts.score = { correct, answered };
    if (soundOn >= 0) facts.soundOn = soundOn !== 0;
    Module['page'].announce(UTF8ToString(kind), UTF8ToString(text), facts);
  },
  quelb_input_phase: function (phase) {
    Module['page'].inputPhase(UTF8ToString(phase));
  },
  quelb_input_idle: function () {
    Module['page'].inputIdle();
  },
});
