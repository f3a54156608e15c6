// The functions the page's program imports (page_session.cpp, web_main.cpp). Each hands over to
// the object that main.js passes in as Module.program.
mergeInto(LibraryManager.library, {
  quelb_game_ended: function (correctCount, answeredCount) {
    Module['program'].gameEnded(correctCount, answeredCount);
  },
  // The stored text into `size` bytes at `buffer` (ended by a 0 byte, when it fits); returns the
  // bytes it needs without the 0, or -1 when storage cannot be read.
  quelb_best_scores_load: function (buffer, size) {
    var text = Module['program'].loadBestScores();
    if (text === null) return -1;
    if (size > 0) stringToUTF8(text, buffer, size);
    return lengthBytesUTF8(text);
  },
  quelb_best_scores_store: function (text) {
    return Module['program'].storeBestScores(UTF8ToString(text)) ? 1 : 0;
  },
});
