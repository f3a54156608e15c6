// The golden scenes: fixed moments of a game played headless from a fixed clock over a small fixed
// bank, and the background tune's entry list. The golden test compares them with tests/golden/;
// the tool quelb_golden writes them there.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "questions/question_bank.h"
#include "runtime/screen.h"

namespace quelb::testing_support {

struct Scene {
  std::string name;  // also the file name, without ".png"
  runtime::Screen screen;
};

// The bank of the question scenes: one typed-answer and one multiple-choice record, and the
// sentinel. Edits of the built-in bank leave the golden frames alone.
std::span<const questions::QuestionRecord> SceneBank();

// Plays the scene game once: the title, the typed-answer question with part of an answer typed,
// the help overlay, the multiple-choice question with its options, one frame of the flash after a
// right answer and one after a wrong answer; then, in a second game, the end screen of a round of
// 2. Throws std::runtime_error if a scene did not occur.
std::vector<Scene> PlayScenes();
Scene PlayRoundEndScene();

// One pass of the background tune as the music queue receives it, one entry a line.
std::string TuneEntryList();

}  // namespace quelb::testing_support
