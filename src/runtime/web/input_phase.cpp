// The input phase each of the game's announcements begins.
#include "runtime/web/input_phase.h"

namespace quelb::runtime::web {

std::optional<InputPhase> PhaseAfter(AnnouncementKind kind) {
  switch (kind) {
    case AnnouncementKind::kTitle:
    case AnnouncementKind::kHelp:
    case AnnouncementKind::kRoundEnd:
      return InputPhase::kAnyKey;
    case AnnouncementKind::kAwaitingTypedAnswer:
      return InputPhase::kTypedAnswer;
    case AnnouncementKind::kAwaitingChoice:
      return InputPhase::kChoice;
    // The question loop's own steps: the question is chosen and typed out, its options appear,
    // the answer is judged; the program ends.
    case AnnouncementKind::kSearching:
    case AnnouncementKind::kQuestion:
    case AnnouncementKind::kOption:
    case AnnouncementKind::kVerdictRight:
    case AnnouncementKind::kVerdictWrong:
    case AnnouncementKind::kEnded:
      return InputPhase::kNone;
    case AnnouncementKind::kEntryLine:
    case AnnouncementKind::kScore:
    case AnnouncementKind::kRightAnswer:
    case AnnouncementKind::kSoundNotice:
      return std::nullopt;
  }
  return std::nullopt;
}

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
  return "none";
}

bool OffersHelp(InputPhase phase) {
  return phase == InputPhase::kTypedAnswer || phase == InputPhase::kChoice;
}

}  // namespace quelb::runtime::web
