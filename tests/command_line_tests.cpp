// The command line: parsing, the work done before a window opens (check, export, help, version,
// a missing or broken pack), and a pack's bank played through the headless game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/game.h"
#include "packs/pack_reader.h"
#include "packs/pack_report.h"
#include "programs/desktop/best_scores_file.h"
#include "programs/desktop/command_line.h"
#include "runtime/headless/headless_platform.h"

namespace quelb::programs::desktop {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
// A pack's bank is played by the game itself.
using namespace quelb::game;

// Each row gives the whole outcome of one command line: the command, the pack path and the full
// error text. A row that expects an error also expects an empty path, so a refused line hands no
// half-read pack name on. The packs named here are not created by the test; only the words are
// judged.
TEST(CommandLine, ParsesEachCommandAndRefusesTheRest) {
  struct Case {
    std::vector<std::string_view> arguments;
    Command command;
    std::string packPath;
    std::string error;
  };
  // The near misses matter most. "--questionsx" must not pass as "--questions" with something
  // after it, and "--check -odd-name" takes the next word as the pack although it begins with a
  // dash. In "--check=--" the dashes are the pack's name, so "b" is one argument too many, while
  // in "--check -- -x.txt" they are only a separator. A newline stays as it is in packPath, but
  // the escape byte in an unknown option comes back in the error as the four visible characters
  // \x1B.
  const std::vector<Case> cases = {
      {{}, Command::kPlay, "", ""},
      {{"--questions", "my pack.txt"}, Command::kPlayPack, "my pack.txt", ""},
      {{"--questions=p.txt"}, Command::kPlayPack, "p.txt", ""},
      {{"--check", "-odd-name"}, Command::kCheckPack, "-odd-name", ""},
      {{"--export-questions"}, Command::kExportQuestions, "", ""},
      {{"--help"}, Command::kHelp, "", ""},
      {{"-h"}, Command::kHelp, "", ""},
      {{"--version"}, Command::kVersion, "", ""},
      {{"--questions"}, Command::kError, "", "option --questions needs a pack file"},
      {{"--check="}, Command::kError, "", "option --check needs a pack file"},
      {{"--frob"}, Command::kError, "", "unknown option --frob"},
      {{"--questionsx"}, Command::kError, "", "unknown option --questionsx"},
      {{"pack.txt"}, Command::kPlayPack, "pack.txt", ""},
      {{"--", "-odd-name"}, Command::kPlayPack, "-odd-name", ""},
      {{"--", "--"}, Command::kPlayPack, "--", ""},
      // "--" after an option that takes a pack ends the options: the pack is the next argument.
      {{"--check", "--", "-x.txt"}, Command::kCheckPack, "-x.txt", ""},
      {{"--questions", "--", "--"}, Command::kPlayPack, "--", ""},
      {{"--check", "--"}, Command::kError, "", "option --check needs a pack file"},
      {{"--check", "--", "a", "--show-answers"},
       Command::kError,
       "",
       "unexpected argument --show-answers"},
      {{"--check=--", "b"}, Command::kError, "", "unexpected argument b"},
      {{""}, Command::kError, "", "the pack file's name is empty"},
      {{"--help", "--version"}, Command::kError, "", "give one option at a time"},
      {{"--check", "a", "b"}, Command::kError, "", "unexpected argument b"},
      {{"a", "--check", "b"}, Command::kError, "", "give one option at a time"},
      {{"a\nb"}, Command::kPlayPack, "a\nb", ""},
      {{"--\x1B[2J"}, Command::kError, "", "unknown option --\\x1B[2J"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.command, c.command) << c.error;
    EXPECT_EQ(line.packPath, c.packPath) << c.error;
    // The text is compared whole, so a row that succeeds also proves that no error was left
    // behind.
    EXPECT_EQ(line.error, c.error);
  }
}

// The player's options go with any command, in any order, and change nothing else.
TEST(CommandLine, TakesTheOptionsBesideACommand) {
  struct Case {
    std::vector<std::string_view> arguments;
    Command command;
    bool reduceFlashing;
    bool showAnswers;
  };
  // The options stand alone, before the pack and after it. Each row checks both flags, so an
  // option that set its neighbour's flag would show. An option with no command beside it still
  // means kPlay.
  const std::vector<Case> cases = {
      {{}, Command::kPlay, false, false},
      {{"--reduce-flashing"}, Command::kPlay, true, false},
      {{"--show-answers", "--questions", "p.txt"}, Command::kPlayPack, false, true},
      {{"--questions=p.txt", "--show-answers", "--reduce-flashing"},
       Command::kPlayPack,
       true,
       true},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.options.reduceFlashing, c.reduceFlashing);
    EXPECT_EQ(line.options.showAnswers, c.showAnswers);
    EXPECT_EQ(line.error, "");
  }
}

