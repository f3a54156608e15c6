// The note finder: where a good pack is worth a second look, a typed answer very easy to pass or a
// text the screen draws otherwise than the script wants. Notes never keep a pack from being played.
#pragma once

#include <string>
#include <vector>

#include "answers/answer_judge.h"
#include "packs/pack_lines.h"
#include "packs/pack_problems.h"

namespace quelb::packs {

// Notes on the characters of one segment, seen one by one as the screen shows them: a script the
// screen draws without its joining, and a combining mark that NFC left with no letter to join. One
// note of each on a segment.
class CharacterNotes {
 public:
  CharacterNotes(const Segment& segment, Problems& notes) : segment_(segment), notes_(notes) {}
  // The character at `index` of the segment, one the screen shows. ASCII is neither joined nor a
  // mark, so printable ASCII need not be seen.
  void See(char32_t code, size_t index);

 private:
  const Segment& segment_;
  Problems& notes_;
  bool markNoted_ = false;
  bool joinedNoted_ = false;
};

// Notes where an accepted answer is very easy to pass: some text of one or two letters or digits
// passes it, or another accepted answer of the question passes whatever it passes. `accepted` are
// the answers of `segments` as the judge compares them.
void NoteEasyAnswers(const std::vector<Segment>& segments, const std::vector<std::string>& accepted,
                     answers::Judge judge, Problems& notes);

}  // namespace quelb::packs
