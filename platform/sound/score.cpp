/*
 * Plays a looping recipe from its notes, a buffer at a time, and finds the gain it plays at.
 * Building a Score sorts the notes by first frame; ScoreMeasure then sends a ScorePlayer once
 * round the loop and writes the gain and the loudest frame back into the score. Players multiply
 * by that gain as they go, so the measuring has to run while it is still 1. A player's place is
 * its frame and the index of the next note to begin, and both return to 0 at the loop's end.
 */
#include "platform/sound/score.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sound/loudness.h"

namespace pw {

namespace {

constexpr std::size_t kMeasureBlock = 4096;
constexpr std::size_t kPeakContext = 16;  // frames either side the true peak looks at

}  // namespace

Score::Score(const Recipe& recipe, const std::atomic<bool>* giveUp) : Score(recipe, Unmeasured{}) {
  ScoreMeasure measure(*this, recipe);
  while (!(giveUp && giveUp->load(std::memory_order_relaxed)))
    if (measure.step(kMeasureBlock)) return;
}

Score::Score(const Recipe& recipe, Unmeasured)
    : frames_(static_cast<std::size_t>(std::llround(recipe.duration() * kSampleRate))),
      channels_(recipe.stereo ? 2 : 1) {
  if (frames_ == 0) return;
  // The notes by their first frame, and how many ever sound at once (a note's tail may wrap
  // round to the start).
  struct Placed {
    long long start, end;
    const SoundEvent* e;
  };
  std::vector<Placed> byStart;
  std::vector<std::pair<long long, int>> edges;
  const auto n = static_cast<long long>(frames_);
  for (const SoundEvent& e : recipe.events) {
    // Built only to learn where the note lands: NoteRun wraps a start past the loop's end and cuts
    // a note longer than the loop.
    const NoteRun note(e, frames_);
    const long long end = note.start() + note.frames();
    byStart.push_back({note.start(), end, &e});
    edges.push_back({note.start(), 1});
    edges.push_back({std::min(end, n), -1});
    // In a loop of 1000 frames, a note over 900 to 1100 counts from 900 to 1000 and again from 0
    // to 100.
    if (end > n) edges.push_back({0, 1}), edges.push_back({end - n, -1});
  }
  std::stable_sort(byStart.begin(), byStart.end(),
                   [](const Placed& a, const Placed& b) { return a.start < b.start; });
  for (const Placed& p : byStart) {
    starts_.push_back(p.start);
    ends_.push_back(p.end);
    events_.push_back(*p.e);
  }
  std::sort(edges.begin(), edges.end());  // a note ending where another begins is not with it
  int sounding = 0;
  for (const auto& [at, change] : edges)
    mostAtOnce_ = std::max<std::size_t>(mostAtOnce_, std::size_t(sounding += change));
}

// One pass, its meter's filters settled on the half second before it.
ScoreMeasure::ScoreMeasure(Score& score, const Recipe& recipe)
    : score_(score),
      target_(loudnessTarget(recipe.kind)),
      peakDb_(recipe.peakDb),
      player_(score, score.frames_ - std::min<std::size_t>(score.frames_, kSampleRate / 2)),
      settle_(std::min<std::size_t>(score.frames_, kSampleRate / 2)),
      done_(score.frames_ == 0) {
  block_.channels = 2;
  block_.samples.assign(2 * (kPeakContext + kMeasureBlock), 0.0f);
}

bool ScoreMeasure::step(std::size_t frames) {
  float* fresh = block_.samples.data() + 2 * kPeakContext;
  // Takes whole blocks and at least one: in mid-pass, a call for 5000 frames runs two blocks of
  // 4096.
  for (std::size_t stepped = 0; !done_ && (stepped == 0 || stepped < frames);) {
    if (settled_ < settle_) {
      const std::size_t count = std::min(kMeasureBlock, settle_ - settled_);
      player_.next(fresh, count);
      meter_.settle(fresh, count);
      settled_ += count;
      stepped += count;
      continue;
    }
    const std::size_t count = std::min(kMeasureBlock, score_.frames_ - measured_);
    std::copy_n(fresh + 2 * (kMeasureBlock - kPeakContext), 2 * kPeakContext,
                block_.samples.data());  // the end of the block before, for the peak between
    player_.next(fresh, count);
    // A short last block would otherwise leave older samples behind it, and they would count
    // towards the peak.
    if (count < kMeasureBlock) std::fill(fresh + 2 * count, fresh + 2 * kMeasureBlock, 0.0f);
    meter_.add(fresh, count);
    peak_ = std::max(peak_, truePeak(block_, peak_));
    measured_ += count;
    stepped += count;
    if (measured_ == score_.frames_) finish();
  }
  return done_;
}

void ScoreMeasure::finish() {
  done_ = true;
  const Loudness loud = meter_.result(true);
  score_.loudestFrame_ = loud.loudestFrame % score_.frames_;
  // The lower of two gains: if the loudness asks for 2 but a peak of 0.8 under a ceiling of 1
  // allows 1.25, it is 1.25. A silent pass keeps 1.
  if (peak_ > 0)
    score_.gain_ = float(std::min(fromDb(target_ - loud.momentaryMax), fromDb(peakDb_) / peak_));
}

ScorePlayer::ScorePlayer(const Score& score, std::size_t from, bool ringing) : score_(score) {
  // Room for all the notes that can sound together, so begin does not grow the list while next
  // runs.
  notes_.reserve(score.mostAtOnce_ + 1);
  if (score.channels_ == 1) mono_.assign(kChunk, 0.0f);
  const std::size_t n = score.frames_;
  if (n == 0) return;
  at_ = from % n;
  const auto at = static_cast<long long>(at_), frames = static_cast<long long>(n);
  for (std::size_t k = 0; k < score.events_.size(); ++k) {
    const long long start = score.starts_[k], end = score.ends_[k];
    // In a loop of 1000 frames with a note over 900 to 1100, joining at 50 finds it 150 frames in.
    if (start <= at && at < end)
      begin(k, at - start);
    else if (ringing && start > at && at + frames < end)  // the tail of the last pass
      begin(k, at + frames - start);
  }
  // The first start after at_, since a note starting right on it was begun above.
  nextEvent_ = std::size_t(std::upper_bound(score.starts_.begin(), score.starts_.end(), at) -
                           score.starts_.begin());
}

void ScorePlayer::begin(std::size_t event, long long skip) {
  notes_.emplace_back(score_.events_[event], score_.frames_);
  if (skip > 0) notes_.back().skip(skip);
}

void ScorePlayer::next(float* out, std::size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  const std::size_t n = score_.frames_;
  if (n == 0) return;
  const auto& starts = score_.starts_;
  const bool mono = score_.channels_ == 1;
  for (std::size_t done = 0; done < frames;) {
    while (nextEvent_ < starts.size() && starts[nextEvent_] == static_cast<long long>(at_))
      begin(nextEvent_++, 0);
    std::size_t count = std::min(frames - done, n - at_);
    // The loop above took the notes starting on at_, so this start lies past it: count is at least
    // 1, and no note begins inside the stretch.
    if (nextEvent_ < starts.size()) count = std::min(count, std::size_t(starts[nextEvent_]) - at_);
    if (mono) {
      count = std::min(count, kChunk);
      std::fill(mono_.begin(), mono_.begin() + std::ptrdiff_t(count), 0.0f);
      for (NoteRun& note : notes_) note.add(mono_.data(), 1, count, score_.gain_);
      for (std::size_t i = 0; i < count; ++i)
        out[2 * (done + i)] = out[2 * (done + i) + 1] = mono_[i];
    } else {
      for (NoteRun& note : notes_) note.add(out + 2 * done, 2, count, score_.gain_);
    }
    // Ended notes go before the next ones begin, which keeps the list within what was reserved.
    std::erase_if(notes_, [](const NoteRun& note) { return note.left() <= 0; });
    done += count;
    at_ += count;
    if (at_ == n) at_ = 0, nextEvent_ = 0;
  }
}

}  // namespace pw