TEST(CommandLine, TakesARoundAndShuffledOptions) {
  // A length of 0 stands for no round given, which is also what a refused number must leave
  // behind. 10000 and 10001 lie on either side of the upper limit. The error column may hold just
  // a part of the message: the row for "0" has the full wording, and the rows after it mostly
  // check that the refused word is quoted back as typed.
  const struct {
    std::vector<std::string_view> arguments;
    int roundLength;
    bool shuffle;
    std::string error;
  } cases[] = {
      {{"--round", "10"}, 10, false, ""},
      {{"--round=5", "--shuffle-options", "p.txt"}, 5, true, ""},
      {{"--shuffle-options", "--round", "10000"}, 10000, true, ""},
      {{"--round", "0"},
       0,
       false,
       "option --round needs a number of questions from 1 to 10000, not 0"},
      {{"--round", "10001"}, 0, false, "not 10001"},
      {{"--round=-2"}, 0, false, "not -2"},
      {{"--round", "ten"}, 0, false, "not ten"},
      {{"--round"}, 0, false, "option --round needs a number of questions from 1 to 10000"},
  };
  // The first argument labels a failure, so a row added here needs at least one argument; with
  // none, arguments[0] would read past the end of an empty vector.
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.options.roundLength, c.roundLength) << c.arguments[0];
    EXPECT_EQ(line.options.shuffleOptions, c.shuffle) << c.arguments[0];
    if (c.error.empty()) {
      EXPECT_EQ(line.error, "");
    } else {
      EXPECT_THAT(line.error, HasSubstr(c.error));
      EXPECT_EQ(line.command, Command::kError);
    }
  }
}

