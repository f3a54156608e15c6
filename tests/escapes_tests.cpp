// The escape rule: text from the world shown in one line with every unprintable character and
// every byte that is not UTF-8 as an escape that cannot be forged.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/escapes.h"

namespace quelb::runtime {
namespace {

TEST(Escapes, UnprintableTextIsEscapedAndTheRestKept) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain pack.txt", "plain pack.txt"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
      {"a\nb:1:1: forged", "a\\nb:1:1: forged"},
      {"tab\there\r", "tab\\there\\r"},
      {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"\xC2\x9B"
       "c1",
       "\\u009Bc1"},
      {"txt.\xE2\x80\xAE"
       "exe",
       "txt.\\u202Eexe"},  // right-to-left override
      {"zero\xE2\x80\x8Bwidth\xEF\xBB\xBF", "zero\\u200Bwidth\\uFEFF"},
      {"tag\xF3\xA0\x81\x81", "tag\\U000E0041"},
      {"bad\xFF\xC3", "bad\\xFF\\xC3"},        // not UTF-8
      {"back\\x41slash", "back\\\\x41slash"},  // no escape forged
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeUnprintable(text), escaped) << escaped;
}

}  // namespace
}  // namespace quelb::runtime
