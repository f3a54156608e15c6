// Counting, reading and the random choice of a record.
#include "questions/records.h"

#include <algorithm>
#include <cmath>

namespace quelb::questions {

namespace {
// Uses the bank as a sequence read forward: counting runs to the STOP sentinel, and a record is
// reached by restarting and reading up to it. The count bounds the random draws, which repeat
// until one matches no tested slot.
constexpr std::string_view kSearchingText = "Searching...";
}  // namespace

void CountRecords(QuestionBank& bank, int& questionCount) {
  // Only the question text decides, so only it is looked at: a pack of 10,000 records is counted
  // without copying 50,000 texts.
  std::string_view questionText;
  questionCount = 0;
  while (questionText != "STOP") {
    questionText = bank.ReadNextQuestionText();
    ++questionCount;
  }
  --questionCount;  // the sentinel was counted
  bank.Restart();
}

void ReadRecord(QuestionBank& bank, int recordNumber, std::string& questionText,
                std::string& answer1, std::string& answer2, std::string& answer3, int& kind) {
  // Reading n records one after the other leaves the items of the last: the records before it are
  // passed over in constant time, and only record n is read. With n below 1 nothing is read.
  bank.Restart();
  if (recordNumber < 1) return;
  bank.Skip(static_cast<size_t>(recordNumber - 1));
  bank.ReadNext(questionText, answer1, answer2, answer3, kind);
}

void ChooseRecord(runtime::Runtime& rt, int questionCount, int questionNumber,
                  const AskedList& askedList, int& recordNumber, SearchState& search,
                  int firstSlot) {
  search.candidateFound = 0;
  search.searchTries = 0;
  const int lastSlot = std::min<int>(questionNumber, static_cast<int>(askedList.size()) - 1);
  const int slotsTested = lastSlot - firstSlot + 1;
  // Some record must be absent from the tested slots, since only such a draw ends the loop.
  while (search.candidateFound != 1) {
    if (++search.searchTries > 15) {
      search.searchTries = 0;
      rt.MoveCursor(7, 34);
      rt.PrintText(kSearchingText);
      rt.Announce(runtime::AnnouncementKind::kSearching, kSearchingText);
    }
    search.mismatchCount = 0;
    const float draw = std::floor(rt.Random() * static_cast<float>(questionCount));
    // With 10 records, 0.37 gives 3.7, floored to 3: record 4. The cap keeps a product rounded up
    // to questionCount in range.
    recordNumber = std::min(1 + static_cast<int>(draw), questionCount);
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
      if (askedList[slot] != recordNumber) ++search.mismatchCount;
    }
    if (search.mismatchCount == slotsTested) search.candidateFound = 1;
  }
  rt.MoveCursor(7, 34);
  rt.PrintText("             ");
}

}  // namespace quelb::questions
