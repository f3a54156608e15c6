// NFC (decomposition, canonical order, composition, with Hangul syllables by their arithmetic),
// upper case, kinds and right-to-left scripts, read from the generated tables by binary search.
#include "runtime/unicode.h"

#include <algorithm>
#include <array>
#include <vector>

#include "runtime/glyph_map.h"
#include "runtime/utf8.h"

namespace quelb::runtime {

namespace {

using namespace unicode_data;

// Hangul syllables decompose by arithmetic, not by table.
constexpr char32_t kSBase = 0xAC00;
constexpr char32_t kLBase = 0x1100;
constexpr char32_t kVBase = 0x1161;
constexpr char32_t kTBase = 0x11A7;
constexpr char32_t kLCount = 19;
constexpr char32_t kVCount = 21;
constexpr char32_t kTCount = 28;
constexpr char32_t kNCount = kVCount * kTCount;
constexpr char32_t kSCount = kLCount * kNCount;

template <typename Row>
const Row* Find(std::span<const Row> table, char32_t code) {
  const auto found = std::lower_bound(table.begin(), table.end(), code,
                                      [](const Row& row, char32_t c) { return row.code < c; });
  return found != table.end() && found->code == code ? &*found : nullptr;
}

uint8_t CombiningClassOf(char32_t code) {
  const CombiningClass* row = Find(kCombiningClasses, code);
  return row ? row->combiningClass : 0;
}

void Decompose(char32_t code, std::u32string& out) {
  if (code >= kSBase && code < kSBase + kSCount) {
    const char32_t index = code - kSBase;
    out += static_cast<char32_t>(kLBase + index / kNCount);
    out += static_cast<char32_t>(kVBase + (index % kNCount) / kTCount);
    if (index % kTCount != 0) out += static_cast<char32_t>(kTBase + index % kTCount);
    return;
  }
  if (const Decomposition* row = Find(kDecompositions, code)) {
    Decompose(row->first, out);
    if (row->second != 0) Decompose(row->second, out);
    return;
  }
  out += code;
}

// The primary composite of a pair, or 0.
char32_t Compose(char32_t first, char32_t second) {
  if (first >= kLBase && first < kLBase + kLCount && second >= kVBase &&
      second < kVBase + kVCount) {
    return kSBase + ((first - kLBase) * kVCount + (second - kVBase)) * kTCount;
  }
  if (first >= kSBase && first < kSBase + kSCount && (first - kSBase) % kTCount == 0 &&
      second > kTBase && second < kTBase + kTCount) {
    return first + (second - kTBase);
  }
  const auto found =
      std::lower_bound(kCompositions.begin(), kCompositions.end(), std::pair{first, second},
                       [](const Composition& row, std::pair<char32_t, char32_t> pair) {
                         return std::pair{row.first, row.second} < pair;
                       });
  if (found != kCompositions.end() && found->first == first && found->second == second) {
    return found->composite;
  }
  return 0;
}

}  // namespace

std::u32string ToNfc(std::u32string_view text) {
  // Below U+0300, where the combining marks begin, every character is in NFC and composes with
  // nothing before it: most texts are seen to be NFC by this look alone.
  if (std::all_of(text.begin(), text.end(), [](char32_t code) { return code < 0x300; })) {
    return std::u32string(text);
  }
  std::u32string decomposed;
  for (const char32_t code : text) Decompose(code, decomposed);
  // Canonical order: a run of marks sorted by combining class, stably.
  for (size_t i = 1; i < decomposed.size(); ++i) {
    const uint8_t combiningClass = CombiningClassOf(decomposed[i]);
    if (combiningClass == 0) continue;
    for (size_t j = i; j > 0; --j) {
      const uint8_t before = CombiningClassOf(decomposed[j - 1]);
      if (before <= combiningClass) break;
      std::swap(decomposed[j - 1], decomposed[j]);
    }
  }
  std::u32string composed;
  size_t starter = std::u32string::npos;
  int lastClass = 0;
  for (const char32_t code : decomposed) {
    const int combiningClass = CombiningClassOf(code);
    if (starter != std::u32string::npos && (lastClass < combiningClass || lastClass == 0)) {
      // Not blocked: nothing between the starter and this character has a class as high.
      if (const char32_t composite = Compose(composed[starter], code)) {
        composed[starter] = composite;
        continue;
      }
    }
    if (combiningClass == 0) starter = composed.size();
    // A mark before any starter blocks what follows it from the start of the text.
    lastClass = starter == std::u32string::npos ? 256 : combiningClass;
    composed += code;
  }
  return composed;
}

std::string ToNfc(std::string_view utf8) {
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<uint8_t>(c) < 0x80; })) {
    return std::string(utf8);  // ASCII is NFC
  }
  std::string out;
  std::u32string run;
  const auto flush = [&] {
    for (const char32_t code : ToNfc(run)) AppendUtf8(out, code);
    run.clear();
  };
  while (!utf8.empty()) {
    const DecodedCharacter decoded = DecodeUtf8(utf8);
    if (decoded.code == kMalformedUtf8) {
      flush();
      out += utf8.front();
    } else {
      run += decoded.code;
    }
    utf8.remove_prefix(decoded.length);
  }
  flush();
  return out;
}

