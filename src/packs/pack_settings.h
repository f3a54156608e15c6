// How a pack asks to be played: the "@NAME VALUE" lines before its first question, as the pack
// reader keeps them and the game follows them. Without them the game plays by its own rules.
#pragma once

#include "answers/answer_judge.h"

namespace quelb::packs {

struct PackSettings {
  answers::Judge judge = answers::Judge::kGame;  // "@judge strict" or "@judge game"
  int round = 0;                // "@round N": rounds of N questions with an end screen; 0: endless
  bool shuffleOptions = false;  // "@shuffle options": options in a new order at each showing
  bool operator==(const PackSettings&) const = default;
};

}  // namespace quelb::packs
