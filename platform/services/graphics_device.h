#pragma once
// What the machine draws with, for a front end choosing how to draw: whether it has a
// graphics device at all, and whether an OpenGL driver draws on the CPU after all.
#include <string>

namespace pw {

// Whether the machine has a graphics device an OpenGL driver could use. Asking OpenGL
// itself loads its driver, which stays in memory even when it turns out to be a
// rasteriser on the CPU; on Linux the device files tell at no cost.
bool gpuDevicePresent();

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
bool rastersOnTheCpu(const std::string& glRenderer);

}  // namespace pw
