// What the reading of a pack says about it: the problems and notes it collects, and the name a
// message gives a character.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "packs/pack_result.h"
#include "runtime/escapes.h"
#include "runtime/utf8.h"

namespace quelb::packs {

// Collects problems or notes, listing the first kPackMaxListedProblems and counting the rest.
class Problems {
 public:
  Problems(std::vector<PackProblem>& listed, size_t& unlisted)
      : listed_(listed), unlisted_(unlisted) {}
  void Add(int line, int column, std::string message) {
    if (listed_.size() < kPackMaxListedProblems) {
      listed_.push_back({line, column, std::move(message)});
    } else {
      ++unlisted_;
    }
  }

 private:
  std::vector<PackProblem>& listed_;
  size_t& unlisted_;
};

// A character as a message names it: "U+00E9 "é"", an unprintable one by number only.
inline std::string CodePointName(char32_t code) {
  std::string name = "U+" + runtime::UpperHex(code, 4);
  if (!runtime::IsUnprintable(code)) {
    name += " \"";
    runtime::AppendUtf8(name, code);
    name += '"';
  }
  return name;
}

}  // namespace quelb::packs
