// The main program: start-up, the question loop and the four event handlers, over the game state
// that the procedures of the other subsystems read and update in place.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/best_scores.h"
#include "packs/pack_settings.h"
#include "questions/question_bank.h"
#include "questions/records.h"
#include "runtime/runtime.h"
#include "screen/score_panel.h"
#include "title/title_sequence.h"

namespace quelb::game {

// The background tune: octave 2, tempo 60, sixteenth notes; one pass queues 36 entries.
inline constexpr const char* kTuneScript =
    "o2 t60 mb l16 cccc p4 <cd#c#e p4 >cccc p4 cd#c#e p4 cc<cc>d#d#<d#d#>c#c#<c#c#>ee<ee";

// The pairs (modifier flags, scan code) of the two user-defined hot keys.
inline constexpr runtime::HotKeyDefinition kQuitKeyDefinition{runtime::modifier::kCtrl,
                                                              runtime::scan::kEsc};
inline constexpr runtime::HotKeyDefinition kSoundKeyDefinition{runtime::modifier::kShift,
                                                               runtime::scan::kEsc};

// What a player may ask of the game beyond its own rules; all off, the game is exactly its own. The
// question loop reads them afresh for every answer, so a page may change them during a game.
struct GameOptions {
  bool reduceFlashing = false;  // the feedback flash changes colour at most three times a second
  bool showAnswers = false;     // after a wrong answer the right one is shown and announced
  // The game starts with its sound on, the tune playing once the title sequence is over, as if
  // Shift+Esc had been pressed then but with no notice: a page's new pack follows a game whose
  // sound was on.
  bool soundOnAtStart = false;
  // Each showing of a multiple-choice question puts its three options in a new random order.
  bool shuffleOptions = false;
  // Questions in a round, read as each round starts: after them the end screen shows the score and
  // a key starts the next round. 0: one endless game.
  int roundLength = 0;
  BestScores* bestScores = nullptr;  // where the rounds' best scores are kept; none: not kept
  std::string packKey;               // the pack's key in bestScores (PackKey)
};

// The score of a game that ends, as it stands then: a verdict counts at once, before the score
// line shows it with the next question.
struct FinalScore {
  float correctCount = 0;
  float answeredCount = 0;
};

// Every variable of the main program.
struct GameState {
  std::string tuneScript;
  int soundOn = 0;
  int questionCount = 0;
  int questionNumber = 0;
  int recordNumber = 0;
  std::string questionText, answer1, answer2, answer3;
  int kind = 0;
  int optionColumn1 = 0, optionColumn2 = 0, optionColumn3 = 0;
  std::string typedAnswer;
  int answerCorrect = 0;
  int tryNextAnswer = 0;
  int chosenOption = 0;
  float correctCount = 0, answeredCount = 0, rightCount = 0, wrongCount = 0;
  float percentReady = 0;
  screen::ScorePanelMemory panel;
  questions::AskedList askedList{0};  // slot 0 unused; one slot per question number
  questions::SearchState search;      // searchTries, candidateFound, mismatchCount
  title::TitlePictures pictures;
  int round = 1;               // grows each time every record has been answered correctly
  int roundStartQuestion = 0;  // slots up to this question number belong to earlier rounds
  const GameOptions* options = nullptr;  // the player's options; none: the game's own rules
  packs::PackSettings settings;          // how the bank's pack asks to be played
  int roundQuestions = 0;  // questions in the round being played; 0: no round, the game is endless
  questions::AskedList roundAsked{0};  // per question of the round (slot 0 unused), its record
};

// A bank the game cannot play (questions::BankProblem says why), refused before anything is shown.
struct RefusedBank : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs the program from start-up on, for ever: it leaves only through runtime::ProgramExit, or
// what a backend throws to end a wait (platform.h). A bank that questions::BankProblem refuses is
// refused with RefusedBank before anything is shown.
void RunGame(runtime::Runtime& rt, GameState& state,
             std::span<const questions::QuestionRecord> bank = questions::BuiltInRecords());

// The whole program over a backend; returns the exit status (2 for a refused bank). `listener`, if
// given, hears the announcements of what the screen shows (for a screen reader). `options` is read
// while the game plays and must outlive it; `settings` are those of the pack the bank came from.
// `finalScore`, if given, receives the score the game ended with.
int PlayProgram(runtime::Platform& platform, runtime::AnnouncementListener listener = {},
                std::span<const questions::QuestionRecord> bank = questions::BuiltInRecords(),
                const GameOptions& options = {}, const packs::PackSettings& settings = {},
                FinalScore* finalScore = nullptr);

}  // namespace quelb::game
