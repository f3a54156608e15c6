// The main program: start-up in its fixed order, then the question loop, one pass per question, for
// ever. Only Ctrl+Esc (or the window's close button) ends it.
#include "game/game.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "answers/feedback.h"
#include "answers/multiple_choice.h"
#include "answers/typed_answer.h"
#include "game/handlers.h"
#include "questions/records.h"
#include "screen/question_display.h"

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

void AskOneQuestion(runtime::Runtime& rt, GameState& s, questions::QuestionBank& bank) {
  rt.DisableHotKey(HotKey::kHelp);
  ++s.questionNumber;
  s.askedList.push_back(0);  // slot questionNumber
  screen::ShowScorePanel(rt, s.panel, s.rightCount, s.wrongCount, s.percentReady, s.correctCount,
                         s.answeredCount);
  rt.SetTextColour(1);
  StartNewRoundIfBankDone(s);
  questions::ChooseRecord(rt, s.questionCount, s.questionNumber, s.askedList, s.recordNumber,
                          s.search, s.roundStartQuestion + 1);
  questions::ReadRecord(bank, s.recordNumber, s.questionText, s.answer1, s.answer2, s.answer3,
                        s.kind);
  const std::string firstAnswer = s.answer1;  // trying the next accepted answers replaces answer1
  s.optionColumn1 = CentredColumn(s.answer1);
  s.optionColumn2 = CentredColumn(s.answer2);
  s.optionColumn3 = CentredColumn(s.answer3);
  screen::ShowQuestion(rt, s.questionText);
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
  questions::QuestionBank bank(records);
  rt.OnMusicLow(1, [&rt, &s] { ReplayTune(rt, s); });
  s.tuneScript = kTuneScript;
  title::PlayTitleSequence(rt, s.pictures);
  rt.ClearScreen();
  // Help unwinds the game, so it waits for a running sound notice to finish.
  rt.OnHotKey(
      HotKey::kHelp, [&rt, &s] { ShowHelp(rt, s); }, runtime::HandlerRule::kNotInsideHandlers);
  rt.DefineHotKey(HotKey::kQuit, kQuitKeyDefinition.flags, kQuitKeyDefinition.scan_code);
  // Ctrl+Esc ends the game at once, even while a full music queue holds the game up.
  rt.OnHotKey(
      HotKey::kQuit, [&rt] { QuitProgram(rt); }, runtime::HandlerRule::kAlways);
  rt.EnableHotKey(HotKey::kQuit);
  rt.DefineHotKey(HotKey::kSound, kSoundKeyDefinition.flags, kSoundKeyDefinition.scan_code);
  rt.OnHotKey(HotKey::kSound, [&rt, &s] { ToggleSound(rt, s); });
  rt.EnableHotKey(HotKey::kSound);
  rt.Seed(rt.SecondsSinceMidnight());
  questions::CountRecords(bank, s.questionCount);
  s.questionNumber = 0;
  rt.PutPicture(90, 175, s.pictures.leftPicture, runtime::PutAction::kXor);
  rt.PutPicture(420, 180, s.pictures.rightPicture, runtime::PutAction::kXor);
  for (;;) {
    try {
      AskOneQuestion(rt, s, bank);
    } catch (const RestartQuestionLoop&) {
      // F1: the abandoned question is neither scored nor stored; the next pass begins.
    }
  }
}

int PlayProgram(runtime::Platform& platform, runtime::AnnouncementListener listener,
                std::span<const questions::QuestionRecord> bank, const GameOptions& options,
                const questions::PackSettings& settings) {
  try {
    runtime::Runtime rt(platform);
    rt.SetAnnouncementListener(std::move(listener));
    GameState state;
    state.options = &options;
    state.settings = settings;
    RunGame(rt, state, bank);
  } catch (const runtime::ProgramExit& exit) {
    return exit.status;
  } catch (const RefusedBank& refused) {
    std::fprintf(stderr, "quelb: %s\n", refused.what());
    return 2;
  }
  return 0;
}

}  // namespace quelb::game
