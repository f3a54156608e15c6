// The escape rule: text from the world (a pack's name, its settings, a best-scores file) made safe
// to show in one line of a terminal or of the page, with no character that hides, reorders or
// breaks it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelb::runtime {

// Whether a character would not show as itself in a line of text: the controls (a line feed, an
// escape sequence's ESC), the line and paragraph separators, and the invisible characters that
// reorder, join or hide text (U+202E RIGHT-TO-LEFT OVERRIDE and its kin).
bool IsUnprintable(char32_t code);

// The code points from `first` to `last`, both included.
struct CodePointRange {
  char32_t first = 0;
  char32_t last = 0;
};
// The characters IsUnprintable names, as ranges in ascending order (the page's scripts take them
// from here).
std::span<const CodePointRange> UnprintableRanges();

// The escapes with a letter of their own: a backslash and `letter` stand for `code`.
struct NamedEscape {
  char32_t code = 0;
  char letter = 0;
};
inline constexpr NamedEscape kNamedEscapes[] = {
    {U'\\', '\\'}, {U'\t', 't'}, {U'\n', 'n'}, {U'\r', 'r'}};

// The numbered escapes, by the last code each stands for: `prefix`, then the code in `digits`
// hexadecimal digits (\x1B, \u202E, \U000E0041).
struct NumberedEscape {
  char32_t last = 0;
  std::string_view prefix;
  size_t digits = 0;
};
inline constexpr NumberedEscape kNumberedEscapes[] = {
    {0x7F, "\\x", 2}, {0xFFFF, "\\u", 4}, {0x10FFFF, "\\U", 8}};

// `code` in upper-case hexadecimal, at least `digits` digits: the digits of an escape and of a
// "U+" name.
std::string UpperHex(char32_t code, size_t digits);

// `text` made safe to show in one line of a terminal or of the page: every unprintable character
// becomes an escape (\t, \n, \r, \x1B, \u202E, \U000E0041), and so does every byte that is not
// UTF-8 (\xFF); a backslash is doubled, so no escape can be forged. Printable UTF-8 stays as it is.
std::string EscapeUnprintable(std::string_view text);

}  // namespace quelb::runtime
