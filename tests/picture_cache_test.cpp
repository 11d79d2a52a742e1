// Pictures kept between runs: read back bit for bit, never trusted when damaged or foreign
// (and then made again and stored anew), kept under their budget; and a picture the
// rasteriser takes from the cache is the very picture it makes afresh.
#include "platform/picture/picture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "fixture.h"
#include "platform/sdl/svg_raster.h"

namespace {

namespace fs = std::filesystem;

// A picture of flat runs and noise, in rows wider than its pixels.
struct Pixels {
  int w, h;
  // Each row has 12 spare bytes at its end (37 pixels: 148 bytes in a pitch of 160), so code that
  // takes the pitch for the width shows up. The pitch must stay declared before the bytes, whose
  // size is worked out from it.
  std::size_t pitch;
  std::vector<unsigned char> bytes;
  Pixels(int w, int h, unsigned seed) : w(w), h(h), pitch(w * 4 + 12), bytes(pitch * h) {
    // The first half of each row repeats one value, seed + y, and the second half is noise. For 37
    // pixels that is bytes 0 to 73 and 74 to 147. Seed 0 leaves the noise half zero, which makes a
    // blank target that differs from the stored picture.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * 4; ++x)
        bytes[y * pitch + x] = static_cast<unsigned char>(
            x < w * 2 ? seed + y : (x * 7919u + y * 104729u) * seed >> 3);
  }
  // Compares the pixels only, row by row through each side's own pitch, as the spare bytes need
  // not match. Both pictures must have the same size.
  bool sameAs(const Pixels& o) const {
    for (int y = 0; y < h; ++y)
      if (std::memcmp(&bytes[y * pitch], &o.bytes[y * o.pitch], w * 4) != 0) return false;
    return true;
  }
};

// Edits the whole file in memory and writes it back, so a change may also alter its length.
void damage(const fs::path& file, const std::function<void(std::string&)>& how) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string bytes = text.str();
  how(bytes);
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // caller reads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(PictureCache, APictureIsReadBackAsWrittenAndADamagedOrForeignFileIsIgnoredAndReplaced) {
  const fs::path dir = pwtest::freshDir("pw-picture-cache");
  const pw::PictureCache cache(dir);
  const Pixels picture(37, 11, 5);
  const auto key = pw::PictureCache::keyOf("<svg/>", "test", picture.w, picture.h);
  const auto other = pw::PictureCache::keyOf("<svg></svg>", "test", picture.w, picture.h);
  Pixels back(picture.w, picture.h, 0);
  bool opaque = false;
  EXPECT_FALSE(cache.read(key, back.bytes.data(), back.pitch, opaque)) << "nothing there yet";
  cache.write(key, picture.bytes.data(), picture.pitch, true);
  ASSERT_TRUE(cache.read(key, back.bytes.data(), back.pitch, opaque));
  EXPECT_TRUE(back.sameAs(picture));
  EXPECT_TRUE(opaque);
  // Stored at the same size as the first picture, so that when its file is put in the other's
  // place below, the dimensions cannot give it away.
  cache.write(other, Pixels(picture.w, picture.h, 9).bytes.data(), picture.pitch, false);

