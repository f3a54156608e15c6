// The one UTF-8 decoder every text goes through (keys, the page's text field, question packs), and
// the one code page 437 conversion: malformed input is refused the same way everywhere.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/cp437.h"
#include "runtime/pc_keyboard.h"
#include "runtime/utf8.h"
#include "runtime/web/browser_keys.h"

namespace quelb::runtime {
namespace {

struct Sequence {
  std::string_view bytes;
  const char* what;
};

// Malformed throughout: the decoder takes each byte alone and says so.
constexpr Sequence kMalformed[] = {
    {"\x80", "a lone continuation byte"},
    {"\xBF", "another continuation byte"},
    {"\xC0\x80", "U+0000 in two bytes (overlong)"},
    {"\xC1\x81", "A in two bytes (overlong)"},
    {"\xE0\x80\x80", "U+0000 in three bytes (overlong)"},
    {"\xE0\x9F\xBF", "U+07FF in three bytes (overlong)"},
    {"\xF0\x80\x80\x80", "U+0000 in four bytes (overlong)"},
    {"\xF0\x8F\xBF\xBF", "U+FFFF in four bytes (overlong)"},
    {"\xED\xA0\x80", "the first high surrogate"},
    {"\xED\xBF\xBF", "the last low surrogate"},
    {"\xF4\x90\x80\x80", "U+110000, past the last code point"},
    {"\xF5\x80\x80\x80", "a lead byte past U+10FFFF"},
    {"\xF8\x88\x80\x80\x80", "a five-byte form"},
    {"\xFE", "0xFE"},
    {"\xFF", "0xFF"},
    {"\xC3", "a two-byte sequence cut short"},
    {"\xE2\x82", "a three-byte sequence cut short"},
    {"\xF0\x9F\x98", "a four-byte sequence cut short"},
    {"\xE2\xFF\xA1", "a continuation byte missing"},
    {"\xC3\xC3", "a lead byte where a continuation belongs"},
};

TEST(Utf8, MalformedSequencesAreRefusedOneByteAtATime) {
  for (const Sequence& s : kMalformed) {
    const DecodedCharacter decoded = DecodeUtf8(s.bytes);
    EXPECT_EQ(static_cast<uint32_t>(decoded.code), static_cast<uint32_t>(kMalformedUtf8)) << s.what;
    EXPECT_EQ(decoded.length, 1u) << s.what;
  }
}

TEST(Utf8, TheEdgesOfEachLengthDecode) {
  struct Good {
    std::string_view bytes;
    char32_t code;
  };
  constexpr Good kGood[] = {
      {std::string_view("\0", 1), 0x0000},
      {"\x7F", 0x007F},
      {"\xC2\x80", 0x0080},
      {"\xDF\xBF", 0x07FF},
      {"\xE0\xA0\x80", 0x0800},
      {"\xED\x9F\xBF", 0xD7FF},
      {"\xEE\x80\x80", 0xE000},
      {"\xEF\xBF\xBF", 0xFFFF},
      {"\xF0\x90\x80\x80", 0x10000},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const Good& g : kGood) {
    const DecodedCharacter decoded = DecodeUtf8(g.bytes);
    EXPECT_EQ(static_cast<uint32_t>(decoded.code), static_cast<uint32_t>(g.code))
        << std::hex << static_cast<uint32_t>(g.code);
    EXPECT_EQ(decoded.length, g.bytes.size()) << std::hex << static_cast<uint32_t>(g.code);
    std::string encoded;
    AppendUtf8(encoded, g.code);
    EXPECT_EQ(encoded, g.bytes) << std::hex << static_cast<uint32_t>(g.code);
  }
}

// The keyboard (SDL's text events) and the page (its keys and its text field) type nothing for a
// malformed sequence, and go on with what follows it.
TEST(Utf8, KeysAndThePageTypeNothingForMalformedText) {
  for (const Sequence& s : kMalformed) {
    EXPECT_EQ(Utf8ToCp437(std::string(s.bytes) + "z"), "z") << s.what;
    const std::vector<KeyPress> typed = web::KeyPressesForText(std::string(s.bytes) + "z");
    ASSERT_EQ(typed.size(), 1u) << s.what;
    EXPECT_EQ(typed[0].character, 'z') << s.what;
    web::BrowserKeyboard keyboard;
    EXPECT_FALSE(keyboard.KeyDown("KeyA", s.bytes, 0).press) << s.what;
  }
}

TEST(Cp437, CodeZeroShowsABlankAndNoCharacterBecomesIt) {
  EXPECT_EQ(Cp437ToUtf8(std::string("A\0B", 3)), "A B");
  EXPECT_EQ(Cp437ToUtf8("\x80\xE1\xFE"),
            "\xC3\x87\xC3\x9F\xE2\x96\xA0");  // C-cedilla, sharp s, block
  EXPECT_FALSE(UnicodeToCp437(0x0000));
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(kCp437ToUnicode[code]).value_or(0), code < 0x20 ? 0 : code) << code;
  }
}

}  // namespace
}  // namespace quelb::runtime