// Gives each test a folder of its own and two string streams in place of standard output and
// standard error. A test writes its packs with Write, passes their paths to Run, then reads the
// returned Launch together with out_ and err_.
class Launching : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test: other builds may run these tests at the same time.
    directory_ = std::filesystem::temp_directory_path() /
                 ("quelb_command_line_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // This also succeeds when the folder is already there, so files from a run that died before
    // its tear-down can remain under the same name. A test that needs a clean start has to remove
    // them itself, as the best scores test does.
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Returns the full path, ready to be used as an argument. The stream is a temporary that closes
  // at the end of its statement, so the bytes are written out before the path is returned. Binary
  // mode keeps line ends as given, which the line and column numbers in the expectations rely on.
  std::string Write(const std::string& name, std::string_view bytes) {
    const std::filesystem::path path = directory_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Both streams are emptied first, so afterwards they hold this run's output alone. Text needed
  // from an earlier run must be copied before the next call. The arguments are views, so the
  // strings behind them must live until the call returns.
  Launch Run(std::vector<std::string_view> arguments) {
    out_.str("");
    err_.str("");
    return PrepareLaunch(arguments, out_, err_);
  }

  std::filesystem::path directory_;
  std::ostringstream out_, err_;
};

TEST_F(Launching, CheckSaysGoodOrListsEveryProblemUnderTheNameAsTyped) {
  // The smallest good pack with both kinds of question: one "=" line makes a typed answer, while
  // "*" marks the right option among the "-" ones.
  const std::string good = Write("good.txt", "Q?\n= XYLOPHONE\n\nR?\n* a\n- b\n- c\n");
  Launch launch = Run({"--check", good});
  EXPECT_EQ(launch.exitStatus, 0);
  EXPECT_EQ(out_.str(), good + ": 2 questions, no problems\n");
  EXPECT_EQ(err_.str(), "");

  const std::string bad = Write("bad.txt", "Q?\n= THE X\n\nR?\n* a\n");
  for (const std::string_view option : {"--check", "--questions"}) {
    launch = Run({option, bad});
    EXPECT_EQ(launch.exitStatus, 2);
    EXPECT_TRUE(launch.bank.empty());
    EXPECT_EQ(out_.str(), "");
    EXPECT_THAT(err_.str(), StartsWith(bad + ":2:3: the accepted answer begins with \"THE \""));
    EXPECT_THAT(err_.str(), HasSubstr("\n" + bad + ":4:1: a multiple-choice question takes"));
  }
  // err_ still holds the loop's last run, the one with --questions, so the words about the game
  // not being started are expected of playing and not of --check.
  EXPECT_THAT(err_.str(), HasSubstr("\n" + bad + ": 2 problems; the game was not started\n"));
}

// Notes go with --check alone, counted apart from the problems; they leave the status at 0.
TEST_F(Launching, CheckListsNotesApartFromProblems) {
  // "+" lists a form the judge must accept and "!" one it must refuse. "sixty-four" is not
  // accepted for 64, which is the problem at 3:3; "16" is refused as wished and gives no line. The
  // problem comes before the note although the note belongs to an earlier line of the pack.
  const std::string noted = Write("noted.txt", "Squares?\n= 64\n+ sixty-four\n! 16\n");
  EXPECT_EQ(Run({"--check", noted}).exitStatus, 2);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str(), noted +
                            ":3:3: the game refuses \"sixty-four\" for 64: add it to the "
                            "accepted answers or change them, or make the question multiple "
                            "choice\n" +
                            noted +
                            ":2:3: note: typing just \"6\" passes for 64, so this "
                            "answer is very easy to pass\n" +
                            noted + ": 1 problem, 1 note\n");

  // With SIXTY-FOUR as a second accepted answer the "+" line holds, whatever the case of its
  // letters, and only the note remains. The report now goes to standard output, whereas a single
  // problem sends all of it, notes included, to standard error.
  const std::string good = Write("good.txt", "Squares?\n= 64\n= SIXTY-FOUR\n+ sixty-four\n");
  const Launch launch = Run({"--check", good});
  EXPECT_EQ(launch.exitStatus, 0);
  EXPECT_EQ(out_.str(), good +
                            ":2:3: note: typing just \"6\" passes for 64, so this answer is "
                            "very easy to pass\n" +
                            good + ": 1 question, no problems, 1 note\n");
  EXPECT_EQ(err_.str(), "");
  EXPECT_FALSE(Run({"--questions", good}).exitStatus);  // playing says nothing of notes
  EXPECT_EQ(out_.str() + err_.str(), "");
}

TEST_F(Launching, AMissingFileOrABadOptionGivesOneLineAndTheUsage) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string firstLine;
  };
  const std::string missing = (directory_ / "missing.txt").string();
  const std::string folder = directory_.string();
  // A file name with a newline in it, followed by text shaped like a problem's position. The
  // message must show the newline as a backslash and an n, or the rest of the name would pass for
  // a line of the program's own.
  const std::string forging = missing + "\n:1:1: forged";
  const std::vector<Case> cases = {
      {{"--questions", missing}, "quelb: cannot read " + missing + ": No such file or directory"},
      {{"--check", folder}, "quelb: cannot read " + folder + ": it is a directory"},
      {{"--check", "/dev/null"}, "quelb: cannot read /dev/null: it is a device, not a file"},
      {{forging}, "quelb: cannot read " + missing + "\\n:1:1: forged: No such file or directory"},
      {{"--bogus"}, "quelb: unknown option --bogus"},
  };
  for (const Case& c : cases) {
    const Launch launch = Run(c.arguments);
    EXPECT_EQ(launch.exitStatus, 2);
    // Compared whole: exactly one line for the fault, then the usage text and nothing else.
    EXPECT_EQ(err_.str(), c.firstLine + "\n" + UsageText());
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(Launching, APipeWithoutAWriterIsRefusedAtOnce) {
  const std::string pipe = (directory_ / "pipe").string();
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here. If the reader opened it that way, this test would hang rather than fail.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string_view option : {"--check", "--questions"}) {
    EXPECT_EQ(Run({option, pipe}).exitStatus, 2);
    EXPECT_THAT(err_.str(),
                StartsWith("quelb: cannot read " + pipe + ": it is a pipe, not a file\n"));
  }
}

