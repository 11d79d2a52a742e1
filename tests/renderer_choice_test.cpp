// Which renderer draws the window: the flags' choice, else the cheapest the machine has.
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include "platform/services/graphics_device.h"

namespace {

// The Radeon row is the telling one: its driver string mentions LLVM 15.0.6 just as the llvmpipe
// row does, yet it is a GPU. Matching on "LLVM" alone would therefore fail here.
TEST(RendererChoice, OpenGlOnTheCpuIsToldApartFromAGpu) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"Mesa OffScreen: softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const auto& [gl, cpu] : cases) EXPECT_EQ(pw::rastersOnTheCpu(gl), cpu) << gl;
}

// The choice is tried on one hidden window with an empty flag, a known driver name and an unknown
// one.
TEST(RendererChoice, FollowsTheFlagsAndTheDisplay) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* w = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  {
    // The block ends this choice's lifetime before the next call on the same window, because SDL
    // gives a window one renderer at a time.
    const pw::sdl::RendererChoice none = pw::sdl::chooseRenderer(w, "");
    ASSERT_NE(none.renderer, nullptr);
    EXPECT_EQ(none.name, "software") << "nothing is shown without a display: " << none.why;
  }
  {
    const pw::sdl::RendererChoice asked = pw::sdl::chooseRenderer(w, "software");
    EXPECT_NE(asked.renderer, nullptr);
    EXPECT_EQ(asked.why, "asked for");
  }
  // A name that matches no driver gives a null renderer and a reason quoting the name, with no
  // fallback to software.
  const pw::sdl::RendererChoice unknown = pw::sdl::chooseRenderer(w, "no-such-driver");
  EXPECT_EQ(unknown.renderer, nullptr);
  EXPECT_EQ(unknown.why, "no render driver \"no-such-driver\"");
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
