// The largest pack the reader takes, for the benchmarks: 10,000 questions of three accepted
// answers, each with a text that must pass and one that must not.
#pragma once

#include <string>

namespace quelb::bench_support {

inline const std::string& LargePack() {
  static const std::string kPack = [] {
    std::string text;
    for (int i = 0; i < 10'000; ++i) {
      const std::string n = std::to_string(i);
      text += "Question " + n + " of a large pack, which asks a long thing?\n= ANSWER NUMBER " + n +
              "\n= SECOND " + n + "\n= THIRD " + n + "\n+ answer numbr " + n + "\n! fourth " + n +
              "\n\n";
    }
    return text;
  }();
  return kPack;
}

}  // namespace quelb::bench_support
