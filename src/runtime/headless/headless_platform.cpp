// The headless backend: virtual time advances only when the game waits, scripted presses arrive
// when their moment comes, and what the speaker plays can be kept for measurement by an output that
// pulls as the virtual clock moves.
#include "runtime/headless/headless_platform.h"

#include <algorithm>

#include "runtime/keys.h"

namespace quelb::runtime {

namespace {
constexpr Micros kPlayerLookInterval = 250'000;
}  // namespace

HeadlessPlatform::HeadlessPlatform(int sampleRateHz) : sampleRateHz_(sampleRateHz) {
  SetShowsFrames(false);
}

void HeadlessPlatform::Type(const KeyPress& key, Micros idle) {
  typed_.push_back(Typed{key, std::max<Micros>(idle, 0)});
}

void HeadlessPlatform::Type(std::string_view text, Micros idlePerKey) {
  for (const char c : text) Type(keys::Char(c), idlePerKey);
}

void HeadlessPlatform::PressAt(Micros time, const KeyPress& key) {
  SetStandsStill(false);
  const auto later = std::upper_bound(timed_.begin(), timed_.end(), time,
                                      [](Micros t, const Timed& timed) { return t < timed.time; });
  timed_.insert(later, Timed{time, key});
}

void HeadlessPlatform::DeliverTimed(InputSink& sink) {
  while (!timed_.empty() && timed_.front().time <= now_) {
    const KeyPress key = timed_.front().key;
    timed_.pop_front();
    sink.KeyDown(key);
  }
  if (closeAt_ >= 0 && closeAt_ <= now_) {
    closeAt_ = -1;
    sink.CloseRequested();
  }
}

void HeadlessPlatform::PullAudio(InputSink& sink) {
  if (capturing_) {
    const int64_t frames = captureClock_.FrameAt(now_) - music_->FramesPlayed();
    if (frames > 0) {
      const size_t start = audio_.size();
      audio_.resize(start + static_cast<size_t>(frames));  // silence, unless rendered over
      // A resting output takes no samples; its frames pass as the silence they are.
      if (resting_) {
        music_->Skip(frames);
      } else {
        music_->Render(std::span(audio_).subspan(start));
      }
    }
  }
  if (captureAudio_ != capturing_) {
    capturing_ = captureAudio_;
    sink.AudioDeviceChanged(capturing_);  // the runtime's clock hands over or takes over here
    captureClock_ = FrameClock(music_->FramesPlayed(), now_, music_->SampleRate());
  }
  resting_ = capturing_ && OutputRests(*music_);  // until the next service
}

void HeadlessPlatform::PumpEvents(InputSink& sink) {
  // Nothing comes due while the virtual clock stands still and nothing new has been scripted.
  if (StandsStill()) return;
  DeliverDue(sink);
  ServiceAudio(sink);
  SetStandsStill(!capturing_ && !captureAudio_);
}

void HeadlessPlatform::WaitUntil(Micros deadline, InputSink& sink, bool forInput) {
  SetStandsStill(false);
  ServiceAudio(sink);
  // A player who has scripted nothing looks at the game again every quarter second of waiting.
  if (forInput) deadline = std::min(deadline, now_ + kPlayerLookInterval);
  deadline = std::max(deadline, now_);
  Micros next = deadline;
  if (!timed_.empty()) next = std::min(next, std::max(timed_.front().time, now_));
  if (closeAt_ >= 0) next = std::min(next, std::max(closeAt_, now_));
  const bool nothingDue = next == deadline;
  // Like a device's callback, the captured output wakes the game when it takes an entry.
  if (capturing_) {
    const Micros take = captureClock_.NextTakeTime(*music_);
    if (take >= 0) next = std::min(next, std::max(take, now_));
  }

  if (forInput) {
    if (typed_.empty() && nothingDue && player_) {
      // Nothing scripted: the player may look at the game and script more.
      if (!player_(*this)) throw ScriptEnded{};
      // A press or a close the player timed ends this wait when its moment comes.
      if (!timed_.empty()) next = std::min(next, std::max(timed_.front().time, now_));
      if (closeAt_ >= 0) next = std::min(next, std::max(closeAt_, now_));
    }
    if (!typed_.empty()) {
      const Micros due = now_ + (typed_.front().idle - typedWaited_);
      if (due <= next) {
        idleTime_ += due - now_;
        now_ = due;
        typedWaited_ = 0;
        const KeyPress key = typed_.front().key;
        typed_.pop_front();
        sink.KeyDown(key);
        DeliverDue(sink);
        ServiceAudio(sink);
        return;
      }
      typedWaited_ += next - now_;
    } else if (timed_.empty() && closeAt_ < 0 && !player_) {
      throw ScriptEnded{};
    }
    idleTime_ += next - now_;
  }
  now_ = next;
  DeliverDue(sink);
  ServiceAudio(sink);
  SetStandsStill(!capturing_ && !captureAudio_);
}

void HeadlessPlatform::Present(const Screen& screen) {
  ++presents_;
  if (frameObserver_) frameObserver_(screen, now_);
}

int HeadlessPlatform::StartAudio(MusicPlayer& player) {
  SetStandsStill(false);
  music_ = &player;
  return sampleRateHz_;
}

void HeadlessPlatform::StopAudio() {
  SetStandsStill(false);
  music_ = nullptr;
  capturing_ = false;
}

}  // namespace quelb::runtime
