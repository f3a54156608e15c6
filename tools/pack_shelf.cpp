// Lists the packs shipped with the page while it is built: checks each with the game's pack reader
// (a broken one stops the build with its problems) and writes shelf.json, a file, title and number
// of questions for each. The title is the pack's first comment line, up to a colon if it has one.
// Usage: pack_shelf OUTPUT.json PACK...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "questions/question_pack.h"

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

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The first comment line's text up to a colon; `fallback` when the pack opens with no comment.
std::string TitleOf(std::string_view bytes, const std::string& fallback) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    const std::string text = Trimmed(line);
    if (!text.empty()) {
      if (text[0] != '#') break;  // the first question: no comment above it
      const std::string title = Trimmed(std::string_view(text).substr(1, text.find(':') - 1));
      return title.empty() ? fallback : title;
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: pack_shelf OUTPUT.json PACK...\n";
    return 2;
  }
  std::string json = "[";
  bool good = true;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
      std::cerr << path.string() << ": cannot be read\n";
      return 1;
    }
    const quelb::questions::PackResult pack = quelb::questions::ReadPack(bytes);
    if (!pack.Good()) {
      std::cerr << quelb::questions::FormatProblems(pack, path.string());
      good = false;
      continue;
    }
    const std::string name = path.filename().string();
    json += std::string(i > 2 ? "," : "") + "\n  {\"file\": " + JsonString(name) +
            ", \"title\": " + JsonString(TitleOf(bytes, path.stem().string())) +
            ", \"questions\": " + std::to_string(pack.records.size()) + "}";
  }
  if (!good) return 1;
  std::ofstream out(argv[1], std::ios::binary);
  out << json << "\n]\n";
  out.close();
  if (!out) {
    std::cerr << argv[1] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