  const struct {
    const char* what;
    std::function<void()> how;
  } damages[] = {
      {"cut short",
       [&] { damage(cache.fileOf(key), [](std::string& b) { b.resize(b.size() - 4); }); }},
      {"a pixel changed",
       [&] { damage(cache.fileOf(key), [](std::string& b) { b[b.size() - 2] ^= 1; }); }},
      {"a count changed", [&] { damage(cache.fileOf(key), [](std::string& b) { b[40] ^= 1; }); }},
      {"another kind of file",
       [&] { damage(cache.fileOf(key), [](std::string& b) { b[0] = 'X'; }); }},
      {"empty", [&] { damage(cache.fileOf(key), [](std::string& b) { b.clear(); }); }},
      {"another picture's file",
       [&] {
         // This file is whole and undamaged; it merely lies under the wrong key.
         fs::copy_file(cache.fileOf(other), cache.fileOf(key),
                       fs::copy_options::overwrite_existing);
       }},
      {"a folder",
       [&] {
         // The file has to go first, as a folder cannot be made where a file of that name exists.
         fs::remove(cache.fileOf(key));
         fs::create_directory(cache.fileOf(key));
       }},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    d.how();
    EXPECT_FALSE(cache.read(key, back.bytes.data(), back.pitch, opaque));
    std::error_code ec;
    // A folder left in the way is cleared here, so the test does not ask the cache to do it.
    if (fs::is_directory(cache.fileOf(key))) fs::remove(cache.fileOf(key), ec);
    // Shows that a bad file does not block a new one, and gives the next damage a good file to
    // start from.
    cache.write(key, picture.bytes.data(), picture.pitch, true);
    // A new blank target, so that pixels from an earlier read cannot make the comparison pass.
    Pixels again(picture.w, picture.h, 0);
    ASSERT_TRUE(cache.read(key, again.bytes.data(), again.pitch, opaque));
    EXPECT_TRUE(again.sameAs(picture));
  }
  EXPECT_FALSE(pw::PictureCache({}).read(key, back.bytes.data(), back.pitch, opaque))
      << "no folder, no cache";
  fs::remove_all(dir);
}

TEST(PictureCache, TheLeastRecentlyUsedPicturesGoBeyondTheBudget) {
  const fs::path dir = pwtest::freshDir("pw-picture-cache");
  const Pixels noise(64, 64, 3);
  auto key = [](int i) { return pw::PictureCache::keyOf(std::to_string(i), "test", 64, 64); };
  // Written once only to learn how much one picture takes on disk, then removed so that it does
  // not count against the budget.
  pw::PictureCache(dir).write(key(99), noise.bytes.data(), noise.pitch, false);
  const auto each = fs::file_size(pw::PictureCache(dir).fileOf(key(99)));
  fs::remove(pw::PictureCache(dir).fileOf(key(99)));
  const pw::PictureCache cache(dir, each * 9 / 2);  // room for four and a half
  Pixels back(64, 64, 0);
  bool opaque;
  for (int i = 0; i < 3; ++i) {
    cache.write(key(i), noise.bytes.data(), noise.pitch, false);
    // Files written in quick succession could have times too close to order, so they are set back
    // by 3, 2 and 1 hours: picture 0 is the oldest.
    fs::last_write_time(cache.fileOf(key(i)),
                        fs::file_time_type::clock::now() - std::chrono::hours(3 - i));
  }
  // The read has to renew the file's time, or picture 0 would be the first to go.
  ASSERT_TRUE(cache.read(key(0), back.bytes.data(), back.pitch, opaque));  // used again now
  // Picture 3 makes four, which fit. Picture 4 pushes out 1 and picture 5 pushes out 2, which
  // leaves 0, 3, 4 and 5.
  for (int i = 3; i < 6; ++i) cache.write(key(i), noise.bytes.data(), noise.pitch, false);
  std::uintmax_t total = 0;
  for (const auto& f : fs::directory_iterator(cache.dir())) total += f.file_size();
  EXPECT_LE(total, each * 9 / 2);
  for (int i : {0, 3, 4, 5}) EXPECT_TRUE(fs::exists(cache.fileOf(key(i)))) << i;
  for (int i : {1, 2}) EXPECT_FALSE(fs::exists(cache.fileOf(key(i)))) << i << " went first";
  fs::remove_all(dir);
}

