// The checks of a pack's settings, the "@NAME VALUE" lines before its first question: a known name,
// given once, with a value it takes.
#pragma once

#include <array>
#include <cstddef>

#include "packs/pack_lines.h"
#include "packs/pack_problems.h"
#include "packs/pack_settings.h"

namespace quelb::packs {

// The settings a pack may give: judge, round and shuffle.
inline constexpr size_t kSettingCount = 3;

class SettingChecks {
 public:
  SettingChecks(PackSettings& settings, Problems problems)
      : settings_(settings), problems_(problems) {}

  // A setting line before the first question: "@" then its name, then its value after a blank.
  // A good one is kept in the settings.
  void Setting(const Segment& segment);

 private:
  PackSettings& settings_;
  Problems problems_;
  std::array<bool, kSettingCount> given_{};
};

}  // namespace quelb::packs
