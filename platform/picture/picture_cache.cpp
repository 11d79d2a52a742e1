/*
 * Stores pictures as files of run-length coded pixels and keeps their folder within a byte budget.
 * A hash of the SVG and its maker, with the pixel size, names the file. Writing checksums the
 * rows, encodes them, fills a temporary file, renames it and then trims; reading checks size and
 * header, decodes straight into the caller's rows and compares the checksum of what it decoded. A
 * successful read refreshes the file's time, which is what trimming sorts by. Failures end as a
 * miss or a skipped write.
 */
#include "platform/picture/picture_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <tuple>
#include <vector>

namespace pw {
namespace {

namespace fs = std::filesystem;

// All eight bytes must match on reading, so a change to the header or the run format needs a new
// value here, or older files would be decoded by the wrong rules.
constexpr char kMagic[8] = {'P', 'W', 'P', 'I', 'C', 'T', '2', '\n'};
constexpr std::uint32_t kOpaque = 1;
constexpr const char* kSuffix = ".px";
// A temporary file this old belongs to a game that was stopped while writing it.
constexpr auto kStaleTemporary = std::chrono::minutes(10);

// Written and read as raw memory, in the machine's own byte order: 8 + 8 + 4 * 4 + 8 makes 40
// bytes without padding.
struct FileHeader {
  char magic[8];
  std::uint64_t hash;
  std::uint32_t width, height;
  std::uint32_t flags;
  std::uint32_t reserved;
  std::uint64_t checksum;  // of the pixel rows
};                         // then the pixels, as runs
static_assert(sizeof(FileHeader) == 40);

constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * kPrime;
  return h ^ (h >> 29);
}

// A checksum of the bytes, continuing from `seed`: four lanes of eight bytes at a time, so
// that megabytes of pixels cost a fraction of a millisecond.
std::uint64_t checksum(const void* data, std::size_t n, std::uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t lane[4] = {seed, seed ^ 1, seed ^ 2, seed ^ 3};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) {
      std::uint64_t v;
      std::memcpy(&v, p + i + 8 * k, 8);
      lane[k] = mix(lane[k], v);
    }
  std::uint64_t h = mix(mix(lane[0], lane[1]), mix(lane[2], lane[3]));
  for (; i < n; ++i) h = mix(h, p[i]);
  return mix(h, n);
}

// The rows of a picture, `pitch` bytes apart, each `row` bytes long.
std::uint64_t rowsChecksum(const unsigned char* p, std::size_t pitch, std::size_t row, int rows,
                           std::uint64_t seed) {
  // Each row's sum seeds the next, so the order of rows counts. Padding beyond `row` is left out,
  // so a picture gives the same sum at any pitch.
  std::uint64_t sum = seed;
  for (int y = 0; y < rows; ++y) sum = checksum(p + y * pitch, row, sum);
  return sum;
}

// Pixels are kept as runs, as the art is mostly flat colour: a word with its top bit set
// and a count n below it stands for the next word n times; a word n without it for the n
// words that follow as they are.
constexpr std::uint32_t kRepeat = 0x80000000u;

std::vector<std::uint32_t> encodeRuns(const unsigned char* in, std::size_t pitch, int w, int h) {
  // Gathered without padding first, so that a run can go on from one row into the next.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y) * w], in + y * pitch, w * 4);
  std::vector<std::uint32_t> out;
  std::size_t literal = std::string::npos;  // where the open literal's count is
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t j = i + 1;
    while (j < pixels.size() && pixels[j] == pixels[i] && j - i < kRepeat - 1) ++j;
    // A repeat costs two words, so two equal pixels gain nothing by it. A A A A B C becomes
    // kRepeat | 4, A, 2, B, C.
    if (j - i >= 3) {
      out.push_back(kRepeat | static_cast<std::uint32_t>(j - i));
      out.push_back(pixels[i]);
      // Closes the literal, or later pixels would be counted into one that lies before this
      // repeat.
      literal = std::string::npos;
      i = j;
      continue;
    }
    if (literal == std::string::npos || out[literal] >= kRepeat - 1) {
      literal = out.size();
      out.push_back(0);
    }
    ++out[literal];
    out.push_back(pixels[i++]);
  }
  return out;
}

