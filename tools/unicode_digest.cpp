// Prints one line that sums up the Unicode rules the game was built with: for every code point its
// kind, its upper case, its NFC alone and before two combining marks, and the text's screen cells,
// folded into one hash. The desktop's build and the page's (run under node) must print the same.
// Usage: unicode_digest
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/glyph_map.h"
#include "runtime/unicode.h"

namespace {

// FNV-1a over 32-bit values.
class Digest {
 public:
  void Add(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash_ = (hash_ ^ ((value >> shift) & 0xFF)) * 0x100000001B3u;
    }
  }
  void Add(const std::u32string& text) {
    Add(static_cast<uint32_t>(text.size()));
    for (const char32_t code : text) Add(static_cast<uint32_t>(code));
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325u;
};

}  // namespace

int main() {
  using namespace quelb::runtime;
  Digest digest;
  size_t changed = 0;
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;  // no text holds a surrogate
    digest.Add(static_cast<uint32_t>(KindOf(code)));
    digest.Add(static_cast<uint32_t>(UpperCaseOf(code)));
    digest.Add(static_cast<uint32_t>(GlyphWidthOf(code)));
    digest.Add(static_cast<uint32_t>(RightToLeftScript(code).has_value()));
    digest.Add(static_cast<uint32_t>(JoinedScript(code).has_value()));
    const std::u32string alone = ToNfc(std::u32string(1, code));
    const std::u32string marked = ToNfc(std::u32string{code, 0x0307, 0x0323});
    digest.Add(alone);
    digest.Add(marked);
    if (alone != std::u32string(1, code)) ++changed;
  }
  std::printf("unicode rules: %zu code points changed by NFC, digest %016llx\n", changed,
              static_cast<unsigned long long>(digest.Value()));
  return 0;
}
