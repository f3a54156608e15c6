// The main program: start-up in its fixed order, then the question loop, one pass per question, for
// ever (in rounds with an end screen, if the player asks). Only Ctrl+Esc (or the window's close
// button) ends it.
#include "game/game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "answers/feedback.h"
#include "answers/multiple_choice.h"
#include "answers/typed_answer.h"
#include "game/handlers.h"
#include "questions/records.h"
#include "screen/end_screen.h"
#include "screen/question_display.h"
#include "screen/score_panel.h"

namespace quelb::game {

namespace {

using runtime::HotKey;

int CentredColumn(const std::string& text) {
  return answers::OptionTextColumn(text);
}

// Once every record has been answered correctly, a new round begins: the search looks only at the
// slots of the new round, so every record is eligible again while the score goes on.
void StartNewRoundIfBankDone(GameState& s) {
  int answeredInRound = 0;
  for (int slot = s.roundStartQuestion + 1; slot < s.questionNumber; ++slot) {
    if (s.askedList[slot] != 0) ++answeredInRound;
  }
  if (s.questionCount > 0 && answeredInRound >= s.questionCount) {
    ++s.round;
    s.roundStartQuestion = s.questionNumber - 1;
  }
}

answers::RightAnswer RightAnswerOf(const GameState& s, const std::string& firstAnswer) {
  switch (s.kind) {
    case 1:
      return {1, s.answer1, s.optionColumn1};
    case 2:
      return {2, s.answer2, s.optionColumn2};
    case 3:
      return {3, s.answer3, s.optionColumn3};
    default:
      return {0, firstAnswer, 0};
  }
}

// Puts the three options of a multiple-choice question in one of their six orders, drawn by the
// game's random choice; `kind` follows the right option to its new letter.
void ShuffleOptions(runtime::Runtime& rt, GameState& s) {
  static constexpr std::array<std::array<int, 3>, 6> kOrders{
      {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  const int drawn = std::min(5, static_cast<int>(std::floor(rt.Random() * 6.0F)));
  const std::array<int, 3>& order = kOrders[static_cast<size_t>(drawn)];
  const std::array<std::string, 3> was{s.answer1, s.answer2, s.answer3};
  s.answer1 = was[order[0]];
  s.answer2 = was[order[1]];
  s.answer3 = was[order[2]];
  for (int letter = 0; letter < 3; ++letter) {
    if (order[letter] == s.kind - 1) {
      s.kind = letter + 1;
      break;
    }
  }
}

// A round asks each record at most once, right, wrong or left for help.
void ChooseForRound(runtime::Runtime& rt, GameState& s) {
  s.roundAsked.push_back(0);
  const int place = static_cast<int>(s.roundAsked.size()) - 1;
  questions::ChooseRecord(rt, s.questionCount, place, s.roundAsked, s.recordNumber, s.search);
  s.roundAsked[place] = s.recordNumber;
}

// The round the player asked for, else the pack's; 0 for none.
int RoundAskedFor(const GameState& s) {
  const int chosen = s.options ? s.options->roundLength : 0;
  return chosen > 0 ? chosen : s.settings.round;
}

void StartRound(GameState& s) {
  const int asked = RoundAskedFor(s);
  s.roundQuestions = asked > 0 ? std::min(asked, s.questionCount) : 0;
  s.roundAsked.assign(1, 0);
}

bool RoundDone(const GameState& s) {
  return s.roundQuestions > 0 && static_cast<int>(s.roundAsked.size()) - 1 >= s.roundQuestions;
}

// The end screen of a round, its best score kept; a key starts the next round on a fresh screen
// with the score at 0, and stays waiting for the first answer to throw away, as after the title.
void EndRound(runtime::Runtime& rt, GameState& s) {
  const GameOptions options = s.options ? *s.options : GameOptions{};
  screen::EndScreenFacts facts;
  facts.correctCount = s.correctCount;
  facts.answeredCount = s.answeredCount;
  facts.roundLength = s.roundQuestions;
  facts.lengthAskedFor = std::max(RoundAskedFor(s), s.roundQuestions);
  if (options.bestScores) {
    const RoundScore score{static_cast<int>(s.correctCount), static_cast<int>(s.answeredCount)};
    const std::optional<RoundScore> best =
        options.bestScores->Keep(options.packKey, s.roundQuestions, score);
    facts.scoresKept = best.has_value();
    if (best) facts.best = screen::BestShown{best->correct, best->answered};
  }
  screen::ShowEndScreen(rt, facts);
  rt.Announce(runtime::AnnouncementKind::kRoundEnd, runtime::ScreenArea{7, screen::kEndPromptRow});
  rt.WaitForKey();
  s.correctCount = s.answeredCount = s.rightCount = s.wrongCount = 0;
  s.percentReady = 0;
  s.panel = {};
  rt.ClearScreen();
  rt.PutPicture(90, 175, s.pictures.leftPicture, runtime::PutAction::kXor);
  rt.PutPicture(420, 180, s.pictures.rightPicture, runtime::PutAction::kXor);
  StartRound(s);
}

void AskOneQuestion(runtime::Runtime& rt, GameState& s, questions::QuestionBank& bank) {
  rt.DisableHotKey(HotKey::kHelp);
  ++s.questionNumber;
  s.askedList.push_back(0);  // slot questionNumber
  screen::ShowScorePanel(rt, s.panel, s.rightCount, s.wrongCount, s.percentReady, s.correctCount,
                         s.answeredCount);
  rt.SetTextColour(1);
  if (s.roundQuestions > 0) {
    ChooseForRound(rt, s);
  } else {
    StartNewRoundIfBankDone(s);
    questions::ChooseRecord(rt, s.questionCount, s.questionNumber, s.askedList, s.recordNumber,
                            s.search, s.roundStartQuestion + 1);
  }
  questions::ReadRecord(bank, s.recordNumber, s.questionText, s.answer1, s.answer2, s.answer3,
                        s.kind);
  const bool shuffle = (s.options && s.options->shuffleOptions) || s.settings.shuffleOptions;
  if (s.kind > 0 && shuffle) ShuffleOptions(rt, s);
  const std::string firstAnswer = s.answer1;  // trying the next accepted answers replaces answer1
  s.optionColumn1 = CentredColumn(s.answer1);
  s.optionColumn2 = CentredColumn(s.answer2);
  s.optionColumn3 = CentredColumn(s.answer3);
  // The question's announcement carries the score line the panel shows above.
  screen::ShowQuestion(rt, s.questionText, screen::ScoreFacts(s.correctCount, s.answeredCount));
  s.answerCorrect = 0;
  s.tryNextAnswer = 0;
  if (s.kind == 0) {
    answers::AskTypedAnswer(rt, s.answer1, s.answerCorrect, s.typedAnswer, s.tryNextAnswer,
                            s.settings.judge);
  } else {
    answers::AskMultipleChoice(rt, s.answer1, s.answer2, s.answer3, s.kind, s.optionColumn1,
                               s.optionColumn2, s.optionColumn3, s.answerCorrect, s.chosenOption);
  }
  rt.DisableHotKey(HotKey::kHelp);
  if (s.tryNextAnswer == 1) {
    s.answer1 = s.answer2;
    answers::AskTypedAnswer(rt, s.answer1, s.answerCorrect, s.typedAnswer, s.tryNextAnswer,
                            s.settings.judge);
  }
  if (s.tryNextAnswer == 1) {
    s.answer1 = s.answer3;
    answers::AskTypedAnswer(rt, s.answer1, s.answerCorrect, s.typedAnswer, s.tryNextAnswer,
                            s.settings.judge);
  }
  const GameOptions options = s.options ? *s.options : GameOptions{};
  const answers::FlashStyle flash =
      options.reduceFlashing ? answers::FlashStyle::kCalm : answers::FlashStyle::kFull;
  if (s.answerCorrect == 1) {
    s.askedList[s.questionNumber] = s.recordNumber;
    answers::ReportCorrect(rt, s.kind, s.correctCount, s.answeredCount, s.rightCount, flash);
  } else {
    // After a typed answer no option was chosen: the entry line stays up during the flash.
    const int chosen = s.kind == 0 ? 0 : s.chosenOption;
    std::optional<answers::RightAnswer> rightAnswer;
    if (options.showAnswers) rightAnswer = RightAnswerOf(s, firstAnswer);
    answers::ReportWrong(rt, chosen, s.wrongCount, s.answeredCount, flash, rightAnswer);
  }
}

}  // namespace

void RunGame(runtime::Runtime& rt, GameState& s,
             std::span<const questions::QuestionRecord> records) {
  // Without a question, or without the sentinel, the counting or the search would never end.
  if (const std::string problem = questions::BankProblem(records); !problem.empty()) {
    throw RefusedBank(problem);
  }
  // A pack's players type in any script the screen shows; the built-in game keeps its keyboard.
  rt.SetPackText(records.data() != questions::BuiltInRecords().data());
  questions::QuestionBank bank(records);
  rt.OnMusicLow(1, [&rt, &s] { ReplayTune(rt, s); });
  s.tuneScript = kTuneScript;
  title::PlayTitleSequence(rt, s.pictures);
  rt.ClearScreen();
  // Help unwinds the game, so it waits for a running sound notice to finish.
  rt.OnHotKey(
      HotKey::kHelp, [&rt, &s] { ShowHelp(rt, s); }, runtime::HandlerRule::kNotInsideHandlers);
  rt.DefineHotKey(HotKey::kQuit, kQuitKeyDefinition.flags, kQuitKeyDefinition.scanCode);
  // Ctrl+Esc ends the game at once, even while a full music queue holds the game up.
  rt.OnHotKey(
      HotKey::kQuit, [&rt] { QuitProgram(rt); }, runtime::HandlerRule::kAlways);
  rt.EnableHotKey(HotKey::kQuit);
  rt.DefineHotKey(HotKey::kSound, kSoundKeyDefinition.flags, kSoundKeyDefinition.scanCode);
  rt.OnHotKey(HotKey::kSound, [&rt, &s] { ToggleSound(rt, s); });
  rt.EnableHotKey(HotKey::kSound);
  if (s.options && s.options->soundOnAtStart) SwitchSoundOn(rt, s);
  rt.Seed(rt.SecondsSinceMidnight());
  questions::CountRecords(bank, s.questionCount);
  s.questionNumber = 0;
  rt.PutPicture(90, 175, s.pictures.leftPicture, runtime::PutAction::kXor);
  rt.PutPicture(420, 180, s.pictures.rightPicture, runtime::PutAction::kXor);
  StartRound(s);
  for (;;) {
    try {
      AskOneQuestion(rt, s, bank);
    } catch (const RestartQuestionLoop&) {
      // F1: the abandoned question is neither scored nor stored; the next pass begins.
    }
    if (RoundDone(s)) EndRound(rt, s);
  }
}

int PlayProgram(runtime::Platform& platform, runtime::AnnouncementListener listener,
                std::span<const questions::QuestionRecord> bank, const GameOptions& options,
                const packs::PackSettings& settings, FinalScore* finalScore) {
  GameState state;
  state.options = &options;
  state.settings = settings;
  try {
    runtime::Runtime rt(platform);
    rt.SetAnnouncementListener(std::move(listener));
    RunGame(rt, state, bank);
  } catch (const runtime::ProgramExit& exit) {
    if (finalScore) *finalScore = {state.correctCount, state.answeredCount};
    return exit.status;
  } catch (const RefusedBank& refused) {
    std::fprintf(stderr, "quelb: %s\n", refused.what());
    return 2;
  }
  return 0;
}

}  // namespace quelb::game
