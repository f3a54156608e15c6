// Lists the packs shipped with the page while it is built: checks each with the game's pack reader
// (a broken one stops the build with its problems) and writes shelf.json, a file, title and number
// of questions for each, and the page with the same list as the options of its shelf, so that the
// page never changes its controls after it has loaded (a screen reader would take that for news).
// The title is the pack's own (PackTitle), or its file's name without ".txt".
// Usage: pack_shelf OUTPUT.json PAGE.html OUTPUT.html PACK...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "packs/pack_reader.h"
#include "packs/pack_report.h"
#include "runtime/escapes.h"

namespace {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string HtmlText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ReadAll(const std::filesystem::path& path, bool& good) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  good = file.good() || file.eof();
  return bytes;
}

bool WriteAll(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) std::cerr << path << ": cannot be written\n";
  return static_cast<bool>(out);
}

// Replaces the one `marker` in `page` with `replacement`; false when the page lacks it.
bool ReplaceMarker(std::string& page, std::string_view marker, std::string_view replacement) {
  const size_t at = page.find(marker);
  if (at == std::string::npos) return false;
  page.replace(at, marker.size(), replacement);
  return true;
}

}  // namespace

constexpr int kFirstPack = 4;

int main(int argc, char** argv) {
  if (argc < kFirstPack) {
    std::cerr << "usage: pack_shelf OUTPUT.json PAGE.html OUTPUT.html PACK...\n";
    return 2;
  }
  bool readable = true;
  std::string page = ReadAll(argv[2], readable);
  if (!readable) {
    std::cerr << argv[2] << ": cannot be read\n";
    return 1;
  }
  std::string json = "[";
  std::string options;
  bool good = true;
  for (int i = kFirstPack; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    const std::string bytes = ReadAll(path, readable);
    if (!readable) {
      std::cerr << path.string() << ": cannot be read\n";
      return 1;
    }
    const quelb::packs::PackResult pack = quelb::packs::ReadPack(bytes);
    if (!pack.Good()) {
      std::cerr << quelb::packs::FormatProblems(pack, path.string());
      good = false;
      continue;
    }
    const std::string name = path.filename().string();
    const std::string own = quelb::packs::PackTitle(bytes);
    const std::string title = own.empty() ? path.stem().string() : own;
    const size_t count = pack.records.size();
    json += std::string(i > kFirstPack ? "," : "") + "\n  {\"file\": " + JsonString(name) +
            ", \"title\": " + JsonString(title) + ", \"questions\": " + std::to_string(count) + "}";
    const std::string shown = quelb::runtime::EscapeUnprintable(title);
    // Written disabled, so that the list comes with no entry chosen (the page enables them): an
    // entry chosen as the page loads is a selection event, on which a screen reader may move its
    // focus to the list.
    options += "\n          <option disabled value=\"" + HtmlText(name) + "\" data-title=\"" +
               HtmlText(shown) + "\" data-questions=\"" + std::to_string(count) + "\">" +
               HtmlText(shown) + " (" + std::to_string(count) +
               (count == 1 ? " question" : " questions") + ")</option>";
  }
  if (!good) return 1;
  // A page with packs shows its shelf from the start.
  if (!ReplaceMarker(page, "<!-- the shelf's packs -->", options) ||
      (argc > kFirstPack && !ReplaceMarker(page, "<span id=\"shelf-controls\" hidden>",
                                           "<span id=\"shelf-controls\">"))) {
    std::cerr << argv[2] << ": the page has no place for the shelf\n";
    return 1;
  }
  return WriteAll(argv[1], json + "\n]\n") && WriteAll(argv[3], page) ? 0 : 1;
}
