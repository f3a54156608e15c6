// Types the question out, centred, from row 7.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace quelb::screen {

void ShowQuestion(runtime::Runtime& rt, const std::string& questionText);

}  // namespace quelb::screen
