// The page's names of the input phases.
#include "runtime/web/input_phase.h"

namespace quelb::runtime::web {

// Each result views a string literal, so it stays valid after the call.
std::string_view PhaseName(InputPhase phase) {
  switch (phase) {
    case InputPhase::kNone:
      return "none";
    case InputPhase::kAnyKey:
      return "any-key";
    case InputPhase::kTypedAnswer:
      return "typed-answer";
    case InputPhase::kChoice:
      return "choice";
  }
  // Only a value outside the cases gets here; with no default label, compilers can warn of a new
  // phase left unnamed.
  return "none";
}

bool OffersHelp(InputPhase phase) {
  return phase == InputPhase::kTypedAnswer || phase == InputPhase::kChoice;
}

}  // namespace quelb::runtime::web