TEST_F(Launching, AProblemsFileNameCannotForgeLines) {
  // The pack is one question without answers, so the report is one problem line and one summary
  // line. The file's name alone could add a third.
  const std::string bad = Write("two\nlines.txt", "Q?\n");
  EXPECT_EQ(Run({bad}).exitStatus, 2);
  const std::string shown = (directory_ / "two\\nlines.txt").string();
  EXPECT_THAT(err_.str(), StartsWith(shown + ":1:1: the question has no answers"));
  EXPECT_THAT(err_.str(), HasSubstr("\n" + shown + ": 1 problem; the game was not started\n"));
  // Kept in a variable because str() returns a new string at each call; begin and end taken from
  // two calls would not belong to the same text.
  const std::string said = err_.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

// Each command's output, to a stream that takes nothing (standard output to a full disk, closed,
// or a pipe whose reader has gone: the program's own runs are in command_line_output_test.py).
TEST_F(Launching, OutputThatCannotBeWrittenIsAFailure) {
  const std::string good = Write("good.txt", "Q?\n= X\n");
  // The vector in the loop's head lives as long as the loop, and the view of the path stays valid
  // because good outlives it.
  for (const std::vector<std::string_view>& arguments : std::vector<std::vector<std::string_view>>{
           {"--help"}, {"--version"}, {"--export-questions"}, {"--check", good}}) {
    // A stream without a buffer is in a failed state from the start, so whatever is written to it
    // is lost and the failure can be seen in its state.
    std::ostream refusing(nullptr);
    // PrepareLaunch is called directly to pass the refusing stream, so the emptying that Run would
    // do has to be done here.
    err_.str("");
    const Launch launch = PrepareLaunch(arguments, refusing, err_);
    // Status 1 is a failure to write; faults in the arguments or the pack give 2. The single
    // newline checked below means that no usage text follows.
    EXPECT_EQ(launch.exitStatus, 1) << arguments[0];
    const std::string said = err_.str();
    EXPECT_THAT(said, StartsWith("quelb: cannot write to standard output"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

// The pack's own settings count where the command line says nothing; its title names the window
// and, with its questions, keys its best scores.
TEST_F(Launching, APacksSettingsAndTitleReachTheGame) {
  // The first line is a comment to the pack's reader of questions, yet it also supplies the title,
  // which ends before the colon: "Chess: openings" gives "Chess".
  const std::string pack =
      Write("p.txt", "# Chess: openings\n@round 3\n@shuffle options\n\nQ?\n= X\n");
  Launch launch = Run({pack});
  EXPECT_EQ(launch.settings.round, 3);
  EXPECT_TRUE(launch.settings.shuffleOptions);
  EXPECT_EQ(launch.packTitle, "Chess");
  EXPECT_EQ(WindowTitle(launch.packTitle), "THE QUELB TRIVIA \u2014 Chess");
  // The key is sixteen characters, then a blank and the title. Only the tail is compared here;
  // substr would throw if the key were shorter than sixteen.
  EXPECT_EQ(launch.options.packKey.substr(16), " Chess");
  launch = Run({});
  EXPECT_EQ(WindowTitle(launch.packTitle), "THE QUELB TRIVIA");
  // Without a pack the key is made from the built-in records and an empty title, so the built-in
  // game keeps best scores of its own.
  EXPECT_EQ(launch.options.packKey, PackKey("", questions::BuiltInRecords()));
  EXPECT_EQ(launch.options.roundLength, 0);
}

TEST_F(Launching, TheFinalScoreIsOneLineAndAFailedWriteIsReported) {
  // 3 right of 5 answered is 100 * 3 / 5 = 60 percent.
  EXPECT_EQ(WriteFinalScore({3, 5}, 0, out_, err_), 0);
  EXPECT_EQ(out_.str(), "Number correct: 3 out of 5 (60 %)\n");
  std::ostream refusing(nullptr);
  EXPECT_EQ(WriteFinalScore({3, 5}, 0, refusing, err_), 1);
  EXPECT_THAT(err_.str(), StartsWith("quelb: cannot write to standard output"));
}

// The first argument is the state folder and counts only when it is an absolute path. Null, empty
// and relative values alike fall back to .local/state under the home folder, the second argument.
// With neither there is no place to keep scores, and the path is empty.
TEST(BestScoresPath, FollowsTheXdgRules) {
  EXPECT_EQ(BestScoresPath("/s", "/h"), "/s/quelb/best-scores");
  EXPECT_EQ(BestScoresPath(nullptr, "/h"), "/h/.local/state/quelb/best-scores");
  EXPECT_EQ(BestScoresPath("", "/h"), "/h/.local/state/quelb/best-scores");
  EXPECT_EQ(BestScoresPath("relative", "/h"), "/h/.local/state/quelb/best-scores");
  EXPECT_EQ(BestScoresPath(nullptr, nullptr), "");
}

TEST_F(Launching, TheBestScoresFileLastsAndADamagedOrUnwritableOneIsSaidOnce) {
  // Nothing left from an earlier run that ended without its tear-down.
  std::filesystem::remove_all(directory_ / "state");
  const std::string path = (directory_ / "state" / "quelb" / "best-scores").string();
  {
    // The inner block ends this object before the next one is made, so the 6 of 10 that the second
    // one reports can only have come from the file.
    BestScoresFile first(path, err_);
    EXPECT_EQ(first.Keep("k", 10, {6, 10}), (RoundScore{6, 10}));
  }
  BestScoresFile second(path, err_);  // another game
  // Keep returns the best score after taking the new one into account: 4 of 10 leaves 6 of 10
  // standing, and 8 of 10 replaces it. Another key starts afresh, so its 1 of 10 is already the
  // best.
  EXPECT_EQ(second.Keep("k", 10, {4, 10}), (RoundScore{6, 10}));
  EXPECT_EQ(second.Keep("k", 10, {8, 10}), (RoundScore{8, 10}));
  EXPECT_EQ(second.Keep("other", 10, {1, 10}), (RoundScore{1, 10}));
  EXPECT_EQ(err_.str(), "");
  // Nothing of a new store's making is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_ / "state" / "quelb"),
                          std::filesystem::directory_iterator{}),
            1);

  // The first two lines are well formed and the third is not. One bad line is enough to give up
  // the whole store: Keep returns nothing, not even for the readable entry "k", and the complaint
  // is made at the first call and not repeated at the second.
  const std::string damaged = Write("damaged", "quelb best scores 1\n10 7 10 k\nrubbish\n");
  BestScoresFile third(damaged, err_);
  EXPECT_EQ(third.Keep("k", 10, {9, 10}), std::nullopt);
  EXPECT_EQ(third.Keep("k", 10, {9, 10}), std::nullopt);
  EXPECT_EQ(err_.str(), "quelb: best scores are not kept: " + damaged + " is damaged at line 3\n");
  std::ifstream left(damaged);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}),
            "quelb best scores 1\n10 7 10 k\nrubbish\n")
      << "a damaged store is left for its owner";

  err_.str("");
  // /dev/null is not a folder, so nothing can be created below it, whatever rights the user
  // running the tests has.
  BestScoresFile unwritable("/dev/null/quelb/best-scores", err_);
  EXPECT_EQ(unwritable.Keep("k", 10, {9, 10}), std::nullopt);
  EXPECT_EQ(unwritable.Keep("k", 10, {9, 10}), std::nullopt);
  const std::string said = err_.str();
  EXPECT_THAT(said, StartsWith("quelb: best scores are not kept: cannot "));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(Launching, HelpVersionAndExportNeedNoDisplay) {
  EXPECT_EQ(Run({"--help"}).exitStatus, 0);
  EXPECT_EQ(out_.str(), UsageText());
  EXPECT_EQ(Run({"--version"}).exitStatus, 0);
  EXPECT_THAT(out_.str(), ::testing::MatchesRegex("quelb [0-9]+\\.[0-9]+\\.[0-9]+\n"));
  EXPECT_EQ(Run({"--export-questions"}).exitStatus, 0);
  // The export is saved before the next Run empties out_. Checking it then proves the round trip:
  // what --export-questions writes is a pack that the reader accepts without problems.
  const std::string exported = Write("export.txt", out_.str());
  EXPECT_EQ(Run({"--check", exported}).exitStatus, 0);
  // The comma after "no problems" leads into the count of notes, which the built-in bank does
  // have; the newline before the name shows that they are listed above the summary.
  EXPECT_THAT(out_.str(), HasSubstr("\n" + exported + ": 84 questions, no problems, "));
  EXPECT_EQ(err_.str(), "");
  const Launch plain = Run({});
  EXPECT_FALSE(plain.exitStatus);
  EXPECT_TRUE(plain.bank.empty());  // the built-in bank
}

// The shipped packs pass the check, and each of their typed questions says what the judge must
// accept and refuse, so the check has tried it; none has an answer that is very easy to pass.
TEST_F(Launching, TheExamplePacksPassTheCheck) {
  int packs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(QUELB_SOURCE_DIR) / "data/packs")) {
    ++packs;
    const std::string path = entry.path().string();
    EXPECT_EQ(Run({"--check", path}).exitStatus, 0) << err_.str();
    std::string error;
    const packs::PackResult pack = packs::ReadPack(*ReadPackFile(path, error));
    // checks and records are walked with one index below, so unequal sizes must stop the test here
    // before checks[i] can run past its end.
    ASSERT_EQ(pack.checks.size(), pack.records.size());
    EXPECT_EQ(packs::FormatNotes(pack, path), "");
    for (size_t i = 0; i < pack.records.size(); ++i) {
      if (pack.records[i].kind != questions::RecordKind::kTypedAnswer) continue;
      EXPECT_FALSE(pack.checks[i].mustAccept.empty())
          << path << ": " << pack.records[i].questionText;
      EXPECT_FALSE(pack.checks[i].mustRefuse.empty())
          << path << ": " << pack.records[i].questionText;
    }
  }
  // Without a lower limit an empty folder would pass, since the loop would have nothing to check.
  EXPECT_GE(packs, 5);
}

