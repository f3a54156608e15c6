// What the game waits for from the player, as the page's touch controls and text field need to
// know it: read from the game's announcements, which mark where each wait begins and ends.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/announcements.h"

namespace quelb::runtime::web {

// The phase that begins with an announcement of `kind` (runtime/announcements.h); nullopt when
// the phase goes on (an entry line redrawn, the score line, the sound notice).
constexpr std::optional<InputPhase> PhaseAfter(AnnouncementKind kind) {
  return FactsOf(kind).phaseAfter;
}

// The page's name of a phase: "none", "any-key", "typed-answer", "choice".
std::string_view PhaseName(InputPhase phase);

// Whether the game takes F1 for its help in `phase`: while an answer is awaited.
bool OffersHelp(InputPhase phase);

inline constexpr InputPhase kEveryInputPhase[] = {InputPhase::kNone, InputPhase::kAnyKey,
                                                  InputPhase::kTypedAnswer, InputPhase::kChoice};

}  // namespace quelb::runtime::web
