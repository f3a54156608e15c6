// The tables tools/unicodegen converts from Unicode's data files at build time, each sorted by its
// first code point (compositions by their pair). runtime/unicode.h is their reader.
#pragma once

#include <cstdint>
#include <span>

namespace quelb::runtime {

// What a pack's text may do with a character, from its general category.
enum class CharacterKind : uint8_t {
  kOrdinary,
  kMark,        // a combining mark (Mn, Mc, Me)
  kUnshowable,  // controls, format characters, private use, surrogates, separators, unassigned
};

namespace unicode_data {

struct Decomposition {
  char32_t code;
  char32_t first;
  char32_t second;  // 0 for a decomposition into one character
};
struct CombiningClass {
  char32_t code;
  uint8_t combiningClass;
};
struct Composition {
  char32_t first;
  char32_t second;
  char32_t composite;
};
struct CaseMapping {
  char32_t code;
  char32_t mapped;
};
struct KindRange {
  char32_t first;
  char32_t last;
  CharacterKind kind;
};
struct CodeRange {
  char32_t first;
  char32_t last;
};
struct ScriptRange {
  char32_t first;
  char32_t last;
  const char* script;
};

extern const std::span<const Decomposition> kDecompositions;
extern const std::span<const CombiningClass> kCombiningClasses;
extern const std::span<const Composition> kCompositions;
extern const std::span<const CaseMapping> kUpperCases;
extern const std::span<const KindRange> kKinds;          // every code point, in runs
extern const std::span<const ScriptRange> kRightToLeft;  // the characters written right to left
extern const std::span<const ScriptRange> kJoined;       // scripts whose letters join or reorder
extern const std::span<const CodeRange> kPunctuationAndSpaces;  // categories P* and Zs
extern const std::span<const CodeRange> kDecimalDigits;         // category Nd

}  // namespace unicode_data
}  // namespace quelb::runtime