TEST_F(Launching, AnOversizedFileIsReadOnlyToOnePastTheLimit) {
  // The file is 1000 bytes over the limit, but reading stops after one. That one extra byte is
  // enough to tell a file that is too large from one that just fits.
  const std::string big = Write("big.txt", std::string(packs::kPackMaxBytes + 1000, 'x'));
  std::string error;
  EXPECT_EQ(ReadPackFile(big, error)->size(), packs::kPackMaxBytes + 1);
  EXPECT_EQ(Run({"--check", big}).exitStatus, 2);
  EXPECT_THAT(err_.str(), StartsWith(big + ":1:1: the file holds more than 4194304 bytes"));
}

// A pack's bank, played through the headless game: every question answered right, so each round
// asks every record once and the rounds go on.
class PackGame : public Launching {
 protected:
  // The player is called when the game waits for a key and answers from state_, which the running
  // game keeps up to date. Returning false ends the script, which leaves RunGame as ScriptEnded;
  // other exceptions pass through to the test. The stop comes at the question after the last one
  // wanted, so with questions = 4 the fifth has been chosen but not answered.
  void Play(const std::vector<questions::QuestionRecord>& bank, int questions) {
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    platform.SetPlayer([&](runtime::HeadlessPlatform& p) {
      if (state_.questionNumber == 0) {
        p.Type(runtime::keys::Char(' '));  // past the title
        return true;
      }
      if (state_.questionNumber > questions) return false;
      asked_.push_back(state_.recordNumber);
      if (state_.kind == 0) {
        p.Type(state_.answer1);
        p.Type(runtime::keys::Enter());
      } else {
        // For a multiple-choice question kind is the number of the right option: 2 gives 'a' + 1,
        // the key b.
        p.Type(runtime::keys::Char(static_cast<char>('a' + state_.kind - 1)));
      }
      return true;
    });
    try {
      RunGame(rt, state_, bank);
    } catch (const runtime::ScriptEnded&) {
    }
  }