bool NfcBoundaryBefore(char32_t code) noexcept {
  if (code < 0x300) return true;
  // The second characters of the compositions, sorted, found once.
  static const std::vector<char32_t> kSeconds = [] {
    std::vector<char32_t> seconds;
    for (const Composition& row : kCompositions) seconds.push_back(row.second);
    std::sort(seconds.begin(), seconds.end());
    seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
    return seconds;
  }();
  // A Hangul syllable begins with its leading consonant, which is a starter; its vowel and its
  // trailing consonant compose with what stands before them.
  if (code >= kSBase && code < kSBase + kSCount) return true;
  if (code >= kVBase && code < kVBase + kVCount) return false;
  if (code > kTBase && code < kTBase + kTCount) return false;
  char32_t first = code;
  while (const Decomposition* row = Find(kDecompositions, first)) first = row->first;
  return CombiningClassOf(first) == 0 &&
         !std::binary_search(kSeconds.begin(), kSeconds.end(), first);
}

char32_t UpperCaseOf(char32_t code) noexcept {
  if (code < 0x80) return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  const CaseMapping* row = Find(kUpperCases, code);
  return row ? row->mapped : code;
}

namespace {

CharacterKind KindFromTable(char32_t code) {
  const auto found =
      std::upper_bound(kKinds.begin(), kKinds.end(), code,
                       [](char32_t c, const KindRange& row) { return c < row.first; });
  if (found == kKinds.begin()) return CharacterKind::kUnshowable;
  const KindRange& row = *(found - 1);
  return code <= row.last ? row.kind : CharacterKind::kUnshowable;
}

}  // namespace

CharacterKind KindOf(char32_t code) {
  // ASCII, most of any text, from a table of its own filled from the same data once.
  static const std::array<CharacterKind, 0x80> kAsciiKinds = [] {
    std::array<CharacterKind, 0x80> kinds{};
    for (char32_t c = 0; c < kinds.size(); ++c) kinds[c] = KindFromTable(c);
    return kinds;
  }();
  return code < kAsciiKinds.size() ? kAsciiKinds[code] : KindFromTable(code);
}

bool ScreenShows(char32_t code) {
  return code >= 0x20 && GlyphCells(code) > 0 && KindOf(code) != CharacterKind::kUnshowable;
}

namespace {

bool InRanges(std::span<const unicode_data::CodeRange> ranges, char32_t code) {
  const auto found = std::upper_bound(
      ranges.begin(), ranges.end(), code,
      [](char32_t c, const unicode_data::CodeRange& row) { return c < row.first; });
  return found != ranges.begin() && code <= (found - 1)->last;
}

}  // namespace

bool IsPunctuationOrSpace(char32_t code) {
  return InRanges(unicode_data::kPunctuationAndSpaces, code);
}

bool IsDecimalDigit(char32_t code) {
  return InRanges(unicode_data::kDecimalDigits, code);
}

namespace {

std::optional<std::string_view> ScriptIn(std::span<const ScriptRange> table, char32_t code) {
  // Most of a pack's characters come before the table's first script: no search for them.
  if (table.empty() || code < table.front().first) return std::nullopt;
  const auto found =
      std::upper_bound(table.begin(), table.end(), code,
                       [](char32_t c, const ScriptRange& row) { return c < row.first; });
  if (found == table.begin()) return std::nullopt;
  const ScriptRange& row = *(found - 1);
  if (code > row.last) return std::nullopt;
  return std::string_view(row.script);
}

}  // namespace

std::optional<std::string_view> RightToLeftScript(char32_t code) {
  return ScriptIn(kRightToLeft, code);
}

std::optional<std::string_view> JoinedScript(char32_t code) {
  return ScriptIn(kJoined, code);
}

}  // namespace quelb::runtime
