#include "platform/picture/frame_changes.h"

#include <algorithm>
#include <utility>

namespace pw {
namespace {

// The changed area is gathered in cells of this many pixels, so that it comes out as a few
// rectangles rather than one per call.
constexpr int kCell = 32;
// Beyond this many rectangles, or this share of the target, the whole target is drawn.
constexpr std::size_t kMostRects = 12;
constexpr double kMostShare = 0.6;
// A call that changed on this many frames in a row changes on every frame; the calls
// beneath it are then kept as a layer (making one costs a whole frame and a read back).
constexpr int kSettleFrames = 30;

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

}  // namespace

std::uint64_t mixHash(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

void FrameChanges::begin() {
  now_.swap(was_);
  now_.clear();
}

std::vector<PixelRect> FrameChanges::changedArea(int w, int h) const {
  const PixelRect screen{0, 0, w, h};
  const int cols = (w + kCell - 1) / kCell, rows = (h + kCell - 1) / kCell;
  std::vector<char> cells(static_cast<std::size_t>(cols) * rows, 0);
  bool any = false;
  auto mark = [&](const PixelRect& r) {
    const PixelRect b = intersect(r, screen);
    if (b.empty()) return;
    any = true;
    for (int y = b.y / kCell; y <= (b.y + b.h - 1) / kCell; ++y)
      std::fill_n(cells.begin() + y * cols + b.x / kCell, (b.x + b.w - 1) / kCell - b.x / kCell + 1,
                  1);
  };
  const std::size_t n = std::max(now_.size(), was_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const CallMark* now = i < now_.size() ? &now_[i] : nullptr;
    const CallMark* was = i < was_.size() ? &was_[i] : nullptr;
    if (now && was && now->key == was->key) continue;
    if (now) mark(now->bounds);
    if (was) mark(was->bounds);
  }
  if (!any) return {};
  // Runs of changed cells along each row, grown downwards while the next row has the same.
  std::vector<PixelRect> rects;
  std::vector<std::pair<int, int>> open;  // (index into rects, last row) of growing rects
  long long area = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols;) {
      if (!cells[y * cols + x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < cols && cells[y * cols + end]) ++end;
      const PixelRect run{x * kCell, y * kCell, (end - x) * kCell, kCell};
      auto grown = std::find_if(open.begin(), open.end(), [&](const auto& o) {
        const PixelRect& r = rects[o.first];
        return o.second == y - 1 && r.x == run.x && r.w == run.w;
      });
      if (grown != open.end()) {
        rects[grown->first].h += kCell;
        grown->second = y;
      } else {
        open.emplace_back(static_cast<int>(rects.size()), y);
        rects.push_back(run);
      }
      area += static_cast<long long>(run.w) * run.h;
      x = end;
    }
  if (rects.size() > kMostRects || area > kMostShare * w * h) return {screen};
  // A call that costs as much in each rectangle it meets as in all: those become one.
  for (const CallMark& c : now_) {
    if (!c.inOnePiece) continue;
    PixelRect joined;
    int meets = 0;
    for (const PixelRect& r : rects)
      if (!intersect(r, c.bounds).empty()) joined = meets++ ? unite(joined, r) : r;
    if (meets < 2) continue;
    for (bool grew = true; grew;) {  // taking in every rectangle the union reaches
      grew = false;
      for (auto it = rects.begin(); it != rects.end();)
        if (!intersect(*it, joined).empty()) {
          joined = unite(joined, *it);
          it = rects.erase(it);
          grew = true;
        } else {
          ++it;
        }
    }
    rects.push_back(joined);
  }
  for (PixelRect& r : rects) r = intersect(r, screen);
  return rects;
}

std::size_t FrameChanges::steadyChange(bool fresh) {
  if (fresh) changing_.clear();
  changing_.resize(now_.size(), 0);
  if (fresh) return 0;
  std::size_t lowest = 0;
  for (std::size_t i = now_.size(); i-- > 0;) {
    const bool changed = !same(i);
    changing_[i] = changed ? changing_[i] + 1 : 0;
    if (changing_[i] >= kSettleFrames) lowest = i;
  }
  return lowest;
}

std::vector<PixelRect> FrameChanges::staleBelow(std::size_t calls) const {
  std::vector<PixelRect> stale;
  for (std::size_t i = 0; i < calls; ++i) {
    if (same(i)) continue;
    stale.push_back(now_[i].bounds);
    if (i < was_.size()) stale.push_back(was_[i].bounds);
  }
  return stale;
}

}  // namespace pw
