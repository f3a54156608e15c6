// The built-in question bank: the shape of its 84 records and reading them back record by record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "questions/question_bank.h"
#include "questions/records.h"
#include "screen/question_display.h"

namespace quelb::questions {
namespace {

// Checks the built-in question bank as data, and then through the calls that read it back. The
// shape test walks the records once, reports each broken rule under the record's number, and
// gathers tallies that are compared with fixed totals after the walk. The reading tests take the
// same records as their expected values, and the last test feeds BankProblem small banks built by
// hand. Records are numbered from 1, so record n sits at index n - 1, and the sentinel that closes
// the bank is not part of this count.
constexpr int kRecordCount = 84;

// Lower-case letters are left out on purpose: an accepted answer written "Seven" fails, "SEVEN"
// passes.
bool IsAnswerCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '-' ||
         c == '.';
}

// The cast matters: std::isalpha is undefined for a negative value other than EOF, which a plain
// char above 127 can be.
bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsLowerCase(char c) {
  return std::islower(static_cast<unsigned char>(c)) != 0;
}

// A text shorter than the prefix compares as different, so "A" does not start with "A ".
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The display turns ^ into a quotation mark and @ into a comma, so either one elsewhere than in a
// question text is a mistake in the record.
bool HoldsMarker(const std::string& text) {
  return text.find_first_of("^@") != std::string::npos;
}

// Accepts codes 32 to 126. A byte above 127 fails whether char is signed (negative) or unsigned
// (128 or more), and an empty text passes.
bool IsPlainAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

TEST(QuestionBank, BuiltInBankHasTheAgreedShape) {
  // The kind expected at each position: 0 for a typed answer, 1 to 3 for the right option. Moving
  // or inserting a record means changing this table as well as the totals at the end.
  constexpr std::array<int, kRecordCount> kKinds = {
      1, 0, 3, 0, 2, 0, 1, 0, 3, 0, 2, 0, 0, 0, 3, 0, 2, 0, 1, 0, 0, 0, 0, 0, 3, 1, 2, 3,
      1, 2, 3, 3, 2, 0, 0, 0, 0, 2, 3, 0, 0, 1, 0, 0, 2, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0,
      0, 0, 0, 2, 3, 0, 0, 1, 0, 0, 2, 0, 0, 0, 3, 1, 0, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0};
  const auto records = BuiltInRecords();
  // Fatal, because the loop below indexes 84 records and back() needs a bank that is not empty.
  ASSERT_EQ(records.size(), static_cast<size_t>(kRecordCount + 1)) << "84 records and the sentinel";
  const QuestionRecord& sentinel = records.back();
  EXPECT_EQ(sentinel.questionText, "STOP") << "sentinel last";
  EXPECT_TRUE(sentinel.answer1 == "0" && sentinel.answer2 == "0" && sentinel.answer3 == "0" &&
              sentinel.kind == RecordKind::kTypedAnswer)
      << "sentinel items";

  std::map<RecordKind, int> kindCount;
  std::map<int, int> acceptedCount;  // accepted answers in a typed record -> records
  std::map<size_t, int> rowCount;    // rows on screen -> records
  size_t longestRow = 0;
  int quotedTexts = 0, quoteFirstTexts = 0, doubleSpaceTexts = 0;
  std::vector<long> commaMarkerCounts;

  for (int number = 1; number <= kRecordCount; ++number) {
    const QuestionRecord& r = records[number - 1];
    const std::string& q = r.questionText;
    // A non-fatal failure, so one run lists every broken rule of every record instead of stopping
    // at the first.
    auto fail = [number](const std::string& rule) {
      ADD_FAILURE() << "record " << number << ": " << rule;
    };
    if (KindNumber(r.kind) != kKinds[number - 1]) fail("kind by position");
    ++kindCount[r.kind];
    if (q == "STOP") fail("only the sentinel says STOP");
    if (q.size() < 10 || q.size() > 190) fail("question text 10 to 190 characters");
    if (r.kind != RecordKind::kTypedAnswer && q.size() > 119)
      fail("multiple-choice question at most 119 characters");
    for (const std::string* item : {&q, &r.answer1, &r.answer2, &r.answer3}) {
      if (!IsPlainAscii(*item)) fail("plain ASCII");
      if (item != &q && HoldsMarker(*item)) fail("markers only in question texts");
    }

    // The rows the display shows it on (question_display_tests holds the display to its breaks).
    const std::vector<std::string> rows = screen::WrapQuestion(q);
    // Counts by number of rows; the three totals checked below, 75 + 8 + 1, add up to all 84
    // records.
    ++rowCount[rows.size()];
    for (const std::string& row : rows) longestRow = std::max(longestRow, row.size());
    if (rows.size() == 3 && q.size() != 190) fail("the three-row question has 190 characters");

    const long quotes = std::count(q.begin(), q.end(), '^');
    if (quotes != 0) {
      ++quotedTexts;
      const size_t open = q.find('^'), close = q.rfind('^');
      // The order of the tests keeps the indexing in range: once close is beyond open + 1, there
      // is at least one character between the marks. "^^" fails here, since close is 1 and open +
      // 1 is 1, and so does "^ a^" for its leading space.
      if (quotes != 2 || close <= open + 1 || q[open + 1] == ' ' || q[close - 1] == ' ') {
        fail("one pair of quotation marks around a quotation");
      }
      if (open == 0) ++quoteFirstTexts;
    }
    const long commas = std::count(q.begin(), q.end(), '@');
    if (commas != 0) commaMarkerCounts.push_back(commas);
    if (q.find("  ") != std::string::npos) ++doubleSpaceTexts;

    if (r.kind == RecordKind::kTypedAnswer) {
      // Counts the fields before the first "0": "X", "0", "0" gives 1.
      const std::array<const std::string*, 3> answers = {&r.answer1, &r.answer2, &r.answer3};
      int accepted = 0;
      while (accepted < 3 && *answers[accepted] != "0") ++accepted;
      ++acceptedCount[accepted];
      if (accepted == 0) fail("at least one accepted answer");
      // Looks behind the first "0" for a stray answer: with "X", "0", "Y" the count stopped at 1,
      // and index 2 is then reported as a gap.
      for (int i = accepted; i < 3; ++i) {
        if (*answers[i] != "0") fail("accepted answers without gaps, \"0\" in unused fields");
      }
      for (int i = 0; i < accepted; ++i) {
        const std::string& a = *answers[i];
        if (a.size() < 3 || a.size() > 20) fail("accepted answer 3 to 20 characters");
        // The first answer has a tighter limit than the other two, which may run to 20 characters.
        if (i == 0 && a.size() > 17) fail("first accepted answer at most 17 characters");
        if (!std::all_of(a.begin(), a.end(), IsAnswerCharacter)) fail("answer characters");
        // The space in each prefix keeps words that merely start with these letters, such as "ANT"
        // or "THEBES", from being refused.
        if (StartsWith(a, "A ") || StartsWith(a, "THE ") || StartsWith(a, "AN ")) {
          fail("accepted answer begins with an article");
        }
      }
    } else {
      for (const std::string* option : {&r.answer1, &r.answer2, &r.answer3}) {
        if (option->size() < 2 || option->size() > 28) fail("option text 2 to 28 characters");
        const auto letters = std::count_if(option->begin(), option->end(), IsLetter);
        // Catches options typed all in capitals. Those with one letter or none, such as "12" or "5
        // A", have no capitalisation to judge and pass.
        if (letters > 1 && std::none_of(option->begin(), option->end(), IsLowerCase)) {
          fail("option in ordinary capitalisation");
        }
      }
    }
  }

  // Indexing the map yields 0 for a kind that never came up, so a missing kind shows as a wrong
  // count. The four totals add up to 84.
  EXPECT_EQ(kindCount[RecordKind::kTypedAnswer], 52) << "typed-answer records";
  EXPECT_EQ(kindCount[RecordKind::kOptionA], 8) << "kind 1 records";
  EXPECT_EQ(kindCount[RecordKind::kOptionB], 12) << "kind 2 records";
  EXPECT_EQ(kindCount[RecordKind::kOptionC], 12) << "kind 3 records";
  // 33 + 10 + 9 makes the 52 typed records.
  EXPECT_EQ(acceptedCount[1], 33) << "typed records with one accepted answer";
  EXPECT_EQ(acceptedCount[2], 10) << "typed records with two accepted answers";
  EXPECT_EQ(acceptedCount[3], 9) << "typed records with three accepted answers";
  EXPECT_EQ(rowCount[1], 75) << "questions on one row";
  EXPECT_EQ(rowCount[2], 8) << "questions on two rows";
  EXPECT_EQ(rowCount[3], 1) << "questions on three rows";
  EXPECT_EQ(longestRow, 72u) << "longest row";
  EXPECT_EQ(quotedTexts, 24) << "texts with quotation marks";
  // These 17 are among the 24 quoted texts, not in addition to them.
  EXPECT_EQ(quoteFirstTexts, 17) << "texts beginning with a quotation mark";
  // Sorted so that the check does not depend on which of the two texts comes first in the bank.
  std::sort(commaMarkerCounts.begin(), commaMarkerCounts.end());
  EXPECT_EQ(commaMarkerCounts, (std::vector<long>{1, 4})) << "comma markers per text";
  EXPECT_EQ(doubleSpaceTexts, 4) << "texts with two spaces in a row";
}

// Takes the fields one by one because the bank's read calls fill separate variables; the number
// only labels the failures.
void ExpectSameRecord(const std::string& questionText, const std::string& answer1,
                      const std::string& answer2, const std::string& answer3, int kind,
                      const QuestionRecord& expected, int number) {
  EXPECT_EQ(questionText, expected.questionText) << "record " << number;
  EXPECT_EQ(answer1, expected.answer1) << "record " << number;
  EXPECT_EQ(answer2, expected.answer2) << "record " << number;
  EXPECT_EQ(answer3, expected.answer3) << "record " << number;
  EXPECT_EQ(kind, KindNumber(expected.kind)) << "record " << number;
}

TEST(QuestionBank, ReadsBackRecordByRecordUpToTheSentinel) {
  const auto records = BuiltInRecords();
  QuestionBank bank(records);
  std::string questionText, answer1, answer2, answer3;
  // No record has kind -1, so a read that never sets the kind fails the comparison with record 1.
  int kind = -1;
  // Moves off the start so that Restart has something to undo. Without a working Restart the loop
  // would begin at record 2 and count 83.
  bank.ReadNext(questionText, answer1, answer2, answer3, kind);
  bank.Restart();
  int count = 0;
  for (;;) {
    bank.ReadNext(questionText, answer1, answer2, answer3, kind);
    // Leaves before counting, so the sentinel is not in the total.
    if (questionText == "STOP") break;
    ++count;
    if (count == 1 || count == kRecordCount) {
      ExpectSameRecord(questionText, answer1, answer2, answer3, kind, records[count - 1], count);
    }
    // Stops a bank that runs past 84 records without a sentinel; the loop has no other way out.
    ASSERT_LE(count, kRecordCount) << "sentinel missing";
  }
  EXPECT_EQ(count, kRecordCount);
  EXPECT_EQ(kind, 0) << "sentinel kind";
}

TEST(QuestionBank, CountAndReadRecordsOfTheBuiltInBank) {
  const auto records = BuiltInRecords();
  QuestionBank bank(records);
  int questionCount = 0;
  CountRecords(bank, questionCount);
  EXPECT_EQ(questionCount, kRecordCount);
  std::string questionText, answer1, answer2, answer3;
  int kind = -1;
  // Goes to the end and back to 1, so reading must work backwards as well as forwards, and from
  // wherever CountRecords left the bank.
  for (int number : {1, kRecordCount, 1}) {
    ReadRecord(bank, number, questionText, answer1, answer2, answer3, kind);
    ExpectSameRecord(questionText, answer1, answer2, answer3, kind, records[number - 1], number);
  }
}

TEST(QuestionBank, BankProblemRefusesBanksTheGameCannotPlay) {
  using ::testing::HasSubstr;
  const QuestionRecord question{"Q?", "X", "0", "0", RecordKind::kTypedAnswer};
  EXPECT_THAT(BankProblem({}), HasSubstr("does not end with the sentinel"));
  EXPECT_THAT(BankProblem(std::vector{question}), HasSubstr("does not end with the sentinel"));
  EXPECT_THAT(BankProblem(std::vector{SentinelRecord()}), HasSubstr("holds no questions"));
  // The bank ends properly, so only the sentinel in the middle is at fault. It sits at index 1 and
  // is reported as record 2.
  EXPECT_THAT(BankProblem(std::vector{question, SentinelRecord(), question, SentinelRecord()}),
              HasSubstr("record 2 of the question bank is a second sentinel"));
  // An empty text means the bank can be played.
  EXPECT_EQ(BankProblem(BuiltInRecords()), "");
}

}  // namespace
}  // namespace quelb::questions
