// The opening scene: two line-drawn figures built while the palette hides them, shown in red, a
// sliding caption and three texts; it also captures the pictures the question screen uses.
#pragma once

#include "runtime/runtime.h"

namespace quelb::title {

struct TitlePictures {
  runtime::Picture leftPicture;
  runtime::Picture rightPicture;
  runtime::Picture captionPicture;
};

// Returns as soon as a key is waiting, without reading it.
void PlayTitleSequence(runtime::Runtime& rt, TitlePictures& pictures);

}  // namespace quelb::title