// False unless the runs make exactly w x h pixels.
bool decodeRuns(const std::vector<std::uint32_t>& runs, unsigned char* out, std::size_t pitch,
                int w, int h) {
  const std::size_t total = static_cast<std::size_t>(w) * h;
  std::size_t at = 0;  // pixels written
  // Splits a run at row ends, as rows lie `pitch` bytes apart: at width 4 with 2 pixels written, a
  // run of 5 puts 2 in the first row and 3 in the next.
  auto put = [&](const std::uint32_t* src, std::uint32_t value, std::size_t n) {
    while (n > 0) {
      const std::size_t x = at % w, y = at / w, here = std::min<std::size_t>(n, w - x);
      auto* row = reinterpret_cast<std::uint32_t*>(out + y * pitch) + x;
      if (src) {
        std::memcpy(row, src, here * 4);
        src += here;
      } else {
        std::fill(row, row + here, value);
      }
      at += here, n -= here;
    }
  };
  for (std::size_t i = 0; i < runs.size();) {
    const std::uint32_t word = runs[i++];
    const std::size_t n = word & ~kRepeat;
    if (word & kRepeat) {
      // Tested before put writes: `at` never passes `total`, so the subtraction cannot wrap and a
      // damaged count cannot write beyond the last row.
      if (i >= runs.size() || n > total - at) return false;
      put(nullptr, runs[i++], n);
    } else {
      if (n > runs.size() - i || n > total - at) return false;
      put(&runs[i], 0, n);
      i += n;
    }
  }
  return at == total;
}

bool readAll(int fd, void* dst, std::size_t n) {
  auto* p = static_cast<char*>(dst);
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got <= 0) return false;
    p += got, n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const void* src, std::size_t n) {
  const auto* p = static_cast<const char*>(src);
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put <= 0) return false;
    p += put, n -= static_cast<std::size_t>(put);
  }
  return true;
}

// Checked before any arithmetic on a key: a width above 0 lets decodeRuns divide by it, and 16384
// a side keeps 8 bytes a pixel within 2 GiB.
bool sane(const PictureCache::Key& k) {
  return k.width > 0 && k.height > 0 && k.width <= 16384 && k.height <= 16384;
}

}  // namespace

// An empty `dir` must stay empty: with the subfolder added it would name one under the working
// directory, and enabled() would be true.
PictureCache::PictureCache(fs::path dir, std::uint64_t budgetBytes)
    : dir_(dir.empty() ? fs::path() : std::move(dir) / "pictures"), budget_(budgetBytes) {}

PictureCache::Key PictureCache::keyOf(std::string_view svg, std::string_view maker, int width,
                                      int height) {
  return {checksum(svg.data(), svg.size(), checksum(maker.data(), maker.size(), kPrime)), width,
          height};
}

fs::path PictureCache::fileOf(const Key& key) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d%s", static_cast<unsigned long long>(key.hash),
                key.width, key.height, kSuffix);
  return dir_ / name;
}