// Rasterises the SVG at w x h with a rasteriser on `cacheDir` and returns its pixels.
struct Made {
  std::vector<unsigned char> pixels;
  bool opaque = false;
  // Counted by a rasteriser that makes a single picture, so it is 0 or 1.
  std::size_t fromCache = 0;
};
Made rasterise(const std::string& svg, int w, int h, const fs::path& cacheDir) {
  // Each call has its own rasteriser, so only the folder on disk can carry a picture from one call
  // to the next.
  pw::sdl::SvgRasteriser rasteriser(2, cacheDir);
  auto job = rasteriser.start(std::make_shared<const std::string>(svg), w, h, true);
  rasteriser.wait(*job);
  Made m;
  m.opaque = job->opaque();
  SDL_Surface* s = job->take();
  // Without a surface the pixels stay empty, which the size check in the test below catches.
  if (!s) return m;
  for (int y = 0; y < s->h; ++y) {
    // Rows are copied without the surface's padding, so that results compare by pixels alone.
    const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
    m.pixels.insert(m.pixels.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  m.fromCache = rasteriser.fromCache();
  return m;
}

TEST(PictureCache, APictureFromTheCacheIsTheOneMadeAfreshBitForBit) {
  const fs::path dir = pwtest::freshDir("pw-picture-cache");
  const fs::path art = fs::path(PW_SOURCE_DIR) / "scenes/sprites";
  for (const char* file : {"common/bg_station.svg", "common/star.svg"}) {
    SCOPED_TRACE(file);
    std::ifstream in(art / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& [w, h] : {std::pair{1003, 561}, std::pair{31, 17}}) {
      // The order matters: the first run has no cache, the second finds none for this picture and
      // stores it, and the third reads it back.
      const Made fresh = rasterise(text.str(), w, h, {});
      ASSERT_EQ(fresh.pixels.size(), std::size_t(w) * h * 4);
      const Made stored = rasterise(text.str(), w, h, dir);
      const Made read = rasterise(text.str(), w, h, dir);
      EXPECT_EQ(stored.fromCache, 0u);
      EXPECT_EQ(read.fromCache, 1u);
      EXPECT_TRUE(stored.pixels == fresh.pixels && read.pixels == fresh.pixels);
      EXPECT_EQ(read.opaque, fresh.opaque);
    }
  }
  // A damaged file is not drawn from: the picture is made again, right, and stored anew.
  std::ifstream in(art / "common/star.svg", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const Made fresh = rasterise(text.str(), 31, 17, {});
  // The length stays the same and one byte in the middle changes, so the file's size cannot reveal
  // the damage.
  for (const auto& f : fs::directory_iterator(dir / "pictures"))
    damage(f.path(), [](std::string& b) { b[b.size() / 2] ^= 0x55; });
  const Made remade = rasterise(text.str(), 31, 17, dir);
  EXPECT_EQ(remade.fromCache, 0u);
  EXPECT_EQ(remade.pixels, fresh.pixels);
  // Read from the cache again, so the remade picture has replaced the damaged file.
  EXPECT_EQ(rasterise(text.str(), 31, 17, dir).fromCache, 1u);
  fs::remove_all(dir);
}

// Quitting while a picture is made: its bands not begun are dropped and it is not kept half
// made, so the next start draws it whole.
TEST(PictureCache, APictureStoppedHalfMadeIsNotKept) {
  const fs::path dir = pwtest::freshDir("pw-picture-cache");
  std::ifstream in(fs::path(PW_SOURCE_DIR) / "scenes/sprites/common/bg_station.svg");
  std::stringstream text;
  text << in.rdbuf();
  const auto svg = std::make_shared<const std::string>(text.str());
  {
    pw::sdl::SvgRasteriser rasteriser(1, dir);
    rasteriser.start(svg, 1003, 561, true);
    // Comes right after the start. The check below holds wherever the stop falls, even if the
    // picture was finished first, so the test does not hang on timing.
    rasteriser.stop();
  }
  // The first call may use the folder and the second has no cache, so a half-made picture kept on
  // disk would make them differ.
  EXPECT_EQ(rasterise(*svg, 1003, 561, dir).pixels, rasterise(*svg, 1003, 561, {}).pixels);
  fs::remove_all(dir);
}

}  // namespace
