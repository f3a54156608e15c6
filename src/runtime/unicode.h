// Unicode's rules the game needs for the text of packs and of the keys: NFC, the simple upper-case
// mapping, the kind of a character and the scripts written right to left, all from Unicode's own
// data converted at build time, so the desktop and the page decide alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/unicode_data.h"

namespace quelb::runtime {

// `text` in Normalization Form C: canonically decomposed, marks in canonical order, recomposed.
std::u32string ToNfc(std::u32string_view text);
// UTF-8 in NFC; a malformed sequence is kept as it stands.
std::string ToNfc(std::string_view utf8);
// Whether a text may be cut just before `code` and each part put in NFC on its own, with the same
// result as the whole: the character (as decomposed) begins with a starter that composes with
// nothing before it. Every character below U+0300 is such a one.
bool NfcBoundaryBefore(char32_t code) noexcept;

// The character's simple upper-case mapping (one character for one: "ß" stays "ß").
char32_t UpperCaseOf(char32_t code) noexcept;

CharacterKind KindOf(char32_t code);

// Whether the screen shows the character as itself: it has a glyph, and it is no control, format
// character, private-use character, surrogate, separator or unassigned code point.
bool ScreenShows(char32_t code);

// Whether the character is punctuation (a hyphen, a full stop, "。", "¿") or a space ("\u3000"
// included), as Unicode's general category says.
bool IsPunctuationOrSpace(char32_t code);

// Whether the character is a decimal digit of any script ("7", "٧", "７").
bool IsDecimalDigit(char32_t code);

// The script of a character written right to left ("Hebrew", "Arabic"), or nothing.
std::optional<std::string_view> RightToLeftScript(char32_t code);

// The script of a character whose letters join or reorder as they are written (Devanagari, Thai,
// Khmer...), which the screen draws one by one, or nothing.
std::optional<std::string_view> JoinedScript(char32_t code);

}  // namespace quelb::runtime
