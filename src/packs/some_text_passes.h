// The search behind a pack's notes on answers that add nothing: whether the game's judge passes
// some text for one accepted answer and not for another.
#pragma once

#include <string>
#include <string_view>

namespace quelb::packs {

// Whether the judge passes some text for the accepted answer `passing` and not for `failing`. When
// it passes none, `passing` adds nothing to a question that accepts `failing`: whatever passes the
// one passes the other. Texts as the judge sees them: upper case, articles stripped.
bool SomeTextPassesOnly(std::string_view passing, std::string_view failing);
// The same over the answers' characters (answers::CodePoints), for a caller that compares each
// answer with several.
bool SomeTextPassesOnly(std::u32string_view passing, std::u32string_view failing);

}  // namespace quelb::packs
