#pragma once
// The window front end on SDL2: draws the engine's scene, plays its sounds and feeds it
// mouse, touch and keys.
#include <functional>
#include <string>

#include "platform/run_options.h"

namespace pw {
class Engine;
}

namespace pw::sdl {

// Whether a window can be opened here (a display or a forced video driver).
bool displayAvailable();
// Runs the game in a window until it quits; returns the process exit code.
int runWindow(Engine& engine, const RunOptions& options);
// A screenshot writer for runs without a window (SDL's offscreen driver): draws the
// current frame into FILE.png and returns an error text, empty on success.
std::function<std::string(const std::string&)> offscreenShooter(Engine& engine);

}  // namespace pw::sdl
