#pragma once
// The carried bicycle "cycle": a plain object of the tyre scene, kept across the loads up
// to the finale; the paint and sticker layers are hung into it on the way.
#include <string_view>

namespace pw {
class Engine;
}

namespace carried_bicycle {
constexpr std::string_view kName = "cycle";
// Lets it outlive the scene; only a top-level object can.
void keep(pw::Engine& e);
// Makes a layer of this scene a child of the bicycle, where it shows now.
void hang(pw::Engine& e, std::string_view layer);
// Its trip is over: it goes with everything hanging in it.
void end(pw::Engine& e);
}  // namespace carried_bicycle
