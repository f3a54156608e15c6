// The opening scene: two line-drawn figures built while the palette hides them, shown in red, a
// sliding caption and three texts; it also captures the pictures the question screen uses.
#pragma once

#include <array>
#include <string_view>

#include "runtime/runtime.h"

namespace quelb::title {

struct TitlePictures {
  runtime::Picture leftPicture;
  runtime::Picture rightPicture;
  runtime::Picture captionPicture;
};

// The first figure (colour 5), drawn from the centre of the screen by five scripts run one after
// another; the last closes the outline and blanks the pixel where it met, (320, 239).
inline constexpr std::array<std::string_view, 5> kFirstFigureScripts = {
    "c5l1g4l1g2l3u1l1u1d1r1d2f3g1l1f1r1f1d2g4l1d1f1r1f1g1d1g2l1d1l2d1l2d1l2d1l2d1l2d1l2d1l2g1l1g1l1"
    "r1e1r1"
    "e1r2e1r1e1r2e1r1e1r2",
    "e1r1e1r1f1r2d1f2r2e2f1d1f1d1g4d1g1d2g1d1g1d1g2d1g1d2r1f1r1f2r1f1r5e1r2e1h1l4h3u1h1e1u1e1u1e1u1"
    "e3r1e2u4"
    "e1r2f1r1f1r1f1r1d3",
    "f1d2f1d2f1d2f1d1f1d1g1d1f2r5e1r3e1r1e1u1l6h1l2h1u2h1u4h1u2h1u4h6l1h2e1h1l1h1l1h1e1r1e1h1e1r3e1"
    "r1e1r2e8"
    "u3h2u1h1e2u2g3l1h1",
    "u1h3u1h2u1h3u1h2u1h3u1h2u1h3u1h1f1d1f1d1f2d1f1d1f2d1f1d1f2d1f1d1f1d1f2d1f1d1f2d1f1d1l1d1l2d1l1"
    "r2u1r1f1"
    "g1l1h1f1g1l2g1l4h1",
    "u1e1u3h1l1h1l6c0l80",
};

// The second figure (colour 7), drawn from the centre of the screen by four scripts.
inline constexpr std::array<std::string_view, 4> kSecondFigureScripts = {
    "c7r2d1g1d1g1d1g4l2g1l4h1l3g4d1g1d1g1d5l1h1l1h1l3d1f1r1f1d3f2d4f1r3e2u7e1u2e1u1e1u1e2r2d5f2d1f1"
    "r1f1r2f1"
    "r3e1h1l1h1l1h2u1e1r1f5d7f1d1f1d1f3d1f3d1g2l1h2d1f1d1l6g1",
    "f2r9e1r1e1r1e1h1e1h3u1h1u1h1u1h1r1f1r3e1r2e2r1f1r1e1h2l9h1l1h2u3e1r2f1r1f1r1f1r6e4r1f2r2e1u1h1"
    "l2h2l4g1"
    "l5h1u10h1u5h3u1e1",
    "r1e1r1e1r1e1r1e2f1r1f3u3h3u1e1f1r1e1r5f4d1f5e6u1e2u1e1u3e1u2e1u9d3g1d3g1d2g1d1g1d1g1d1g6l1h2u1"
    "h1u1h1u1"
    "h3u3h1l1h1l1h8g1d2",
    "f4d3l4g1l1g1l2g1l3g4l1h1l4g1d1g1d1l7g1l1g3r1e1r10f1g1l1g1l7d1r8u1r3d1",
};

// Where the pictures are put on the title screen, and the caption slide.
inline constexpr int kTitleLeftX = 232;
inline constexpr int kTitleLeftY = 155;
inline constexpr int kTitleRightX = 269;
inline constexpr int kTitleRightY = 165;
inline constexpr int kCaptionX = 260;
inline constexpr int kCaptionSlideStep = 4;
inline constexpr int kCaptionSlideLastY = 92;
// Each caption copy stays this long, so the slide is seen moving (23 copies: under 0.6 seconds).
inline constexpr runtime::Micros kCaptionSlidePause = 25'000;

// Returns as soon as a key is waiting, without reading it.
void PlayTitleSequence(runtime::Runtime& rt, TitlePictures& pictures);

}  // namespace quelb::title
