// Builds the praise banner on a screen canvas: a background strip, a text group that slides
// from the left mark to the centre mark, the text and its glow copy, and a slash effect.
#pragma once

namespace engine {
class Transform;
class World;
}  // namespace engine
class PerfectText;

PerfectText* BuildPerfectTextBanner(engine::World& world, engine::Transform* canvas);
