// The built-in shapes a MeshRenderer can show. Sizes follow one convention so that
// builders can place them without looking at the renderer:
//   Cube      1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   height 2 (y), diameter 1, centred
//   Cylinder  height 2 (y), diameter 1, centred
//   Plane     10 x 10 in x/z, facing up (+y), at the object's origin
//   Quad      1 x 1 in x/y, facing back (-z), so a camera looking forward sees it
//   Cone      height 1 (y), base diameter 1, base at y = -0.5, apex at y = +0.5
#pragma once

#include <cstdint>

namespace engine {

enum class PrimitiveType : uint8_t { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone };

inline constexpr int kPrimitiveTypeCount = 7;

const char* PrimitiveTypeName(PrimitiveType type);

}  // namespace engine
