// Text in the world's scripts on its whole road: a pack's line read and normalised, typed out on
// the screen in Unifont's own glyphs (one cell or two), typed on the entry line key by key and
// judged with Unicode's case mapping; and NFC and upper case against a table from Unicode's tests.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "answers/typed_answer.h"
#include "packs/pack_reader.h"
#include "packs/pack_report.h"
#include "runtime/game_text.h"
#include "runtime/glyph_map.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/pc_keyboard.h"
#include "runtime/unicode.h"
#include "screen/question_display.h"

namespace quelb {
namespace {

// unifont.hex read here on its own, so the screen's glyphs are checked against the font itself.
const std::map<char32_t, std::string>& UnifontHex() {
  static const std::map<char32_t, std::string> kGlyphs = [] {
    std::map<char32_t, std::string> read;
    std::ifstream in(QUELB_UNIFONT_HEX);
    std::string line;
    while (std::getline(in, line)) {
      const size_t colon = line.find(':');
      read[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] =
          line.substr(colon + 1);
    }
    return read;
  }();
  return kGlyphs;
}

// Whether the cells from (row, column) show `code`'s Unifont glyph, one cell wide or two, in
// `colour` on black.
bool ShowsUnifontGlyph(const runtime::Screen& screen, int row, int column, char32_t code,
                       int colour) {
  const std::string& hex = UnifontHex().at(code);
  const int width = hex.size() == 64 ? 16 : 8;
  for (int y = 0; y < 16; ++y) {
    const unsigned bits = std::stoul(hex.substr(y * width / 4, width / 4), nullptr, 16);
    for (int x = 0; x < width; ++x) {
      const bool ink = (bits >> (width - 1 - x)) & 1;
      const uint8_t pixel = screen.Pixel((column - 1) * 8 + x, (row - 1) * 16 + y);
      if (pixel != (ink ? colour : 0)) return false;
    }
  }
  return true;
}

struct Script {
  const char* name;
  const char* question;
  const char* answer;  // as the pack writes it
  const char* typed;   // as a player types it: lower case, or decomposed
  int cells;           // the cells the answer takes
};

const Script kScripts[] = {
    {"Polish", "Gdzie le\u017Cy \u0141\u00F3d\u017A?", "\u0141\u00F3d\u017A", "\u0142\u00F3d\u017A",
     4},
    {"Portuguese", "Capital de S\u00E3o Paulo?", "S\u00C3O PAULO", "s\u00E3o paulo", 9},
    {"Turkish", "\u015Eehir?", "\u0130ZM\u0130R", "\u0130zm\u0130r", 5},
    {"Greek", "\u03A0\u03C1\u03C9\u03C4\u03B5\u03CD\u03BF\u03C5\u03C3\u03B1;",
     "\u0391\u0398\u0397\u039D\u0391", "\u03B1\u03B8\u03B7\u03BD\u03B1", 5},
    {"Cyrillic", "\u0421\u0442\u043E\u043B\u0438\u0446\u0430?",
     "\u041C\u043E\u0441\u043A\u0432\u0430", "\u043C\u043E\u0441\u043A\u0432\u0430", 6},
    {"Armenian", "\u0544\u0561\u0575\u0580\u0561\u0584\u0561\u0572\u0561\u0584?",
     "\u0535\u0580\u0587\u0561\u0576", "\u0565\u0580\u0587\u0561\u0576", 5},
    {"Georgian", "\u10D3\u10D4\u10D3\u10D0\u10E5\u10D0\u10DA\u10D0\u10E5\u10D8?",
     "\u10D7\u10D1\u10D8\u10DA\u10D8\u10E1\u10D8", "\u10D7\u10D1\u10D8\u10DA\u10D8\u10E1\u10D8", 7},
    // Vietnamese typed as a letter and its combining marks: NFC makes them one character.
    {"Vietnamese", "Th\u1EE7 \u0111\u00F4?", "H\u00E0 N\u1ED9i", "ha\u0300 no\u0302\u0323i", 6},
    {"CJK", "\u65E5\u672C\u306E\u9996\u90FD\u306F\uFF1F", "\u6771\u4EAC", "\u6771\u4EAC", 4},
    {"Kana", "\u3068\u3046\u304D\u3087\u3046\uFF1F", "\u30C8\u30A6\u30AD\u30E7\u30A6",
     "\u30C8\u30A6\u30AD\u30E7\u30A6", 10},
    {"Hangul", "\uD55C\uAD6D\uC758 \uC218\uB3C4\uB294?", "\uC11C\uC6B8", "\uC11C\uC6B8", 4},
};

TEST(UnicodeText, EveryScriptIsReadShownTypedAndJudged) {
  for (const Script& script : kScripts) {
    SCOPED_TRACE(script.name);
    const packs::PackResult pack = packs::ReadPack(
        std::string(script.question) + "\n= " + script.answer + "\n+ " + script.typed + "\n");
    ASSERT_TRUE(pack.Good()) << packs::FormatProblems(pack, script.name);
    const questions::QuestionRecord& record = pack.records.at(0);
    EXPECT_EQ(runtime::TextCells(record.answer1), script.cells);

    // The question typed out: centred by its cells, each character in its font glyph.
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    rt.SetPackText(true);
    screen::ShowQuestion(rt, record.questionText);
    const std::u32string question = runtime::TextCharacters(record.questionText);
    int column = (80 - runtime::TextCells(record.questionText)) / 2;
    while (rt.GetScreen().Cell(7, column).colour != 2) ++column;
    for (const char32_t code : question) {
      const int cells = runtime::GlyphCells(code);
      if (runtime::GlyphWidthOf(code) != runtime::GlyphWidth::kCodePage) {
        EXPECT_TRUE(ShowsUnifontGlyph(rt.GetScreen(), 7, column, code, 2))
            << "U+" << std::hex << static_cast<unsigned>(code) << " at column " << std::dec
            << column;
      }
      column += cells;
    }

    // The entry line: typed key by key as an input method hands the characters over.
    for (const char32_t code : runtime::TypedCharacters(script.typed)) {
      platform.Type(runtime::TypedPress(0, code, 0));
    }
    platform.Type(runtime::keys::Enter());
    std::string typedAnswer;
    int answerCorrect = 0, tryNextAnswer = 0;
    answers::AskTypedAnswer(rt, record.answer1, answerCorrect, typedAnswer, tryNextAnswer);
    EXPECT_EQ(answerCorrect, 1) << typedAnswer;
    const int typedCells = runtime::TextCells(script.typed);
    EXPECT_EQ(rt.GetScreen().CellText(15, (80 - typedCells) / 2, typedCells), script.typed)
        << "the entry line shows what was typed";
  }
}

// The built-in game's keyboard types code page 437 only, as it always has.
TEST(UnicodeText, TheBuiltInGamesKeysTypeTheCodePageOnly) {
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt(platform);
  platform.Type(runtime::TypedPress(0, U'\u03BB', 0));  // Greek lambda: not in the code page
  platform.Type(runtime::TypedPress(0, U'\u00E9', 0));  // e-acute: code 130
  platform.Type(runtime::keys::Enter());
  std::string typedAnswer;
  int answerCorrect = 0, tryNextAnswer = 0;
  answers::AskTypedAnswer(rt, "X", answerCorrect, typedAnswer, tryNextAnswer);
  EXPECT_EQ(typedAnswer, "\u00C9");
}

// A wide character never straddles the grid's edge, and one cut in half leaves no half behind.
TEST(UnicodeText, WideCharactersTakeTwoCellsAndNeverHalfOfOne) {
  runtime::Screen screen;
  screen.MoveCursor(1, 80);
  screen.PrintText("\u6771");
  EXPECT_EQ(screen.Cell(1, 80).character, U' ');
  EXPECT_EQ(screen.Cell(2, 1).character, U'\u6771');
  EXPECT_TRUE(screen.Cell(2, 2).wideRight);
  EXPECT_EQ(screen.CellText(2, 1, 2), "\u6771");
  screen.MoveCursor(2, 2);
  screen.PrintText("a");
  EXPECT_EQ(screen.CellText(2, 1, 2), " a");
  for (int y = 16; y < 32; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(screen.Pixel(x, y), 0) << "the left half is wiped";
  }
}

// NFC and the simple upper case against cases of Unicode's own tests (NormalizationTest.txt)
// and UnicodeData.txt: the page runs the same tables through the same code, compiled to
// WebAssembly, and its test compares it with this table.
TEST(UnicodeText, NormalisationAndUpperCaseFollowUnicode) {
  const struct {
    const char* text;
    const char* nfc;
    const char* upper;
  } kCases[] = {
      {"e\u0301", "\u00E9", "\u00C9"},
      {"\u1E0B\u0323", "\u1E0D\u0307", "\u1E0C\u0307"},  // marks reordered, then composed
      {"\u0071\u0307\u0323", "\u0071\u0323\u0307", "\u0051\u0323\u0307"},
      {"\u212B", "\u00C5", "\u00C5"},              // a singleton: the Angstrom sign is A-ring
      {"\u1100\u1161\u11A8", "\uAC01", "\uAC01"},  // Hangul jamo become a syllable
      {"\u0344", "\u0308\u0301", "\u0308\u0301"},  // excluded from composition
      {"\u03C3\u03C2\u00DF\u0131", "\u03C3\u03C2\u00DF\u0131", "\u03A3\u03A3\u00DF\u0049"},
      {"\u0301a", "\u0301a", "\u0301A"},  // a mark before any letter stays where it is
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(runtime::ToNfc(std::string_view(c.text)), c.nfc) << c.text;
    EXPECT_EQ(runtime::UnicodeUpperCase(runtime::ToNfc(std::string_view(c.text))), c.upper)
        << c.text;
  }
}

}  // namespace
}  // namespace quelb