  // Takes the pack through a file and the command line, so the bank played is the one a player
  // would get, not one put together by hand.
  std::vector<questions::QuestionRecord> BankOf(std::string_view pack) {
    const Launch launch = Run({"--questions", Write("pack.txt", pack)});
    EXPECT_FALSE(launch.exitStatus) << err_.str();
    return launch.bank;
  }

  // Both outlive Play so that a test can examine them afterwards. Nothing resets them, so a test
  // plays once.
  GameState state_;
  std::vector<int> asked_;
};

TEST_F(PackGame, OneQuestionIsAskedAgainInEveryRound) {
  Play(BankOf("Only question?\n= YES\n"), 4);
  EXPECT_EQ(state_.questionCount, 1);
  EXPECT_EQ(asked_, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(state_.correctCount, 4);
  EXPECT_EQ(state_.round, 5);  // the fifth question, where the run stopped, began round 5
}

TEST_F(PackGame, ThreeQuestionsAreEachAskedOnceARound) {
  // Mixes typed and multiple-choice questions. Nine answers make three full rounds of three.
  Play(BankOf("One?\n= ONE\n\nTwo?\n- a\n* b\n- c\n\nThree?\n= THREE\n= 3\n"), 9);
  EXPECT_EQ(state_.questionCount, 3);
  ASSERT_EQ(asked_.size(), 9u);
  for (size_t round = 0; round < 3; ++round) {
    // Round 1, for example, takes the entries 3 to 5. Three entries that form the set 1, 2, 3 hold
    // no repeat, and the order within a round is left open.
    const std::set<int> records(asked_.begin() + 3 * round, asked_.begin() + 3 * round + 3);
    EXPECT_EQ(records, (std::set<int>{1, 2, 3})) << round;
  }
  EXPECT_EQ(state_.correctCount, 9);
  EXPECT_EQ(state_.answeredCount, 9);
}

TEST_F(PackGame, ABankWithoutQuestionsOrSentinelIsRefusedBeforeAnythingIsShown) {
  // In turn: nothing at all, the sentinel without a question, and a question without the sentinel
  // after it.
  const std::vector<std::vector<questions::QuestionRecord>> banks = {
      {},
      {questions::SentinelRecord()},
      {{"Q?", "X", "0", "0", questions::RecordKind::kTypedAnswer}}};
  for (const auto& bank : banks) {
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    GameState state;
    EXPECT_THROW(RunGame(rt, state, bank), RefusedBank);
    // No picture was presented, so the bank is refused before the title screen. PlayProgram turns
    // the same refusal into status 2.
    EXPECT_EQ(platform.PresentCount(), 0);
    EXPECT_EQ(PlayProgram(platform, {}, bank), 2);
  }
}

// Only a refused bank is reported as one: any other std::invalid_argument is a fault of the
// program and leaves it as such, not as "quelb: ..." and status 2.
TEST_F(PackGame, AnInvalidArgumentThatIsNoRefusedBankIsNotReportedAsOne) {
  runtime::HeadlessPlatform platform;
  // Thrown in the player's turn, so it rises from inside the running game and must pass through
  // PlayProgram unchanged.
  platform.SetPlayer(
      [](runtime::HeadlessPlatform&) -> bool { throw std::invalid_argument("stoi"); });
  EXPECT_THROW(PlayProgram(platform), std::invalid_argument);
}

}  // namespace
}  // namespace quelb::programs::desktop