bool PictureCache::read(const Key& key, void* dst, std::size_t pitch, bool& opaque) const {
  opaque = false;
  if (!enabled() || !sane(key)) return false;
  const int fd = ::open(fileOf(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  FileHeader h{};
  std::vector<std::uint32_t> runs;
  // encodeRuns makes at most one word more than there are pixels, so two words a pixel lets its
  // files through while bounding what is allocated for a foreign one.
  const std::uint64_t most = sizeof h + 8ull * key.width * key.height + 8;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::uint64_t>(st.st_size) >= sizeof h &&
            static_cast<std::uint64_t>(st.st_size) <= most && (st.st_size - sizeof h) % 4 == 0 &&
            readAll(fd, &h, sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
            h.hash == key.hash && h.width == static_cast<std::uint32_t>(key.width) &&
            h.height == static_cast<std::uint32_t>(key.height);
  if (ok) {
    runs.resize((static_cast<std::size_t>(st.st_size) - sizeof h) / 4);
    ok = readAll(fd, runs.data(), runs.size() * 4);
  }
  if (ok) {
    auto* out = static_cast<unsigned char*>(dst);
    // The sum is taken over the decoded rows, so it covers the decoding too; it starts from the
    // key's hash, as in write.
    ok = decodeRuns(runs, out, pitch, key.width, key.height) &&
         rowsChecksum(out, pitch, static_cast<std::size_t>(key.width) * 4, key.height, key.hash) ==
             h.checksum;
  }
  // Reading alone leaves the modification time as it was, and trim sorts by that; if this fails,
  // the picture only seems older.
  if (ok) ::futimens(fd, nullptr);  // used now: the last to go when the folder is trimmed
  ::close(fd);
  opaque = ok && (h.flags & kOpaque);
  return ok;
}

void PictureCache::write(const Key& key, const void* pixels, std::size_t pitch, bool opaque) const {
  if (!enabled() || !sane(key)) return;
  std::error_code ec;
  // An error here needs no test: without the folder the open below fails and nothing is written.
  fs::create_directories(dir_, ec);
  const auto* in = static_cast<const unsigned char*>(pixels);
  FileHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.hash = key.hash;
  h.width = static_cast<std::uint32_t>(key.width);
  h.height = static_cast<std::uint32_t>(key.height);
  h.flags = opaque ? kOpaque : 0;
  h.checksum =
      rowsChecksum(in, pitch, static_cast<std::size_t>(key.width) * 4, key.height, key.hash);
  const std::vector<std::uint32_t> runs = encodeRuns(in, pitch, key.width, key.height);
  const fs::path file = fileOf(key);
  fs::path tmp = file;
  // The process id keeps processes apart and the counter this cache's own calls, so two writers of
  // one picture fill separate files and the last rename stands.
  tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(written_++);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  bool ok = writeAll(fd, &h, sizeof h) && writeAll(fd, runs.data(), runs.size() * 4);
  // close stands first in the test so that it runs even after a failed write; an error it reports
  // counts as well.
  ok = ::close(fd) == 0 && ok;
  // No sync: a file cut short by a crash fails its checks and is made again.
  if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return;
  }
  trim();
}

void PictureCache::trim() const {
  struct Kept {
    fs::file_time_type used;
    std::uint64_t bytes;
    fs::path path;
  };
  std::vector<Kept> kept;
  std::uint64_t total = 0;
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  // `ec` ends the walk, while `e` concerns one entry, so a file that another process has just
  // removed is passed over and the rest still counted.
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    const std::string name = it->path().filename().string();
    const auto used = it->last_write_time(e);
    if (e) continue;
    if (name.find(".tmp-") != std::string::npos) {
      if (now - used > kStaleTemporary) fs::remove(it->path(), e);
      continue;
    }
    if (!name.ends_with(kSuffix)) continue;
    const std::uint64_t bytes = it->file_size(e);
    if (e) continue;
    total += bytes;
    kept.push_back({used, bytes, it->path()});
  }
  if (total <= budget_) return;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
  for (const Kept& k : kept) {
    // Going down to three quarters, 48 MiB of the default 64, leaves room for more writes before
    // the next round of deleting.
    if (total <= budget_ * 3 / 4) break;
    std::error_code e;
    if (fs::remove(k.path, e)) total -= k.bytes;
  }
}

fs::path PictureCache::defaultDirectory() {
  // Returned even when empty, which the constructor takes as no cache; the two below pass over an
  // empty value.
  if (const char* d = std::getenv("PEDALWORKS_CACHE_DIR")) return d;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return fs::path(x) / "pedalworks";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".cache/pedalworks";
  return {};
}

}  // namespace pw
