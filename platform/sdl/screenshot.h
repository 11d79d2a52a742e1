#pragma once
// Screenshots without a window: the frame is drawn by SDL's software renderer into a
// picture of the window's size, 1280 x 720 unless asked otherwise, and written as a PNG.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/particles.h"

namespace pw {
class Engine;
}

namespace pw::sdl {

class Screenshotter {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;
  // cacheDir: where rasterised pictures are kept between runs; empty: nowhere.
  explicit Screenshotter(int width = kWidth, int height = kHeight,
                         std::filesystem::path cacheDir = {});
  ~Screenshotter();
  // Returns an error text, empty on success.
  std::string write(const Engine& engine, const std::vector<Particle>& particles,
                    const std::string& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pw::sdl
