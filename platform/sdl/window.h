#pragma once
// The window front end on SDL2 (see platform/front_end.h): draws the engine's scene, plays
// its sounds and feeds it mouse, touch and keys.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/run_options.h"

namespace pw {
class Engine;
class ParticleField;
}  // namespace pw

namespace pw::sdl {

// Whether a window can be opened here (a display or a forced video driver).
bool displayAvailable();
// Runs the game in a window, as its front end, until it ends; returns the process exit code.
// `load` makes the engine on a thread of its own while the window's video opens (each takes
// tens of milliseconds); it returns null after saying why scene data could not be read (the
// exit code is then kDataErrorExit), and may change `options` (a kiosk opens fullscreen),
// which are read after it. With options.recordFile the session is played at fixed 1/60 s
// frames and written there, after replayHeader(whether the game is online): comment lines
// saying how to replay it.
int runWindow(const std::function<Engine*()>& load, ParticleField& particles,
              const RunOptions& options,
              const std::function<std::string(bool online)>& replayHeader);
// A screenshot writer for runs without a window: draws the current frame, exactly as the
// window at 1280 x 720 would, into FILE (PNG) and returns an error text, empty on success.
// cacheDir: where rasterised pictures are kept between runs; empty: nowhere.
std::function<std::string(const std::string&)> offscreenShooter(
    const Engine& engine, const ParticleField& particles, const std::filesystem::path& cacheDir);

}  // namespace pw::sdl
