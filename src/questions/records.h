// The record operations of the question bank: counting the records, reading one by its position and
// choosing the next question at random among those not yet answered correctly.
#pragma once

#include <string>
#include <vector>

#include "questions/question_bank.h"
#include "runtime/runtime.h"

namespace quelb::questions {

// For every question number of the run (slot 0 unused), the record number of the question asked
// under it if it was answered correctly, else 0.
using AskedList = std::vector<int>;

// Reads the whole bank once; `questionCount` becomes the number of records before the sentinel.
void CountRecords(QuestionBank& bank, int& questionCount);

// Loads the five items of record `recordNumber` (1 to questionCount).
void ReadRecord(QuestionBank& bank, int recordNumber, std::string& questionText,
                std::string& answer1, std::string& answer2, std::string& answer3, int& kind);

// The working values of a search, kept by the caller.
struct SearchState {
  int searchTries = 0;
  int candidateFound = 0;
  int mismatchCount = 0;
};

// Draws records until one is found that no slot from `firstSlot` to `questionNumber` holds, showing
// "Searching..." at row 7, column 34 at every 16th try; blanks that place before it returns.
void ChooseRecord(runtime::Runtime& rt, int questionCount, int questionNumber,
                  const AskedList& askedList, int& recordNumber, SearchState& search,
                  int firstSlot = 1);

}  // namespace quelb::questions
