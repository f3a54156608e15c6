// Headless questions per second: the whole game, title and all, played by a scripted player that
// answers every question right or wrong in turn, on the virtual clock; without and with a listener
// to the announcements, over the built-in bank and over a pack of 10,000 questions. Beside it, two
// floors: the pixel work of the same run (the title and the questions) on a bare screen (no clock,
// no poll point, no player), and a minimal loop of one printed line and one scripted key a
// question. Run them interleaved (`--benchmark_enable_random_interleaving=true
// --benchmark_repetitions=10`) so that the machine's load falls on all alike.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "answers/multiple_choice.h"
#include "game/game.h"
#include "packs/pack_reader.h"
#include "packs/pack_writer.h"
#include "questions/question_bank.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
#include "runtime/screen.h"
#include "screen/question_display.h"
#include "screen/score_panel.h"
#include "tests/support/scripted_player.h"
#include "title/title_sequence.h"

namespace {

using namespace quelb;
using testing_support::Move;

// A pack of 10,000 questions: the built-in bank's records over and over, so that it plays the
// bank's own mix of questions and only its size differs. Written out and read back once.
std::span<const questions::QuestionRecord> LargePackBank() {
  static const std::vector<questions::QuestionRecord> kBank = [] {
    const std::span<const questions::QuestionRecord> builtIn = questions::BuiltInRecords();
    std::vector<questions::QuestionRecord> records;
    for (size_t i = 0; records.size() < packs::kPackMaxQuestions; ++i) {
      records.push_back(builtIn[i % (builtIn.size() - 1)]);
    }
    records.push_back(questions::SentinelRecord());
    packs::PackResult result = packs::ReadPack(packs::ExportPack(records), packs::PackNotes::kSkip);
    if (!result.Good()) std::abort();
    return packs::BankOfPack(std::move(result.records));
  }();
  return kBank;
}

void BM_HeadlessQuestions(benchmark::State& bench) {
  const int questions = static_cast<int>(bench.range(0));
  const std::span<const questions::QuestionRecord> bank =
      bench.range(2) == 0 ? questions::BuiltInRecords() : LargePackBank();
  for (auto _ : bench) {
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    game::GameState state;
    size_t announcedBytes = 0;
    if (bench.range(1) != 0) {
      rt.SetAnnouncementListener(
          [&](const runtime::Announcement& a) { announcedBytes += a.text.size(); });
    }
    testing_support::ScriptedPlayer player(platform, rt, state, [questions](int n) {
      if (n > questions) return Move::kStop;
      return n % 2 == 0 ? Move::kRight : Move::kWrong;
    });
    player.Play(bank);
    benchmark::DoNotOptimize(state.answeredCount);
    benchmark::DoNotOptimize(announcedBytes);
  }
  bench.SetItemsProcessed(bench.iterations() * questions);
}
BENCHMARK(BM_HeadlessQuestions)
    ->Args({500, 0, 0})
    ->Args({500, 1, 0})
    ->Args({500, 0, 10'000})
    ->ArgNames({"questions", "listening", "pack"})
    ->Unit(benchmark::kMillisecond);

// What one question of the game draws, straight onto a screen: the score panel, the search's blank,
// the question typed out a character at a time (its line reprinted, centred, after each), the
// options, or the entry line as the scripted player types its answer, the rows that go after the
// answer and the picture's 24 flashes. The floor walks the bank in order (the game's mix of texts,
// which it draws at random) and answers as the scripted player does: right and wrong in turn.
struct FloorScore {
  int correct = 0;
  int answered = 0;
};

void DrawQuestionPixels(runtime::Screen& screen, const questions::QuestionRecord& record,
                        bool right, FloorScore& score) {
  const auto print = [&screen](int row, double column, std::string_view text) {
    screen.MoveCursor(row, column);
    screen.PrintText(text);
  };
  const std::string blank(78, ' ');
  const std::string_view answerRow = std::string_view(blank).substr(0, 34);
  for (const int row : {13, 15, 17}) print(row, 22, answerRow);
  for (const int row : {7, 8, 9}) print(row, 1, blank);
  print(10, 1, std::string_view(blank).substr(0, 77));
  screen.SetTextColour(6);
  print(2, 32, "THE QUELB TRIVIA");
  print(25, 26, screen::kNumberCorrectText);
  screen.SetTextColour(4);
  screen.PrintNumber(static_cast<float>(score.correct));
  screen.SetTextColour(6);
  screen.PrintText(screen::kOutOfText);
  screen.SetTextColour(4);
  screen.PrintNumber(static_cast<float>(score.answered));
  const int rightPercent = score.answered == 0 ? 0 : 100 * score.correct / score.answered;
  for (const auto& [column, percent] : {std::pair{16, rightPercent}, {57, 100 - rightPercent}}) {
    screen.MoveCursor(19, column);
    screen.PrintNumber(static_cast<float>(percent));
    print(19, screen.CursorColumn() - 1, "% ");
  }
  screen.SetTextColour(1);
  print(7, 34, "             ");

  screen.SetTextColour(2);
  int row = screen::kQuestionFirstRow;
  for (const std::string& line : screen::WrapQuestion(record.questionText)) {
    for (size_t length = 1; length <= line.size(); ++length) {
      print(row, (80.0 - static_cast<double>(length)) / 2,
            std::string_view(line).substr(0, length));
    }
    ++row;
  }

  const int kind = questions::KindNumber(record.kind);
  int keptRow = 0;  // the option row that stays after the answer (1 to 3), or none
  if (kind == 0) {
    screen.SetTextColour(1);
    print(15, 39, "\xAE\xAF");
    const std::string keys = right ? record.answer1 + '\r' : "#?\r";
    std::string typed;
    for (const char key : keys) {
      if (key != '\r') typed += key;
      const int column = (80 - static_cast<int>(typed.size())) / 2 - 2;  // the odd half to the left
      screen.SetTextColour(1);
      print(15, column, " \xAE");
      screen.SetTextColour(3);
      screen.PrintText(typed);
      screen.SetTextColour(1);
      screen.PrintText("\xAF ");
      screen.SetTextColour(3);
    }
    keptRow = right ? 1 : 0;
  } else {
    const std::string* options[] = {&record.answer1, &record.answer2, &record.answer3};
    for (int i = 0; i < 3; ++i) {
      const int column = answers::OptionTextColumn(*options[i]);
      screen.SetTextColour(1);
      print(13 + 2 * i, column - 3, std::string(1, static_cast<char>('A' + i)));
      screen.SetTextColour(3);
      print(13 + 2 * i, column, *options[i]);
    }
    keptRow = right ? kind : kind % 3 + 1;
  }
  if (keptRow != 0) {
    for (int option = 1; option <= 3; ++option) {
      if (option != keptRow) print(11 + 2 * option, 22, answerRow);
    }
  }
  const int attribute = right ? 5 : 7;
  for (int step = 0; step < 24; ++step) {
    screen.SetPalette(attribute, std::array{15, 7, 4}[static_cast<size_t>(step % 3)]);
  }
  score.correct += right ? 1 : 0;
  ++score.answered;
}

// What the title draws before the first question, straight onto the screen: both figures drawn and
// captured behind a black palette, the caption printed and captured, the figures put in red, the
// caption's 24 copies down the screen, the three texts below it; then the question screen's
// figures put beside the panel. The game plays it once a run, so the floor does too.
void DrawTitlePixels(runtime::Screen& screen) {
  screen.ClearScreen();
  screen.SetGraphicsMode();
  screen.SetTextColour(5);
  for (int attribute = 1; attribute <= 15; ++attribute) screen.SetPalette(attribute, 0);
  for (const std::string_view script : title::kFirstFigureScripts) screen.Draw(script);
  screen.Paint(320, 260, 5);
  screen.SetPixel(332, 228, 5);
  screen.Paint(331, 226, 5);
  screen.Paint(330, 225, 5);
  for (const auto& [x, y] : {std::pair{329, 223}, {305, 268}, {307, 267}, {343, 239}, {344, 238}}) {
    screen.SetPixel(x, y, 5);
  }
  const runtime::Picture left = screen.Capture(280, 205, 360, 305);
  screen.ClearScreen();
  for (const std::string_view script : title::kSecondFigureScripts) screen.Draw(script);
  for (const auto& [x, y] : {std::pair{330, 245}, {321, 239}, {373, 222}, {372, 224}}) {
    screen.Paint(x, y, 7);
  }
  const runtime::Picture right = screen.Capture(280, 200, 390, 300);
  screen.ClearScreen();
  screen.NewLine();
  screen.SetTextColour(3);
  screen.PrintText(" THE QUELB ");
  screen.NewLine();
  screen.SetTextColour(1);
  screen.PrintText("Trivia Game");
  screen.NewLine();
  const runtime::Picture caption = screen.Capture(1, 1, 100, 75);
  screen.ClearScreen();
  screen.PutPicture(title::kTitleLeftX, title::kTitleLeftY, left, runtime::PutAction::kOr);
  screen.PutPicture(title::kTitleRightX, title::kTitleRightY, right, runtime::PutAction::kOr);
  screen.ResetPalette();
  screen.SetPalette(7, 4);
  screen.SetPalette(5, 4);
  screen.PutPicture(title::kCaptionX, 0, caption, runtime::PutAction::kXor);
  for (int y = title::kCaptionSlideStep; y <= title::kCaptionSlideLastY;
       y += title::kCaptionSlideStep) {
    screen.PutPicture(title::kCaptionX, y, caption, runtime::PutAction::kPset);
  }
  for (const auto& [row, column, colour, text] :
       {std::tuple{19, 23, 8, "Based on the novel by Marrowfenton"},
        {22, 34, 2, "F1 for help"},
        {24, 28, 12, "Press a key to continue..."}}) {
    screen.MoveCursor(row, column);
    screen.SetTextColour(colour);
    screen.PrintText(text);
  }
  screen.ClearScreen();
  screen.PutPicture(90, 175, left, runtime::PutAction::kXor);
  screen.PutPicture(420, 180, right, runtime::PutAction::kXor);
}

void BM_HeadlessPixelFloor(benchmark::State& bench) {
  const int questions = static_cast<int>(bench.range(0));
  const std::span<const questions::QuestionRecord> records = questions::BuiltInRecords();
  const size_t bankSize = records.size() - 1;  // without the sentinel
  for (auto _ : bench) {
    runtime::Screen screen;
    DrawTitlePixels(screen);
    FloorScore score;
    for (int n = 1; n <= questions; ++n) {
      DrawQuestionPixels(screen, records[static_cast<size_t>(n) % bankSize], n % 2 == 0, score);
      screen.ClearChanged();
    }
    benchmark::DoNotOptimize(screen.Generation());
  }
  bench.SetItemsProcessed(bench.iterations() * questions);
}
BENCHMARK(BM_HeadlessPixelFloor)->Arg(500)->ArgName("questions")->Unit(benchmark::kMillisecond);

void BM_HeadlessFloor(benchmark::State& bench) {
  const int questions = static_cast<int>(bench.range(0));
  const std::string line(60, 'Q');
  for (auto _ : bench) {
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    rt.SetGraphicsMode();
    for (int n = 0; n < questions; ++n) {
      platform.Type(runtime::keys::Char('a'), 1'000'000);
      rt.MoveCursor(7, 10);
      rt.PrintText(line);
      rt.WaitForKey();
      benchmark::DoNotOptimize(rt.ReadKey());
    }
  }
  bench.SetItemsProcessed(bench.iterations() * questions);
}
BENCHMARK(BM_HeadlessFloor)->Arg(500)->ArgName("questions")->Unit(benchmark::kMillisecond);

}  // namespace
