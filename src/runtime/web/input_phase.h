// What the game waits for from the player, as the page's touch controls and text field need to
// know it: read from the game's announcements, which mark where each wait begins and ends.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/announcements.h"

namespace quelb::runtime::web {

enum class InputPhase {
  kNone,         // nothing asked of the player (a question typing out, the feedback, the end)
  kAnyKey,       // a key goes on: the title screen, the help overlay
  kTypedAnswer,  // the entry line reads a typed answer (help may be called up)
  kChoice,       // A, B or C is awaited (help may be called up)
};

// The phase that begins with an announcement of `kind`; nullopt when the phase goes on (an
// entry line redrawn, the score line, the sound notice).
std::optional<InputPhase> PhaseAfter(AnnouncementKind kind);

// The page's name of a phase: "none", "any-key", "typed-answer", "choice".
std::string_view PhaseName(InputPhase phase);

// Whether the game takes F1 for its help in `phase`: while an answer is awaited.
bool OffersHelp(InputPhase phase);

inline constexpr InputPhase kEveryInputPhase[] = {InputPhase::kNone, InputPhase::kAnyKey,
                                                  InputPhase::kTypedAnswer, InputPhase::kChoice};

}  // namespace quelb::runtime::web
