// Writes game_facts.js at build time: the facts the page's scripts need from the game (the frame's
// size, the keystrokes of the page's buttons, the key event protocol, the announcements' names,
// the score line's words, the characters shown as escapes and their forms, a pack name's length),
// taken from their definitions here, so the page keeps no copy.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "game/game.h"
#include "programs/web/question_packs.h"
#include "runtime/escapes.h"
#include "runtime/keys.h"
#include "runtime/pc_keyboard.h"
#include "runtime/screen.h"
#include "runtime/web/browser_keys.h"
#include "runtime/web/input_phase.h"
#include "screen/score_panel.h"

namespace {

using namespace quelb;

// The keystroke a key with `definition`'s scan code and modifiers makes on a PC keyboard: its
// character from the key's rule, either Shift given as the left one, no lock bits.
runtime::KeyPress Keystroke(const runtime::HotKeyDefinition& definition) {
  uint8_t modifiers = static_cast<uint8_t>(definition.anyModifiers ? 0 : definition.flags);
  if (modifiers & runtime::modifier::kShift) {
    modifiers = static_cast<uint8_t>((modifiers & ~runtime::modifier::kShift) |
                                     runtime::modifier::kLeftShift);
  }
  for (uint16_t usage = 0; usage < 256; ++usage) {
    const runtime::PcKey key = runtime::PcKeyForUsage(usage);
    if (key.rule == runtime::KeyRule::kIgnored || key.scanCode != definition.scanCode) continue;
    if (std::optional<runtime::KeyPress> press = runtime::KeyPressWithoutText(key, modifiers)) {
      return *press;
    }
  }
  return runtime::KeyPress{static_cast<uint8_t>(definition.scanCode), 0, modifiers};
}

// The phases' names as a JavaScript object of constants, and the list of those that offer help.
std::string PhaseFacts() {
  using runtime::InputPhase;
  struct Constant {
    InputPhase phase;
    const char* name;
  };
  const Constant constants[] = {{InputPhase::kNone, "NONE"},
                                {InputPhase::kAnyKey, "ANY_KEY"},
                                {InputPhase::kTypedAnswer, "TYPED_ANSWER"},
                                {InputPhase::kChoice, "CHOICE"}};
  std::string text =
      "// What the game waits for (the names the module hands to page.inputPhase), and the phases "
      "in\n// which it takes F1 for its help.\nexport const PHASE = Object.freeze({\n";
  for (const Constant& c : constants) {
    text +=
        std::string("  ") + c.name + ": '" + std::string(runtime::web::PhaseName(c.phase)) + "',\n";
  }
  text += "});\nexport const HELP_PHASES = [";
  bool first = true;
  for (const InputPhase phase : runtime::web::kEveryInputPhase) {
    if (!runtime::web::OffersHelp(phase)) continue;
    text +=
        std::string(first ? "" : ", ") + "'" + std::string(runtime::web::PhaseName(phase)) + "'";
    first = false;
  }
  return text + "];\n";
}

// A JavaScript string literal of `text`, which holds no quotation mark or line break.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// The kinds' names as a JavaScript object of constants (each name in upper case), and the score
// line as the panel shows it.
std::string AnnouncementFacts() {
  std::string text =
      "// The names of the game's announcements (the kind page.announce hears).\n"
      "export const ANNOUNCEMENT = Object.freeze({\n";
  std::set<std::string_view> named;
  for (const runtime::AnnouncementKindFacts& kind : runtime::kAnnouncementKinds) {
    if (!named.insert(kind.name).second) continue;  // the awaited answers share one, as do verdicts
    std::string constant;
    for (const char c : kind.name) constant += static_cast<char>(std::toupper(c));
    text += "  " + constant + ": " + Quoted(kind.name) + ",\n";
  }
  return text +
         "});\n// The score line as the question screen shows it, without its blanks at the ends.\n"
         "export const scoreLine = (correct, answered) =>\n  `" +
         std::string(screen::kNumberCorrectText) + " ${correct} " +
         std::string(screen::kOutOfText) + " ${answered}`;\n";
}

// The text rules the page shares with the game: which characters a line shows as escapes, the
// escapes' forms, and how long a pack's name may be.
std::string TextFacts() {
  std::string text =
      "// The characters shown as escapes (\\u202E) in a line of text: [first, last] code points.\n"
      "export const UNPRINTABLE = [\n";
  for (const runtime::CodePointRange& range : runtime::UnprintableRanges()) {
    char line[40];
    std::snprintf(line, sizeof line, "  [0x%04X, 0x%04X],\n", static_cast<unsigned>(range.first),
                  static_cast<unsigned>(range.last));
    text += line;
  }
  text +=
      "];\n// The escapes with a letter of their own: [character, escape].\n"
      "export const NAMED_ESCAPES = [\n";
  for (const runtime::NamedEscape& named : runtime::kNamedEscapes) {
    const std::string escape = {'\\', named.letter};
    text +=
        "  [String.fromCodePoint(" + std::to_string(named.code) + "), " + Quoted(escape) + "],\n";
  }
  text +=
      "];\n// The numbered escapes, by the last code point each stands for: [last, prefix, "
      "digits].\nexport const NUMBERED_ESCAPES = [\n";
  for (const runtime::NumberedEscape& form : runtime::kNumberedEscapes) {
    char last[16];
    std::snprintf(last, sizeof last, "0x%X", static_cast<unsigned>(form.last));
    text += std::string("  [") + last + ", " + Quoted(form.prefix) + ", " +
            std::to_string(form.digits) + "],\n";
  }
  return text +
         "];\n// The most bytes of UTF-8 in a pack's name as the page hands it to the game.\n"
         "export const MAX_NAME_BYTES = " +
         std::to_string(programs::web::kPackNameMaxBytes) + ";\n";
}

// A shortcut as aria-keyshortcuts names it: the modifiers, then the key. The keys named here
// (F1, Escape, Enter) have the same KeyboardEvent.key value as their code name.
std::string ShortcutName(uint8_t modifiers, uint16_t usage) {
  std::string name;
  if (modifiers & runtime::modifier::kCtrl) name += "Control+";
  if (modifiers & runtime::modifier::kAlt) name += "Alt+";
  if (modifiers & runtime::modifier::kShift) name += "Shift+";
  return name + runtime::web::CodeForUsage(usage);
}

// The first named key that makes `definition`'s scan code, with its modifiers.
std::string Shortcut(const runtime::HotKeyDefinition& definition) {
  for (uint16_t usage = 0; usage < 256; ++usage) {
    const runtime::PcKey key = runtime::PcKeyForUsage(usage);
    if (key.rule == runtime::KeyRule::kIgnored || key.scanCode != definition.scanCode ||
        runtime::web::CodeForUsage(usage).empty()) {
      continue;
    }
    return ShortcutName(static_cast<uint8_t>(definition.anyModifiers ? 0 : definition.flags),
                        usage);
  }
  std::fprintf(stderr, "page_facts: no key makes scan code %d\n", definition.scanCode);
  std::exit(1);
}

// The first named key and single modifier that switch full screen.
std::string FullscreenShortcut() {
  for (uint16_t usage = 0; usage < 256; ++usage) {
    if (runtime::web::CodeForUsage(usage).empty()) continue;
    for (const uint8_t modifiers :
         {runtime::modifier::kAlt, runtime::modifier::kCtrl, runtime::modifier::kShift}) {
      if (runtime::IsFullscreenSwitch(usage, modifiers)) return ShortcutName(modifiers, usage);
    }
  }
  std::fprintf(stderr, "page_facts: no key switches full screen\n");
  std::exit(1);
}

std::string KeystrokeArray(const runtime::HotKeyDefinition& definition) {
  const runtime::KeyPress press = Keystroke(definition);
  return "[" + std::to_string(press.scanCode) + ", " + std::to_string(press.character) + ", " +
         std::to_string(press.modifiers) + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_facts OUTPUT.js\n");
    return 2;
  }
  namespace state = runtime::web::browser_state;
  namespace verdict = runtime::web::key_verdict;
  std::string text =
      "// Made by page_facts from the game's definitions while the page is built: do not edit.\n"
      "// The game's frame in pixels.\n"
      "export const SCREEN_WIDTH = " +
      std::to_string(runtime::kScreenWidth) +
      ";\nexport const SCREEN_HEIGHT = " + std::to_string(runtime::kScreenHeight) +
      ";\n"
      "// The keystrokes of the page's buttons: [scan code, character, modifiers].\n"
      "export const HELP_KEYSTROKE = " +
      KeystrokeArray(runtime::kHelpKeyDefinition) +
      ";\nexport const SOUND_KEYSTROKE = " + KeystrokeArray(game::kSoundKeyDefinition) +
      ";\nexport const QUIT_KEYSTROKE = " + KeystrokeArray(game::kQuitKeyDefinition) +
      ";\n"
      "// The buttons' keys as aria-keyshortcuts names them, and full screen's.\n"
      "export const HELP_SHORTCUT = '" +
      Shortcut(runtime::kHelpKeyDefinition) + "';\nexport const SOUND_SHORTCUT = '" +
      Shortcut(game::kSoundKeyDefinition) + "';\nexport const QUIT_SHORTCUT = '" +
      Shortcut(game::kQuitKeyDefinition) + "';\nexport const FULLSCREEN_SHORTCUT = '" +
      FullscreenShortcut() +
      "';\n"
      "// The state bits of a key event: getModifierState's names, and the event's repeat.\n"
      "export const MODIFIER_STATE = [\n  ['Shift', " +
      std::to_string(state::kShift) + "],\n  ['Control', " + std::to_string(state::kControl) +
      "],\n  ['Alt', " + std::to_string(state::kAlt) + "],\n  ['NumLock', " +
      std::to_string(state::kNumLock) + "],\n  ['CapsLock', " + std::to_string(state::kCapsLock) +
      "],\n];\nexport const REPEAT_STATE = " + std::to_string(state::kRepeat) +
      ";\n"
      "// What a keydown's verdict asks of the page.\n"
      "export const PREVENT_DEFAULT = " +
      std::to_string(verdict::kPreventDefault) +
      ";\nexport const TOGGLE_FULLSCREEN = " + std::to_string(verdict::kToggleFullscreen) + ";\n" +
      PhaseFacts() + AnnouncementFacts() + TextFacts();

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fputs(text.c_str(), out) >= 0;
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
