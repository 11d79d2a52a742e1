#pragma once
// Rasterised pictures kept on disk between runs, so that a start draws its first frame from
// files instead of rasterising its SVGs again. The pixels are kept as runs of one colour,
// as the art is mostly flat: a backdrop of several megabytes takes a few hundred kilobytes. A
// picture is found by a hash of its SVG's text, of the rasteriser's own make and of its pixel size;
// its file holds its size, that hash and a checksum of its pixels, so a damaged, cut or foreign
// file is only ignored (and replaced by the next write). Writes go to a temporary file that is
// renamed into place, so a crash leaves the old file, the new one, or none. The folder is kept
// under a budget, the least recently used pictures going first. Nothing here is ever a reason to
// fail: a folder that cannot be read or written is a cache that finds nothing.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pw {

class PictureCache {
 public:
  static constexpr std::uint64_t kDefaultBudget = 64ull << 20;

  struct Key {
    std::uint64_t hash = 0;  // the SVG's text and the rasteriser's make
    int width = 0, height = 0;
  };

  // `dir` empty: no cache, nothing is read or written.
  explicit PictureCache(std::filesystem::path dir, std::uint64_t budgetBytes = kDefaultBudget);

  bool enabled() const { return !dir_.empty(); }
  // `maker` names what makes the pixels (the rasteriser and its settings), so that pictures
  // made another way are not taken for these.
  static Key keyOf(std::string_view svg, std::string_view maker, int width, int height);

  // Reads the picture's pixels, 4 bytes each, into rows `pitch` bytes apart; false when it
  // is not there or its file is damaged or foreign (then `dst` may hold anything).
  bool read(const Key& key, void* dst, std::size_t pitch, bool& opaque) const;
  // Stores the picture. Errors are ignored; the folder is trimmed to the budget.
  void write(const Key& key, const void* pixels, std::size_t pitch, bool opaque) const;

  // The file a key's picture is kept in.
  std::filesystem::path fileOf(const Key& key) const;
  const std::filesystem::path& dir() const { return dir_; }

  // Where pictures are cached: PEDALWORKS_CACHE_DIR when set (set and empty: nowhere), else
  // $XDG_CACHE_HOME/pedalworks, else ~/.cache/pedalworks.
  static std::filesystem::path defaultDirectory();

 private:
  void trim() const;

  std::filesystem::path dir_;
  std::uint64_t budget_;
  mutable std::atomic<unsigned> written_{0};  // names this cache's temporary files apart
};

}  // namespace pw
